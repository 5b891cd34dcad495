#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

struct Bounds {
  Vector3 center;
  Vector3 extents;
  Vector3 min() const { return center - extents; }
  Vector3 max() const { return center + extents; }
  Vector3 size() const { return extents * 2.f; }
};

// Triangles with positions, normals, texture coordinates and optional vertex colours. Meshes are
// shared assets: hold them by shared_ptr. The GPU copy is rebuilt after MarkChanged().
class Mesh : public Object {
 public:
  Mesh() = default;
  Mesh(const Mesh& other);
  ~Mesh() override;

  std::vector<Vector3> vertices;
  std::vector<Vector3> normals;
  std::vector<Vector2> uv;
  std::vector<Color> colors;
  std::vector<unsigned> triangles;

  int vertexCount() const { return int(vertices.size()); }
  void Clear();
  void RecalculateNormals();
  void RecalculateBounds();
  const Bounds& bounds() const { return bounds_; }
  // The box around the vertices as they are now, for culling: kept up to date without
  // RecalculateBounds (the mesh's change count and vertex storage tell when to measure again).
  const Bounds& CullingBounds() const;
  void MarkChanged() { version_++; }
  unsigned version() const { return version_; }
  // A closed mesh is the outside of a solid, every triangle wound to face out: the renderer leaves
  // out its back faces. The mark holds until the mesh next changes (an edit may open it); meshes
  // not marked draw both sides.
  bool closed() const { return closed_ && closedVersion_ == version_; }
  void SetClosed(bool closed) {
    closed_ = closed;
    closedVersion_ = version_;
  }

  // Shapes the game draws, built once and shared: "Cube", "Plane", "Quad", "Sphere", "Cylinder",
  // "Capsule", "Wedge", "Corner", "Wheel". Null for another name.
  static std::shared_ptr<Mesh> Primitive(const std::string& name);
  static std::shared_ptr<Mesh> CreateCube(float size = 1.f);
  // A ground square of `size` metres on the XZ plane, facing up.
  static std::shared_ptr<Mesh> CreatePlane(float size = 10.f, int subdivisions = 10);
  static std::shared_ptr<Mesh> CreateQuad();
  static std::shared_ptr<Mesh> CreateSphere(float radius = 0.5f, int segments = 24, int rings = 16);
  // Along Y, height 2 like the editor's default cylinder.
  static std::shared_ptr<Mesh> CreateCylinder(float radius = 0.5f, float height = 2.f, int segments = 24);
  static std::shared_ptr<Mesh> CreateCapsule(float radius = 0.5f, float height = 2.f, int segments = 24);
  // The block shapes: a wedge (a cube cut along its diagonal plane) and a corner (a three-sided pyramid).
  static std::shared_ptr<Mesh> CreateWedge();
  static std::shared_ptr<Mesh> CreateCorner();
  // A wheel: a short cylinder along X with a hub.
  static std::shared_ptr<Mesh> CreateWheel(float radius = 0.5f, float width = 0.3f, int segments = 32);

  // GPU buffers, made on first draw while a GL context is current.
  unsigned GLVertexArray();
  unsigned indexCount() const { return unsigned(triangles.size()); }

 private:
  void DestroyGL();
  Bounds bounds_;
  mutable Bounds cullBounds_;
  mutable unsigned cullVersion_ = 0;
  mutable const Vector3* cullData_ = nullptr;
  mutable size_t cullCount_ = 0;
  unsigned version_ = 1;
  bool closed_ = false;
  unsigned closedVersion_ = 0;
  unsigned glVersion_ = 0;
  int glGeneration_ = -1;
  unsigned vao_ = 0, vbo_ = 0, ebo_ = 0;
};

}  // namespace engine
