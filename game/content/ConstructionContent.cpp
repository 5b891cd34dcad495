#include "game/content/ConstructionContent.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Transform.h"
#include "engine/net/NetworkView.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/TemplateRegistry.h"
#include "game/construction/Block.h"
#include "game/construction/BlockBrick.h"
#include "game/construction/BricksPool.h"
#include "game/construction/Colorful.h"
#include "game/construction/MultiBlock.h"
#include "game/construction/Root.h"
#include "game/multiplayer/Sync.h"

namespace game {

using engine::GameObject;
using engine::Vector3;

namespace {

constexpr float kBlockMass = 0.5f;
const engine::Color kPartColor(0.78f, 0.78f, 0.78f, 1.f);

GameObject* Child(GameObject& parent, const std::string& name, const Vector3& localPosition = Vector3::zero) {
  GameObject* child = GameObject::Create(name);
  child->transform()->SetParent(parent.transform(), false);
  child->transform()->SetLocalPosition(localPosition);
  return child;
}

std::shared_ptr<engine::Material> PartMaterial() {
  static std::shared_ptr<engine::Material> material = [] {
    auto m = std::make_shared<engine::Material>();
    m->SetColor(kPartColor);
    return m;
  }();
  return material;
}

// A part: its view, kind and colour on the root, the model, and one block per cell under "Blocks".
void BuildPart(GameObject& root, ItemKind kind, const std::vector<Vector3>& cells) {
  root.AddComponent<engine::NetworkView>();
  root.AddComponent<MultiBlock>()->ItemType = kind;
  GameObject* model = Child(root, "Model");
  model->AddComponent<engine::MeshFilter>()->SetSharedMesh(engine::Mesh::CreateCube(1.f));
  auto* renderer = model->AddComponent<engine::MeshRenderer>();
  renderer->SetSharedMaterial(PartMaterial());
  root.AddComponent<Colorful>()->colorfulRenderers.push_back({renderer, 0});
  GameObject* blocks = Child(root, "Blocks");
  const int defaultLayer = engine::LayerMask::NameToLayer("Default");
  for (size_t i = 0; i < cells.size(); ++i) {
    GameObject* cell = Child(*blocks, "Block" + std::to_string(i), cells[i]);
    cell->SetLayer(defaultLayer);
    cell->AddComponent<engine::BoxCollider>()->SetSize(Vector3::one);
    auto* block = cell->AddComponent<Block>();
    block->mass = kBlockMass;
    block->ItemType = kind;
  }
}

void RegisterLayers() {
  // Fixed indexes: saves and masks name layers by these numbers.
  engine::LayerMask::SetLayerName(8, "Bearing");
  engine::LayerMask::SetLayerName(9, "ConnectMode");
  engine::LayerMask::SetLayerName(10, "Player");
  engine::LayerMask::SetLayerName(11, "Terrain");
}

}  // namespace

void RegisterConstructionContent() {
  RegisterLayers();
  engine::TemplateRegistry::Register("blocks/object", [](GameObject& root) {
    root.AddComponent<engine::Rigidbody>();
    root.AddComponent<engine::NetworkView>()->ownershipRule = engine::OwnershipRule::Takeover;
    root.AddComponent<Sync>();
    root.AddComponent<Root>();
  });
  engine::TemplateRegistry::Register("blocks/block",
                                     [](GameObject& root) { BuildPart(root, ItemKind::block, {Vector3::zero}); });
  engine::TemplateRegistry::Register("blocks/cornerblock",
                                     [](GameObject& root) { BuildPart(root, ItemKind::cornerblock, {Vector3::zero}); });
  engine::TemplateRegistry::Register(
      "blocks/realcornerblock", [](GameObject& root) { BuildPart(root, ItemKind::realcornerblock, {Vector3::zero}); });
  engine::TemplateRegistry::Register("blocks/tube", [](GameObject& root) {
    BuildPart(root, ItemKind::tube, {Vector3(0, 0, -1), Vector3::zero, Vector3(0, 0, 1)});
  });
  engine::TemplateRegistry::Register("blocks/brick", [](GameObject& root) {
    root.AddComponent<engine::MeshFilter>()->SetSharedMesh(engine::Mesh::CreateCube(0.5f));
    root.AddComponent<engine::MeshRenderer>()->SetSharedMaterial(PartMaterial());
    root.AddComponent<engine::BoxCollider>()->SetSize(Vector3(0.5f, 0.5f, 0.5f));
    root.AddComponent<engine::Rigidbody>()->SetMass(0.05f);
    auto* brick = root.AddComponent<BlockBrick>();
    brick->delay = 1.f;
    brick->destroingTime = 0.4f;
    brick->lossyScale = false;
  });
}

void BuildConstructionSceneObjects() {
  GameObject::Create("BricksPool")->AddComponent<BricksPool>();

  // The map's ground: a Root without a body over a flat terrain, so parts built on it stay put.
  GameObject* ground = GameObject::Create("Ground");
  ground->SetTag("Terrain");
  ground->AddComponent<Root>();
  GameObject* terrain = Child(*ground, "Terrain", Vector3(-100.f, 0.f, -100.f));
  terrain->SetTag("Terrain");
  terrain->SetLayer(engine::LayerMask::NameToLayer("Terrain"));
  auto data = std::make_shared<engine::TerrainData>();
  data->size = Vector3(200.f, 30.f, 200.f);
  data->SetResolution(33);
  terrain->AddComponent<engine::TerrainCollider>()->SetTerrainData(data);
}

}  // namespace game
