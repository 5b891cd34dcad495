#include "game/content/ConstructionContent.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Transform.h"
#include "engine/net/NetworkView.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/TemplateRegistry.h"
#include "game/construction/Bearing.h"
#include "game/construction/Block.h"
#include "game/construction/BlockBrick.h"
#include "game/construction/BricksPool.h"
#include "game/construction/Colorful.h"
#include "game/construction/Connection.h"
#include "game/construction/MultiBlock.h"
#include "game/construction/Root.h"
#include "game/logic/ItemsConnector.h"
#include "game/multiplayer/MultiplayerConnector.h"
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

std::shared_ptr<engine::Material> FlatMaterial(const engine::Color& color) {
  auto m = std::make_shared<engine::Material>();
  m->SetColor(color);
  return m;
}

// A Root that hangs on another through its joint: free to turn only once the face is known.
void BuildHangingRoot(GameObject& root) {
  auto* body = root.AddComponent<engine::Rigidbody>();
  body->SetDrag(0.1f);
  body->SetAngularDrag(1.f);
  // Whoever drives or carries the machine takes its bodies over.
  root.AddComponent<engine::NetworkView>()->ownershipRule = engine::OwnershipRule::Takeover;
  root.AddComponent<Sync>();
  auto* joint = root.AddComponent<engine::ConfigurableJoint>();
  joint->SetAutoConfigureConnectedAnchor(false);
  joint->SetAngularXMotion(engine::ConfigurableJointMotion::Locked);
  joint->SetAngularYMotion(engine::ConfigurableJointMotion::Locked);
  joint->SetAngularZMotion(engine::ConfigurableJointMotion::Locked);
  root.AddComponent<Root>();
}

void RegisterLayers() {
  // Fixed indexes: saves and masks name layers by these numbers.
  engine::LayerMask::SetLayerName(8, "Bearing");
  engine::LayerMask::SetLayerName(9, "ConnectMode");
  engine::LayerMask::SetLayerName(10, "Player");
  engine::LayerMask::SetLayerName(11, "Terrain");
}

}  // namespace

Connection* AddWireEnd(GameObject& parent, GameObject* mainObject, const Vector3& localPosition,
                       const engine::Color& glow) {
  // Built inactive, so the end computes its kind and colours once its values are in place.
  GameObject* socket = GameObject::Create("Connection");
  socket->SetActive(false);
  socket->transform()->SetParent(parent.transform(), false);
  socket->transform()->SetLocalPosition(localPosition);
  socket->SetLayer(engine::LayerMask::NameToLayer("ConnectMode"));
  socket->AddComponent<engine::MeshFilter>()->SetSharedMesh(engine::Mesh::CreateCube(0.2f));
  auto material = FlatMaterial(engine::Color(0.2f, 0.2f, 0.2f, 1.f));
  material->SetColor("_EmissionColor", glow);
  socket->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(material);
  // A trigger: the connect tool's ray finds it, and it pushes nothing that hangs on the part.
  auto* collider = socket->AddComponent<engine::BoxCollider>();
  collider->SetSize(Vector3(0.2f, 0.2f, 0.2f));
  collider->SetIsTrigger(true);
  socket->AddComponent<engine::NetworkView>();
  auto* end = socket->AddComponent<Connection>();
  end->MainObject = mainObject;
  socket->SetActive(true);
  return end;
}

