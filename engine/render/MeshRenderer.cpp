/*
 * Implements how drawable components register with the renderer and how they share or copy
 * materials and meshes. Shared assets stay shared until material(), materials() or mesh() is
 * called, which swaps in a private copy once. The owned_ flags run parallel to materials_ and must
 * change size with it.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"

namespace engine {

RenderComponent::RenderComponent() {
  if (Engine::HasCurrent()) Renderer::Current().Register(this);
}

// The flags start false even where the source owned its materials, so the copy clones before
// handing one out for editing. The filter handle and renderer slots keep their defaults, as they
// describe the source's own place.
RenderComponent::RenderComponent(const RenderComponent& other)
    : Component(other),
      receiveShadows(other.receiveShadows),
      castShadows(other.castShadows),
      sortingOrder(other.sortingOrder),
      enabled_(other.enabled_),
      materials_(other.materials_),
      owned_(other.materials_.size(), false) {
  if (Engine::HasCurrent()) Renderer::Current().Register(this);
}

RenderComponent::~RenderComponent() {
  // Find() may give null, in which case there is no list to leave.
  if (auto* r = Renderer::Find()) r->Unregister(this);
}

// Keeps a handle rather than a bare pointer, so a destroyed filter is noticed and looked up again.
// A failed search is not remembered and repeats on the next call.
MeshFilter* RenderComponent::filter() const {
  if (filter_ && filter_->ptr && !filter_->ptr->IsPendingDestroy()) return static_cast<MeshFilter*>(filter_->ptr);
  filter_.reset();
  MeshFilter* found = gameObject() ? gameObject()->GetComponent<MeshFilter>() : nullptr;
  if (found) filter_ = found->handle();
  return found;
}

bool RenderComponent::ShouldDraw() const {
  return enabled_ && gameObject() && gameObject()->activeInHierarchy() && !IsPendingDestroy();
}

// Replaces slot 0 only; further materials stay.
void RenderComponent::SetSharedMaterial(std::shared_ptr<Material> m) {
  if (materials_.empty()) {
    materials_.push_back(std::move(m));
    owned_.push_back(false);
  } else {
    materials_[0] = std::move(m);
    owned_[0] = false;
  }
  ownsMaterial_ = false;
}

void RenderComponent::SetSharedMaterials(std::vector<std::shared_ptr<Material>> m) {
  materials_ = std::move(m);
  owned_.assign(materials_.size(), false);
  ownsMaterial_ = false;
}

std::shared_ptr<Material> RenderComponent::material() {
  if (materials_.empty()) {
    materials_.push_back(std::make_shared<Material>());
    owned_.push_back(true);
  } else if (!owned_[0] && materials_[0]) {
    // The clone takes the shared material's slot, so later calls return the same object and other
    // renderers are unaffected.
    materials_[0] = Material::Instantiate(*materials_[0]);
    owned_[0] = true;
  }
  ownsMaterial_ = true;
  return materials_[0];
}

std::vector<std::shared_ptr<Material>> RenderComponent::materials() {
  for (size_t i = 0; i < materials_.size(); ++i)
    if (!owned_[i] && materials_[i]) {
      materials_[i] = Material::Instantiate(*materials_[i]);
      owned_[i] = true;
    }
  ownsMaterial_ = !materials_.empty();
  return materials_;
}

std::shared_ptr<Mesh> MeshFilter::mesh() {
  if (mesh_ && !owned_) {
    auto copy = std::make_shared<Mesh>(*mesh_);
    copy->SetName(mesh_->name() + " Instance");
    mesh_ = copy;
    owned_ = true;
    // Tells code that remembers mesh pointers that this filter now has another one.
    ++meshChanges_;
  }
  return mesh_;
}

// An unknown shape name still yields an object, but its filter holds a null mesh.
GameObject* CreatePrimitive(const std::string& shape, std::shared_ptr<Material> material) {
  auto* go = GameObject::Create(shape);
  go->AddComponent<MeshFilter>()->SetSharedMesh(Mesh::Primitive(shape));
  auto* r = go->AddComponent<MeshRenderer>();
  r->SetSharedMaterial(material ? std::move(material) : std::make_shared<Material>());
  return go;
}

}  // namespace engine
