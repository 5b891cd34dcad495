#pragma once

#include <string>

#include "engine/physics/PhysicsTypes.h"

namespace engine {
class Material;
class Texture;
}  // namespace engine

namespace game::BriskFPController {

// What a ray-cast hit touched: its render material and its terrain texture.
struct SurfaceHitExtensions {
  static std::string GetSurfaceName(const engine::RaycastHit& hit);
  static std::string GetSurfaceName(const engine::Material* material);
  static std::string GetSurfaceName(const engine::Texture* texture);
  static bool TryGetSurfaceName(const engine::RaycastHit& hit, std::string& name);
  static bool TryGetSurfaceName(const engine::Material* material, std::string& name);
  static bool TryGetSurfaceName(const engine::Texture* texture, std::string& name);

  // The renderer's material under the hit (by sub-mesh on a non-convex mesh collider); null on a
  // terrain, a trigger or an object without renderer.
  static engine::Material* GetMaterial(const engine::RaycastHit& hit);
  static bool TryGetMaterial(const engine::RaycastHit& hit, engine::Material*& material);
  // The texture of the first terrain layer weighing more than 0.5 at the hit; null elsewhere.
  static engine::Texture* GetTerrainTexture(const engine::RaycastHit& hit);
  static bool TryGetTerrainTexture(const engine::RaycastHit& hit, engine::Texture*& texture);
};

}  // namespace game::BriskFPController