const std::vector<std::string>& ConstructionTemplatePaths() {
  static const std::vector<std::string> paths{
      "blocks/object",      "blocks/block",       "blocks/cornerblock",   "blocks/realcornerblock",
      "blocks/tube",        "blocks/brick",       "blocks/objectjoint",   "blocks/objectsuspension",
      "blocks/objecthover", "blocks/objecttrack", "blocks/BearingPrefab", "blocks/YellowBlockPrefab"};
  return paths;
}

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
  // The catalogue's plain blocks: the same part, its own material starting yellow.
  engine::TemplateRegistry::Register("blocks/YellowBlockPrefab", [](GameObject& root) {
    BuildPart(root, ItemKind::block, {Vector3::zero});
    if (auto* renderer = root.GetComponentInChildren<engine::MeshRenderer>(true))
      renderer->SetSharedMaterial(FlatMaterial(engine::Color(0.95f, 0.85f, 0.2f, 1.f)));
  });
  engine::TemplateRegistry::Register("blocks/cornerblock",
                                     [](GameObject& root) { BuildPart(root, ItemKind::cornerblock, {Vector3::zero}); });
  engine::TemplateRegistry::Register(
      "blocks/realcornerblock", [](GameObject& root) { BuildPart(root, ItemKind::realcornerblock, {Vector3::zero}); });
  engine::TemplateRegistry::Register("blocks/tube", [](GameObject& root) {
    BuildPart(root, ItemKind::tube, {Vector3(0, 0, -1), Vector3::zero, Vector3(0, 0, 1)});
  });
  for (const char* path : {"blocks/objectjoint", "blocks/objectsuspension", "blocks/objecthover", "blocks/objecttrack"})
    engine::TemplateRegistry::Register(path, BuildHangingRoot);
  engine::TemplateRegistry::Register("blocks/BearingPrefab", [](GameObject& root) {
    // The bearing looks out of its face along its forward (the placement tool turns it so). The
    // disc lies just inside the face; the aim box on the bearing's own object reaches a little out
    // of it, so the crosshair finds the bearing before the block behind it. A trigger: it pushes
    // nothing that hangs on the bearing.
    const int bearingLayer = engine::LayerMask::NameToLayer("Bearing");
    root.SetLayer(bearingLayer);
    root.AddComponent<engine::NetworkView>();
    auto* aim = root.AddComponent<engine::BoxCollider>();
    aim->SetSize(Vector3(0.8f, 0.8f, 0.22f));
    aim->SetCenter(Vector3(0.f, 0.f, -0.01f));
    aim->SetIsTrigger(true);
    GameObject* model = Child(root, "Model", Vector3(0.f, 0.f, -0.07f));
    model->SetLayer(bearingLayer);
    model->AddComponent<engine::MeshFilter>()->SetSharedMesh(engine::Mesh::CreateCube(1.f));
    model->transform()->SetLocalScale(Vector3(0.8f, 0.8f, 0.1f));
    auto* renderer = model->AddComponent<engine::MeshRenderer>();
    renderer->SetSharedMaterial(FlatMaterial(engine::Color(0.44f, 0.47f, 0.5f, 1.f)));
    root.AddComponent<Colorful>()->colorfulRenderers.push_back({renderer, 0});
    GameObject* icon = Child(root, "RotationIcon", Vector3(0.f, 0.f, -0.01f));
    icon->AddComponent<engine::MeshFilter>()->SetSharedMesh(engine::Mesh::CreateCube(1.f));
    icon->transform()->SetLocalScale(Vector3(1.f, 0.3f, 0.02f));
    icon->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(FlatMaterial(engine::Color(1.f, 0.8f, 0.1f, 1.f)));
    GameObject* label = Child(root, "Index", Vector3(0.f, 0.f, 0.f));
    label->transform()->SetLocalRotation(engine::Quaternion::Euler(0.f, 180.f, 0.f));
    auto* text = label->AddComponent<engine::TextMesh>();
    text->characterSize = 0.1f;
    auto* bearing = root.AddComponent<Bearing>();
    bearing->RootObject = &root;
    bearing->RotationIcon = icon;
    bearing->indexText = text;
    bearing->connection = AddWireEnd(root, &root, Vector3(0.3f, 0.3f, 0.12f), engine::Color(0.1f, 0.4f, 1.f, 1.f));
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
  // The scene's wire rules (its bootstrap's, once that is built) and the room's relay of wires.
  GameObject::Create("ItemsConnector")->AddComponent<ItemsConnector>();
  GameObject::Create("MultiplayerConnector")->AddComponent<MultiplayerConnector>();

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
