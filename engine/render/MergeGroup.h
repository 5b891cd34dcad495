#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Material;
class Mesh;
class RenderComponent;

// Mesh renderers on one grid drawn as one mesh per material look, without the faces that two
// occupied neighbouring cells hide from each other. Members keep their components, materials and
// transforms; the group notices a member added, removed, moved, hidden or recoloured and builds
// its meshes again before the next draw. Made and owned by the Renderer.
class MergeGroup {
 public:
  MergeGroup(int id, const Vector3& origin, float cellSize);
  ~MergeGroup();
  MergeGroup(const MergeGroup&) = delete;
  MergeGroup& operator=(const MergeGroup&) = delete;

  struct Part {
    std::shared_ptr<Mesh> mesh;
    std::shared_ptr<Material> material;  // the first member's of this look
    bool castShadows = true;
    bool receiveShadows = true;
  };

  int id() const { return id_; }
  size_t memberCount() const { return members_.size(); }
  // Times the meshes were built, and the triangles they hold now (after Refresh()).
  int rebuilds() const { return rebuilds_; }
  int triangleCount() const { return triangles_; }
  // Builds the meshes again if a member changed; the parts to draw.
  const std::vector<Part>& Refresh();

 private:
  friend class Renderer;
  struct Member {
    RenderComponent* renderer = nullptr;
    bool drawn = false;
    Material* material = nullptr;
    unsigned materialVersion = 0;
    Mesh* mesh = nullptr;
    unsigned meshVersion = 0;
    Vector3 position;
    Quaternion rotation;
    Vector3 scale;
  };
  void Add(RenderComponent* r);
  void Remove(RenderComponent* r);
  void Detach(RenderComponent* r);
  // Whether a member changed since the meshes were built (and notes its state now).
  bool Changed(Member& m) const;
  void Rebuild();

  int id_;
  Vector3 origin_;
  float cellSize_;
  std::vector<Member> members_;
  std::vector<Part> parts_;
  bool dirty_ = true;
  int rebuilds_ = 0;
  int triangles_ = 0;
};

}  // namespace engine
