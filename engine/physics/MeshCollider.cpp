/*
 * Turns shared mesh data into Bullet collision shapes, either a convex hull of the vertices or a
 * triangle mesh with one part per sub-mesh. BuildStorage copies and repairs the data, and
 * OwnedMeshShape keeps that copy for as long as Bullet reads it. Parts and triangles keep the
 * order of the source mesh, which TriangleOffset relies on to number triangles across sub-meshes.
 */
#include "engine/physics/MeshCollider.h"

#include <BulletCollision/CollisionShapes/btConvexHullShape.h>
#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>

#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {

// The arrays Bullet reads from must live as long as the shape: keep them in it.
struct MeshStorage {
  std::vector<btVector3> vertices;
  std::vector<std::vector<int>> indices;
  std::unique_ptr<btTriangleIndexVertexArray> array;
};

// The order of the bases matters: MeshStorage is built first, so the array exists when Bullet
// builds its tree from it, and is destroyed last. Moving the vectors keeps their heap buffers, so
// the pointers already stored in the array stay valid.
struct OwnedMeshShape : MeshStorage, btBvhTriangleMeshShape {
  explicit OwnedMeshShape(MeshStorage&& s) : MeshStorage(std::move(s)), btBvhTriangleMeshShape(array.get(), true) {}
};

MeshStorage BuildStorage(const CollisionMesh& mesh) {
  MeshStorage s;
  for (const Vector3& v : mesh.vertices) s.vertices.push_back(ToBt(v));
  s.array = std::make_unique<btTriangleIndexVertexArray>();
  for (const auto& sub : mesh.subMeshes) {
    std::vector<int> valid;
    const int n = static_cast<int>(mesh.vertices.size());
    // An incomplete triple at the end is dropped: 7 indices give 2 triangles, the same number that
    // triangleCount finds with 7 / 3.
    for (size_t i = 0; i + 2 < sub.size(); i += 3) {
      const bool ok =
          sub[i] >= 0 && sub[i] < n && sub[i + 1] >= 0 && sub[i + 1] < n && sub[i + 2] >= 0 && sub[i + 2] < n;
      // A bad index would read outside the vertex array: such a triangle collapses onto vertex 0 instead.
      valid.push_back(ok ? sub[i] : 0);
      valid.push_back(ok ? sub[i + 1] : 0);
      valid.push_back(ok ? sub[i + 2] : 0);
    }
    s.indices.push_back(std::move(valid));
  }
  for (auto& idx : s.indices) {
    // The filler also keeps part numbers equal to sub-mesh numbers. It needs a vertex 0, which
    // CreateShape ensures by refusing an empty mesh. The pointers are taken only after this, when
    // the buffer is final.
    if (idx.empty()) idx = {0, 0, 0};  // Bullet wants at least one triangle per part
    btIndexedMesh part;
    part.m_numTriangles = static_cast<int>(idx.size() / 3);
    part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(idx.data());
    part.m_triangleIndexStride = 3 * sizeof(int);
    part.m_numVertices = static_cast<int>(s.vertices.size());
    part.m_vertexBase = reinterpret_cast<const unsigned char*>(s.vertices.data());
    // A btVector3 holds a fourth component, so the stride is its full size and not that of three
    // floats.
    part.m_vertexStride = sizeof(btVector3);
    s.array->addIndexedMesh(part, PHY_INTEGER);
  }
  return s;
}

}  // namespace

int CollisionMesh::triangleCount() const {
  int n = 0;
  for (const auto& s : subMeshes) n += static_cast<int>(s.size() / 3);
  return n;
}

void MeshCollider::SetSharedMesh(std::shared_ptr<const CollisionMesh> mesh) {
  mesh_ = std::move(mesh);
  ShapeChanged();
}

void MeshCollider::SetConvex(bool c) {
  convex_ = c;
  ShapeChanged();
}

std::unique_ptr<btCollisionShape> MeshCollider::CreateShape(const Vector3& scale) const {
  if (!mesh_ || mesh_->vertices.empty()) return nullptr;
  if (convex_) {
    auto hull = std::make_unique<btConvexHullShape>();
    // Passing false puts off the bounding box update, which is then done once after the last
    // point.
    for (const Vector3& v : mesh_->vertices) hull->addPoint(ToBt(v), false);
    hull->recalcLocalAabb();
    hull->setLocalScaling(ToBt(scale));
    // Bullet pads the hull by its margin, 0.04 by default, so a smaller one keeps contacts closer
    // to the real surface.
    hull->setMargin(0.005f);
    return hull;
  }
  if (mesh_->triangleCount() == 0) return nullptr;
  auto shape = std::make_unique<OwnedMeshShape>(BuildStorage(*mesh_));
  shape->setLocalScaling(ToBt(scale));
  return shape;
}

// Gives the volume of the scaled bounding box, not of the mesh itself. A box of 2 by 1 by 3 with
// scale (1, -2, 1) gives 12, as fabs removes the sign of a mirrored scale.
float MeshCollider::ShapeVolume(const Vector3& scale) const {
  if (!mesh_ || mesh_->vertices.empty()) return 0.0f;
  Vector3 mn = mesh_->vertices[0], mx = mn;
  for (const Vector3& v : mesh_->vertices) {
    mn = Vector3::Min(mn, v);
    mx = Vector3::Max(mx, v);
  }
  const Vector3 e = Vector3::Scale(mx - mn, scale);
  return std::fabs(e.x * e.y * e.z);
}

// Counts the triangles ahead of a part: with sub-meshes of 4 and 6 triangles, part 1 starts at 4.
// A hull has no triangle numbers to report and gives -1, and a part past the end gives the total.
int MeshCollider::TriangleOffset(int part) const {
  if (convex_ || !mesh_ || part < 0) return -1;
  int offset = 0;
  for (int i = 0; i < part && i < static_cast<int>(mesh_->subMeshes.size()); ++i)
    offset += static_cast<int>(mesh_->subMeshes[static_cast<size_t>(i)].size() / 3);
  return offset;
}

}  // namespace engine
