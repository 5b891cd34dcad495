/*
 * Builds the logic gate, timer and two sequencer parts in code and ties each of their item kinds
 * to a pair of functions that write and read its save record. Each builder starts with
 * BuildWiredPart, which gives the root its network view, kind, body, block and wire end, and then
 * adds the components that make the part behave. RegisterLogicContent hands the builders to the
 * template registry by path and then registers the save functions. Those look their component up
 * on the part by type, and a part without it leaves the record untouched.
 */
#include "game/content/LogicContent.h"

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Transform.h"
#include "engine/net/NetworkView.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/TemplateRegistry.h"
#include "game/construction/Block.h"
#include "game/construction/Colorful.h"
#include "game/construction/Connection.h"
#include "game/construction/MultiBlock.h"
#include "game/construction/Root.h"
#include "game/content/ConstructionContent.h"
#include "game/logic/Controller.h"
#include "game/logic/LogicGate.h"
#include "game/logic/Timer.h"
#include "game/logic/TimerController.h"
#include "game/persistence/PartSaveRegistry.h"

namespace game {

using engine::Color;
using engine::GameObject;
using engine::Vector3;

namespace {

// The offset is set after parenting, so it counts in the parent's space.
GameObject* Child(GameObject& parent, const std::string& name, const Vector3& localPosition = Vector3::zero) {
  GameObject* child = GameObject::Create(name);
  child->transform()->SetParent(parent.transform(), false);
  child->transform()->SetLocalPosition(localPosition);
  return child;
}

// The cube has edge 1 and gets its dimensions from the local scale, so size holds full edge
// lengths, not half extents. Anything parented to the box would be scaled along with it.
engine::MeshRenderer* Box(GameObject& parent, const std::string& name, const Vector3& at, const Vector3& size,
                          const Color& color) {
  GameObject* box = Child(parent, name, at);
  box->transform()->SetLocalScale(size);
  box->AddComponent<engine::MeshFilter>()->SetSharedMesh(engine::Mesh::CreateCube(1.f));
  auto* renderer = box->AddComponent<engine::MeshRenderer>();
  // A new material for each box: recolouring one through its material leaves the others alone.
  auto material = std::make_shared<engine::Material>();
  material->SetColor(color);
  renderer->SetSharedMaterial(material);
  return renderer;
}

// A one-cell wireable part: view, kind, body, its block, and the wire end with its number.
void BuildWiredPart(GameObject& root, ItemKind kind, const Color& body, const Color& glow) {
  root.AddComponent<engine::NetworkView>();
  root.AddComponent<MultiBlock>()->ItemType = kind;
  // A height of 0.4 around y = -0.3 fills -0.5 to -0.1, the bottom of the one-unit cell. The wire
  // end and the labels are placed in relation to that top at -0.1.
  engine::MeshRenderer* model = Box(root, "Model", Vector3(0.f, -0.3f, 0.f), Vector3(1.f, 0.4f, 1.f), body);
  root.AddComponent<Colorful>()->colorfulRenderers.push_back({model, 0});
  GameObject* cell = Child(*Child(root, "Blocks"), "Block0");
  cell->SetLayer(engine::LayerMask::NameToLayer("Default"));
  // The collider takes the whole cell, although the visible body fills only its lower part.
  cell->AddComponent<engine::BoxCollider>()->SetSize(Vector3::one);
  auto* block = cell->AddComponent<Block>();
  block->mass = 0.5f;
  block->ItemType = kind;
  Connection* end = AddWireEnd(root, &root, Vector3(0.35f, -0.05f, 0.35f), glow);
  // The number is a child of the wire end, not of the root, so its offset counts from the end.
  GameObject* label = Child(*end->gameObject(), "Index", Vector3(0.f, 0.12f, 0.f));
  label->transform()->SetLocalRotation(engine::Quaternion::Euler(90.f, 0.f, 0.f));
  label->AddComponent<engine::TextMesh>()->characterSize = 0.1f;
}

void BuildLogicGate(GameObject& root) {
  BuildWiredPart(root, ItemKind::logicgate, Color(0.25f, 0.27f, 0.3f, 1.f), Color(0.3f, 0.8f, 1.f, 1.f));
  // The gate's own output device comes first: it is the one the wire rules hand on.
  root.AddComponent<LogicGateInputActivatro>();
  auto* gate = root.AddComponent<LogicGate>();
  // y = -0.09 keeps the flat text 0.01 above the body's top at -0.1; at the same height the two
  // surfaces would flicker through each other.
  GameObject* label = Child(root, "TypeText", Vector3(0.f, -0.09f, 0.f));
  label->transform()->SetLocalRotation(engine::Quaternion::Euler(90.f, 0.f, 0.f));
  auto* text = label->AddComponent<engine::TextMesh>();
  text->characterSize = 0.12f;
  text->text = GateTypeName(GateType::AND);
  text->color = Color(1.f, 0.f, 0.f, 1.f);
  gate->textMesh = text;
}

void BuildTimer(GameObject& root) {
  BuildWiredPart(root, ItemKind::timer, Color(0.28f, 0.26f, 0.22f, 1.f), Color(1.f, 0.8f, 0.2f, 1.f));
  root.AddComponent<InputActivator>();
  auto* timer = root.AddComponent<Timer>();
  timer->configurable = true;
  // The bar sits under a small window; off, it is slid out to the left.
  GameObject* window = Child(root, "Window", Vector3(0.f, -0.08f, -0.2f));
  // The bar's numbers below are in this tenth-size space. Its centre at x = -3 and width of 3 span
  // -4.5 to -1.5 here, which is -0.45 to -0.15 on the part.
  window->transform()->SetLocalScale(Vector3(0.1f, 0.1f, 0.1f));
  engine::MeshRenderer* bar =
      Box(*window, "Mask", Vector3(-3.f, 0.f, 0.f), Vector3(3.f, 0.5f, 1.f), Color(1.f, 0.75f, 0.1f, 1.f));
  timer->mask = bar->transform();
}

void BuildTimerController(GameObject& root) {
  BuildWiredPart(root, ItemKind::timerController, Color(0.3f, 0.24f, 0.18f, 1.f), Color(1.f, 0.55f, 0.2f, 1.f));
  // The output device a logic gate takes the sequencer by.
  root.AddComponent<InputActivator>();
  root.AddComponent<TimerController>();
}

void BuildBearingSequencer(GameObject& root) {
  BuildWiredPart(root, ItemKind::Controller, Color(0.2f, 0.25f, 0.35f, 1.f), Color(0.2f, 0.5f, 1.f, 1.f));
  root.AddComponent<Controller>();
}

// Each writer fills just its own member of the record, while each reader hands the whole record to
// the component, which picks out what it needs. A new kind of part needs both.
void RegisterSaves() {
  PartSaveRegistry::Register(
      ItemKind::Controller,
      [](MultiBlock& part, MultiblockSave& record) {
        // The braces fill the save by position, so these values must stay in the order of its
        // fields.
        if (auto* c = part.GetComponent<Controller>())
          record.controller = ControllerSave{c->speed, c->syncSpeed, c->loop, BuildSequencerTable(c->Programme())};
      },
      [](MultiBlock& part, const MultiblockSave& record) {
        if (auto* c = part.GetComponent<Controller>()) c->SetupFromSave(record);
      });
  PartSaveRegistry::Register(
      ItemKind::timerController,
      [](MultiBlock& part, MultiblockSave& record) {
        if (auto* c = part.GetComponent<TimerController>())
          record.timerController =
              TimerControllerSave{c->time, c->syncTime, c->loop, BuildSequencerTable(c->Programme())};
      },
      [](MultiBlock& part, const MultiblockSave& record) {
        if (auto* c = part.GetComponent<TimerController>()) c->SetupFromSave(record);
      });
  PartSaveRegistry::Register(
      ItemKind::logicgate,
      [](MultiBlock& part, MultiblockSave& record) {
        // The gate type is stored by name, so a save does not depend on the numeric order of the
        // GateType values.
        if (auto* g = part.GetComponent<LogicGate>()) record.logicGate = LogicGateSave{GateTypeName(g->gateType())};
      },
      [](MultiBlock& part, const MultiblockSave& record) {
        if (auto* g = part.GetComponent<LogicGate>()) g->SetupFromSave(record);
      });
  PartSaveRegistry::Register(
      ItemKind::timer,
      [](MultiBlock& part, MultiblockSave& record) {
        if (auto* t = part.GetComponent<Timer>())
          record.timer = TimerSave{t->timer, t->isOnFor, t->storedIsOn(), t->onOn, t->onOff};
      },
      [](MultiBlock& part, const MultiblockSave& record) {
        if (auto* t = part.GetComponent<Timer>()) t->SetupFromSave(record);
      });
}

}  // namespace

// The list is kept by hand and must match the registrations: four parts in RegisterLogicContent
// and six window items in RegisterLogicPopupTemplates. It is built on the first call and the
// reference stays valid afterwards.
const std::vector<std::string>& LogicTemplatePaths() {
  static const std::vector<std::string> paths{"blocks/logicgate",
                                              "blocks/timer",
                                              "blocks/timercontroller",
                                              "blocks/controller",
                                              "ui/LogicGateInput",
                                              "ui/LogicGateLine",
                                              "ui/TimerControllerMechanism",
                                              "ui/TimerControllerMechanismState",
                                              "ui/ControllerBearing",
                                              "ui/ControllerBearingState"};
  return paths;
}

void RegisterLogicContent() {
  engine::TemplateRegistry::Register("blocks/logicgate", BuildLogicGate);
  engine::TemplateRegistry::Register("blocks/timer", BuildTimer);
  engine::TemplateRegistry::Register("blocks/timercontroller", BuildTimerController);
  engine::TemplateRegistry::Register("blocks/controller", BuildBearingSequencer);
  RegisterLogicPopupTemplates();
  RegisterSaves();
}

}  // namespace game
