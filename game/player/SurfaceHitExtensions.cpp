/*
 * Works out which render material or terrain texture lies under a ray-cast hit, and forwards name
 * queries to SurfaceDetector. The two classes lean on each other: SurfaceDetector's lookup for a
 * hit calls GetMaterial and GetTerrainTexture here, so neither of these may ask it for a name in
 * return. Nothing is stored between calls, and the pointers handed back are plain ones that the
 * caller does not own.
 */
#include "game/player/SurfaceHitExtensions.h"

#include "engine/core/GameObject.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "game/player/SurfaceDetector.h"

namespace game::BriskFPController {

using namespace engine;

std::string SurfaceHitExtensions::GetSurfaceName(const RaycastHit& hit) { return SurfaceDetector::GetSurfaceName(hit); }
std::string SurfaceHitExtensions::GetSurfaceName(const Material* m) { return SurfaceDetector::GetSurfaceName(m); }
std::string SurfaceHitExtensions::GetSurfaceName(const Texture* t) { return SurfaceDetector::GetSurfaceName(t); }
bool SurfaceHitExtensions::TryGetSurfaceName(const RaycastHit& hit, std::string& name) {
  return SurfaceDetector::TryGetSurfaceName(hit, name);
}
bool SurfaceHitExtensions::TryGetSurfaceName(const Material* m, std::string& name) {
  return SurfaceDetector::TryGetSurfaceName(m, name);
}
bool SurfaceHitExtensions::TryGetSurfaceName(const Texture* t, std::string& name) {
  return SurfaceDetector::TryGetSurfaceName(t, name);
}

Material* SurfaceHitExtensions::GetMaterial(const RaycastHit& hit) {
  Collider* collider = hit.collider.get();
  // Terrain is left to GetTerrainTexture, which accepts nothing else, so one hit never yields both
  // a material and a texture.
  if (!collider || collider->isTrigger() || dynamic_cast<TerrainCollider*>(collider)) return nullptr;
  auto* renderer = collider->gameObject()->GetComponent<RenderComponent>();
  if (!renderer) return nullptr;
  auto* mesh = dynamic_cast<MeshCollider*>(collider);
  // The triangle index is used only for a non-convex mesh collider; other shapes take the
  // renderer's single shared material.
  if (!mesh || mesh->convex()) return renderer->sharedMaterial().get();
  if (!mesh->sharedMesh() || hit.triangleIndex < 0) return nullptr;
  // Turns the triangle number into a position in the index lists laid end to end, three indices
  // per triangle. With sub-meshes of 12 and 6 indices, triangle 5 gives 15; taking off 12 leaves
  // 3, which is below 6, so material 1 is returned.
  long i = static_cast<long>(hit.triangleIndex) * 3;
  const auto& subMeshes = mesh->sharedMesh()->subMeshes;
  const auto& materials = renderer->sharedMaterials();
  for (size_t s = 0; s < subMeshes.size(); ++s) {
    const long n = static_cast<long>(subMeshes[s].size());
    // A sub-mesh without a material slot of its own gives null and does not borrow another slot.
    if (i < n) return s < materials.size() ? materials[s].get() : nullptr;
    i -= n;
  }
  return nullptr;
}

bool SurfaceHitExtensions::TryGetMaterial(const RaycastHit& hit, Material*& material) {
  // Written on failure as well, so a caller's earlier pointer is replaced by null.
  material = GetMaterial(hit);
  return material != nullptr;
}

Texture* SurfaceHitExtensions::GetTerrainTexture(const RaycastHit& hit) {
  auto* terrain = dynamic_cast<TerrainCollider*>(hit.collider.get());
  if (!terrain || terrain->isTrigger() || !terrain->terrainData()) return nullptr;
  int x = 0, z = 0;
  if (!terrain->AlphamapSampleAt(hit.point, x, z)) return nullptr;
  const TerrainData& data = *terrain->terrainData();
  const std::vector<float> weights = data.GetAlphamap(x, z);
  // The comparison is strict: weights 0.2, 0.7, 0.1 pick layer 1, while an even 0.5 and 0.5 blend
  // picks none.
  for (size_t l = 0; l < weights.size(); ++l)
    if (weights[l] > 0.5f) return l < data.terrainLayers.size() ? data.terrainLayers[l].diffuseTexture.get() : nullptr;
  return nullptr;
}

bool SurfaceHitExtensions::TryGetTerrainTexture(const RaycastHit& hit, Texture*& texture) {
  texture = GetTerrainTexture(hit);
  return texture != nullptr;
}

}  // namespace game::BriskFPController
