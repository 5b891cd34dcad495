/*
 * Turns a mesh inside out by negating its normals and reversing each triangle's winding, so
 * lighting and face culling agree.
 */
#include "game/world/ReverseNormals.h"

#include <utility>

#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

namespace game {

void ReverseNormals::OnEnable() {
  auto* filter = GetComponent<engine::MeshFilter>();
  if (!filter || !filter->sharedMesh()) return;
  std::shared_ptr<engine::Mesh> mesh = filter->mesh();
  for (engine::Vector3& n : mesh->normals) n = -n;
  // Corners 0, 1, 2 become 1, 0, 2.
  for (size_t i = 0; i + 2 < mesh->triangles.size(); i += 3) std::swap(mesh->triangles[i], mesh->triangles[i + 1]);
  mesh->MarkChanged();
}

}  // namespace game
