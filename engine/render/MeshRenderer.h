#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

class MeshFilter;

// What a renderer is, so drawing sorts them without casts.
enum class RenderKind { Mesh, Line, Particles, Text };

// Base of everything the renderer draws: enable flag and materials. A renderer's material is the
// shared one until it is asked for through material(), which makes it this renderer's own copy.
class RenderComponent : public Component {
 public:
  RenderComponent();
  RenderComponent(const RenderComponent& other);
  ~RenderComponent() override;

  virtual RenderKind renderKind() const { return RenderKind::Mesh; }
  bool enabled() const { return enabled_; }
  void SetEnabled(bool e) { enabled_ = e; }
  // Enabled and on an active object.
  bool ShouldDraw() const;

  std::shared_ptr<Material> sharedMaterial() const { return materials_.empty() ? nullptr : materials_[0]; }
  void SetSharedMaterial(std::shared_ptr<Material> m);
  const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return materials_; }
  void SetSharedMaterials(std::vector<std::shared_ptr<Material>> m);
  // This renderer's own copy of the first material, made on first use.
  std::shared_ptr<Material> material();
  void SetMaterial(std::shared_ptr<Material> m) { SetSharedMaterial(std::move(m)); }
  // Own copies of all materials.
  std::vector<std::shared_ptr<Material>> materials();
  void SetMaterials(std::vector<std::shared_ptr<Material>> m) { SetSharedMaterials(std::move(m)); }
  bool hasOwnMaterial() const { return ownsMaterial_; }
  // The first material without touching its count (drawing reads it every frame).
  Material* firstMaterial() const { return materials_.empty() ? nullptr : materials_[0].get(); }
  // The mesh filter beside this renderer, found once and kept while it lives.
  MeshFilter* filter() const;

  bool receiveShadows = true;
  bool castShadows = true;
  int sortingOrder = 0;

 private:
  friend class Renderer;
  friend class MergeGroup;
  int mergeGroup_ = -1;  // the merge group drawing this renderer, or -1
  uint32_t mergeSlot_ = UINT32_MAX;
  size_t rendererSlot_ = SIZE_MAX;  // index in the renderer's list while registered
  mutable std::shared_ptr<ObjectHandle> filter_;
  uint32_t batchSlot_ = UINT32_MAX, casterSlot_ = UINT32_MAX;  // the renderer's batch of last frame
  bool enabled_ = true;
  bool ownsMaterial_ = false;
  std::vector<std::shared_ptr<Material>> materials_;
  std::vector<bool> owned_;
};

class MeshFilter : public Component {
  TINKER_COMPONENT(MeshFilter)
  MeshFilter() = default;
  MeshFilter(const MeshFilter& other) = default;
  ~MeshFilter() override { ++meshChanges_; }
  std::shared_ptr<Mesh> sharedMesh() const { return mesh_; }
  Mesh* meshPtr() const { return mesh_.get(); }
  void SetSharedMesh(std::shared_ptr<Mesh> m) {
    mesh_ = std::move(m);
    ++meshChanges_;
  }
  // Writing through mesh() gives this filter its own copy.
  std::shared_ptr<Mesh> mesh();
  void SetMesh(std::shared_ptr<Mesh> m) { SetSharedMesh(std::move(m)); }
  // Counts every time a filter anywhere took another mesh or went: while it stays the same, a mesh a
  // renderer found through its filter is still that filter's mesh, and alive.
  static uint64_t meshChanges() { return meshChanges_; }

 private:
  static inline uint64_t meshChanges_ = 0;
  std::shared_ptr<Mesh> mesh_;
  bool owned_ = false;
};

class MeshRenderer : public RenderComponent {
  TINKER_COMPONENT(MeshRenderer)
};

// A small helper for code that builds scenes: an object with a filter and a renderer.
GameObject* CreatePrimitive(const std::string& shape, std::shared_ptr<Material> material = nullptr);

}  // namespace engine
