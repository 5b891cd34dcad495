#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {
class Material;
class Texture;
}  // namespace engine

namespace game::BriskFPController {

// One catalogue entry: a surface name for a render material or a terrain texture.
struct SData {
  std::string surfaceName;
  std::shared_ptr<engine::Object> targetObject;
};

struct SurfaceKey {
  std::string name;
  int32_t key = 0;
};

// The catalogue of surfaces: names render materials and terrain textures. One asset is loaded per
// process from the resource "SurfaceDetector"; without it every surface is "UNKNOWN".
class SurfaceDetector {
 public:
  std::vector<SData> m_Materials;
  std::vector<SData> m_Textures;
  std::vector<std::string> m_Names;
  bool inited = false;

  static const std::string UNKNOWN;

  // The asset, loaded on first use; a missing resource leaves none and the next access tries again.
  static SurfaceDetector* instance();
  static bool isValid() { return instance() != nullptr; }
  static const std::vector<std::string>& allNames();
  static int count() { return static_cast<int>(allNames().size()); }

  static std::string GetSurfaceName(const engine::RaycastHit& hit);
  static std::string GetSurfaceName(const engine::Material* material);
  static std::string GetSurfaceName(const engine::Texture* texture);
  static bool TryGetSurfaceName(const engine::RaycastHit& hit, std::string& name);
  static bool TryGetSurfaceName(const engine::Material* material, std::string& name);
  static bool TryGetSurfaceName(const engine::Texture* texture, std::string& name);

  // Built-in assets are made in code: the content registers the builder of each resource name.
  using Builder = std::function<std::unique_ptr<SurfaceDetector>()>;
  static void RegisterResource(const std::string& name, Builder build);
  static void UnregisterResource(const std::string& name);
  // Drops the loaded asset and its key tables (tests, and a reload after the content changes).
  static void Unload();

  // The key an object is filed under: its instance id, 0 for none.
  static int32_t KeyOf(const engine::Object* object) { return object ? object->GetInstanceID() : 0; }
  static std::vector<SurfaceKey> WhriteInfo(const std::vector<SData>& list);
  // Binary search over a table sorted by key; -1 when the object is not in it.
  static int FindIndex(const std::vector<SurfaceKey>& table, const engine::Object* object);

 private:
  static void InitTables(SurfaceDetector& asset);
  static std::string NameIn(const std::vector<SurfaceKey>& table, const engine::Object* object);
};

}  // namespace game::BriskFPController
