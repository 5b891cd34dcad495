#pragma once

#include <memory>
#include <vector>

#include "engine/physics/Collider.h"

namespace engine {

// Vertices and, per sub-mesh, triangles as index triples.
struct CollisionMesh {
  std::vector<Vector3> vertices;
  std::vector<std::vector<int>> subMeshes;
  int triangleCount() const;
};

// A triangle mesh (static or kinematic use; hits report the triangle index), or its convex hull.
class MeshCollider : public Collider {
  TINKER_COMPONENT(MeshCollider)
 public:
  std::shared_ptr<const CollisionMesh> sharedMesh() const { return mesh_; }
  void SetSharedMesh(std::shared_ptr<const CollisionMesh> mesh);
  bool convex() const { return convex_; }
  void SetConvex(bool c);

  std::unique_ptr<btCollisionShape> CreateShape(const Vector3& scale) const override;
  float ShapeVolume(const Vector3& scale) const override;
  int TriangleOffset(int part) const override;

 private:
  std::shared_ptr<const CollisionMesh> mesh_;
  bool convex_ = false;
};

}  // namespace engine
