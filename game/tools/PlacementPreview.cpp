/*
 * Builds a see-through ghost of a prefab for showing where it would be placed. Build makes an
 * inactive copy of the template, copies its meshes into a new flat hierarchy, adds one trigger box
 * per cell for the fit check, and destroys the copy. The ghost is returned inactive, so the caller
 * has to switch it on.
 */
#include "game/tools/PlacementPreview.h"

#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/TemplateRegistry.h"
#include "game/construction/Block.h"
#include "game/construction/Preview.h"

namespace game {

using namespace engine;

namespace {
constexpr int kIgnoreRaycast = 2;

std::shared_ptr<Material> GhostMaterial() {
  // Made on the first call and shared by the looks of all ghosts.
  static const std::shared_ptr<Material> material = [] {
    // Drawn see-through, so the block behind the ghost stays in sight; the ghost's own check tints
    // it half-transparent white where it fits and red where it does not.
    auto m = std::make_shared<Material>(ShaderKind::Transparent);
    m->SetColor(Color(1.f, 1.f, 1.f, 0.5f));
    return m;
  }();
  return material;
}
}  // namespace

GameObject* PlacementPreview::Build(const std::string& name, const std::string& prefabPath, Transform* parent) {
  GameObject* part = TemplateRegistry::BuildInactive(prefabPath);
  // Leaves before anything else is created, so an unknown prefab leaves no empty ghost behind.
  if (!part) return nullptr;
  GameObject* root = GameObject::Create(name);
  root->SetActive(false);
  if (parent) root->transform()->SetParent(parent, false);
  GameObject* addon = GameObject::Create("Cube");
  addon->transform()->SetParent(root->transform(), false);
  Transform* space = part->transform();
  for (MeshFilter* filter : part->GetComponentsInChildren<MeshFilter>(true)) {
    GameObject* look = GameObject::Create(filter->gameObject()->name());
    look->transform()->SetParent(addon->transform(), false);
    // Positions are taken relative to the part: with the part unrotated and unscaled at (10,0,0),
    // a mesh at (11,0,0) lands at (1,0,0).
    look->transform()->SetLocalPosition(space->InverseTransformPoint(filter->transform()->position()));
    look->transform()->SetLocalRotation(Quaternion::Inverse(space->rotation()) * filter->transform()->rotation());
    // The parents between part and mesh are not copied, so the scale they add up to has to go into
    // the look itself.
    look->transform()->SetLocalScale(filter->transform()->lossyScale());
    look->AddComponent<MeshFilter>()->SetSharedMesh(filter->sharedMesh());
    look->AddComponent<MeshRenderer>()->SetSharedMaterial(GhostMaterial());
  }
  // The check sits on its own object so the aim rays pass through it.
  GameObject* check = GameObject::Create("Check");
  check->transform()->SetParent(addon->transform(), false);
  check->SetLayer(kIgnoreRaycast);
  std::vector<Block*> cells = part->GetComponentsInChildren<Block>(true);
  // A prefab without cells still gets one box, centred on the ghost's origin.
  if (cells.empty()) {
    auto* box = check->AddComponent<BoxCollider>();
    box->SetSize(Vector3(0.9f, 0.9f, 0.9f));
    box->SetIsTrigger(true);
  }
  for (Block* cell : cells) {
    auto* box = check->AddComponent<BoxCollider>();
    box->SetCenter(space->InverseTransformPoint(cell->transform()->position()));
    // Each box reaches 0.45 from its centre, so boxes one unit apart keep a gap of 0.1 and do not
    // touch.
    box->SetSize(Vector3(0.9f, 0.9f, 0.9f));
    box->SetIsTrigger(true);
  }
  check->AddComponent<Preview>()->addonTranform = addon->transform();
  // The copy served only for reading. Its cells and filters must not be used after this.
  Object::Destroy(part);
  return root;
}

}  // namespace game
