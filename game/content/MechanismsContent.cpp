/*
 * Builds the button, switch, sensor and plain mechanism parts in code, registers their save
 * functions and arranges for the game scene to get the setup windows. Each part starts from
 * BuildWiredPart and gets its own lamps, cap or beam and its behaviour component on top. Writers
 * look for the concrete component, while RestoreFirst reads all four kinds back through the
 * ISetupFromSave interface. RegisterMechanismsContent also wraps the level1 scene's build
 * function, so that scene has to be registered before it is called.
 */
#include "game/content/MechanismsContent.h"

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Transform.h"
#include "engine/net/NetworkView.h"
#include "engine/physics/Collider.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/SceneRegistry.h"
#include "engine/scene/TemplateRegistry.h"
#include "game/construction/Block.h"
#include "game/construction/Colorful.h"
#include "game/construction/Connection.h"
#include "game/construction/MultiBlock.h"
#include "game/construction/Root.h"
#include "game/content/ConstructionContent.h"
#include "game/logic/ISetupFromSave.h"
#include "game/logic/Mechanism.h"
#include "game/logic/PushButton.h"
#include "game/logic/Sensor.h"
#include "game/logic/Switcher.h"
#include "game/persistence/PartSaveRegistry.h"

namespace game {

using engine::Color;
using engine::GameObject;
using engine::Vector3;

namespace {

GameObject* Child(GameObject& parent, const std::string& name, const Vector3& localPosition = Vector3::zero) {
  GameObject* child = GameObject::Create(name);
  child->transform()->SetParent(parent.transform(), false);
  child->transform()->SetLocalPosition(localPosition);
  return child;
}

// Returns a new material at each call, so parts and lamps do not share colours unless they are
// given the same pointer.
std::shared_ptr<engine::Material> Flat(const Color& color) {
  auto m = std::make_shared<engine::Material>();
  m->SetColor(color);
  return m;
}

engine::MeshRenderer* Box(GameObject& parent, const std::string& name, const Vector3& at, const Vector3& size,
                          const Color& color) {
  GameObject* box = Child(parent, name, at);
  box->transform()->SetLocalScale(size);
  box->AddComponent<engine::MeshFilter>()->SetSharedMesh(engine::Mesh::CreateCube(1.f));
  auto* renderer = box->AddComponent<engine::MeshRenderer>();
  renderer->SetSharedMaterial(Flat(color));
  return renderer;
}

// A one-cell wireable part: view, kind, body model, its block, and the wire end with its number.
void BuildWiredPart(GameObject& root, ItemKind kind, const Color& body, const Color& glow) {
  root.AddComponent<engine::NetworkView>();
  root.AddComponent<MultiBlock>()->ItemType = kind;
  engine::MeshRenderer* model = Box(root, "Model", Vector3::zero, Vector3(1.f, 0.4f, 1.f), body);
  // Moves the body to the floor of the cell: 0.4 high around -0.3, it ends at y = -0.1, and the
  // cap and lamps are set around that level.
  model->transform()->SetLocalPosition(Vector3(0.f, -0.3f, 0.f));
  root.AddComponent<Colorful>()->colorfulRenderers.push_back({model, 0});
  GameObject* cell = Child(*Child(root, "Blocks"), "Block0");
  cell->SetLayer(engine::LayerMask::NameToLayer("Default"));
  cell->AddComponent<engine::BoxCollider>()->SetSize(Vector3::one);
  auto* block = cell->AddComponent<Block>();
  block->mass = 0.5f;
  block->ItemType = kind;
  Connection* end = AddWireEnd(root, &root, Vector3(0.35f, -0.05f, 0.35f), glow);
  GameObject* label = Child(*end->gameObject(), "Index", Vector3(0.f, 0.12f, 0.f));
  label->transform()->SetLocalRotation(engine::Quaternion::Euler(90.f, 0.f, 0.f));
  label->AddComponent<engine::TextMesh>()->characterSize = 0.1f;
}

// Turns a layer name into a mask with one bit set: layer 3 gives 8. An unknown name has a negative
// number and gives 0, which adds nothing to a mask; shifting by a negative amount would be
// undefined.
int Bit(const char* layerName) {
  const int layer = engine::LayerMask::NameToLayer(layerName);
  return layer < 0 ? 0 : 1 << layer;
}

void BuildButton(GameObject& root) {
  BuildWiredPart(root, ItemKind::Button, Color(0.3f, 0.3f, 0.32f, 1.f), Color(1.f, 0.3f, 0.2f, 1.f));
  // The cap spans y = -0.11 to 0.01, so it is sunk 0.01 into the body and shows no gap.
  Box(root, "Cap", Vector3(0.f, -0.05f, 0.f), Vector3(0.4f, 0.12f, 0.4f), Color(0.82f, 0.2f, 0.2f, 1.f));
  root.AddComponent<PushButton>();
}

void BuildSwitch(GameObject& root) {
  BuildWiredPart(root, ItemKind::Switch, Color(0.3f, 0.3f, 0.32f, 1.f), Color(0.3f, 1.f, 0.4f, 1.f));
  auto* s = root.AddComponent<Switcher>();
  s->configurable = true;
  // Each lamp has a lit and an unlit material, made once here so that a change of state only has
  // to swap them.
  s->OnLampOff = Flat(Color(0.1f, 0.25f, 0.1f, 1.f));
  s->OnLampOn = Flat(Color(0.2f, 1.f, 0.3f, 1.f));
  s->OffLampOff = Flat(Color(0.25f, 0.08f, 0.08f, 1.f));
  s->OffLampOn = Flat(Color(1.f, 0.2f, 0.15f, 1.f));
  // Black is just a starting colour; the lamp materials replace it below.
  s->OnLamp = Box(root, "OnLamp", Vector3(-0.15f, -0.05f, 0.f), Vector3(0.18f, 0.1f, 0.18f), Color::black);
  s->OffLamp = Box(root, "OffLamp", Vector3(0.15f, -0.05f, 0.f), Vector3(0.18f, 0.1f, 0.18f), Color::black);
  // The switch starts in its off look: the on lamp dark and the off lamp lit. The materials must
  // have been assigned before this point.
  s->OnLamp->SetSharedMaterial(s->OnLampOff);
  s->OffLamp->SetSharedMaterial(s->OffLampOn);
}

void BuildSensor(GameObject& root) {
  BuildWiredPart(root, ItemKind::Sensor, Color(0.3f, 0.3f, 0.32f, 1.f), Color(0.6f, 0.3f, 1.f, 1.f));
  auto* sensor = root.AddComponent<Sensor>();
  sensor->configurable = true;
  sensor->LampOff = Flat(Color(0.2f, 0.1f, 0.3f, 1.f));
  sensor->LampOn = Flat(Color(0.7f, 0.4f, 1.f, 1.f));
  sensor->Lamp = Box(root, "Lamp", Vector3(0.f, -0.05f, 0.f), Vector3(0.25f, 0.1f, 0.25f), Color::black);
  sensor->Lamp->SetSharedMaterial(sensor->LampOff);
  // The cast starts clear of the part's own cell, so the sphere never starts inside it.
  sensor->Ray = Child(root, "Ray", Vector3(0.f, 0.75f, 0.f))->transform();
  // Loose things and built parts share the default layer: the objects toggle adds bearings to it.
  sensor->RaycastLayerMask = Bit("Default");
  // The masks are combined from single layers with a bitwise or. A layer name that does not exist
  // silently drops out, because Bit returns 0 for it.
  sensor->objectsMask = Bit("Default") | Bit("Bearing");
  sensor->playerMask = Bit("Player");
  sensor->enviromentMask = Bit("Terrain");
  GameObject* beam = Child(root, "Beam");
  auto* line = beam->AddComponent<engine::LineRenderer>();
  // Local coordinates make the beam move and turn with the part without its points being updated.
  line->useWorldSpace = false;
  line->startWidth = line->endWidth = 0.04f;
  line->startColor = line->endColor = Color(0.8f, 0.3f, 1.f, 0.8f);
  // Both points are the same, so the beam has no length at first. y = 0.55 lies just outside the
  // cell, whose top is at 0.5.
  line->SetPositions({Vector3(0.f, 0.55f, 0.f), Vector3(0.f, 0.55f, 0.f)});
  sensor->line = line;
  // A trigger along the beam for a sensor that reacts to a volume; kept inactive, because the
  // cast decides and the two would fight over a switch-mode state.
  GameObject* trigger = Child(root, "RayTrigger", Vector3(0.f, 1.f, 0.f));
  // Switched off before the collider and SensorRay are added, so the volume is never active while
  // it is being put together.
  trigger->SetActive(false);
  auto* volume = trigger->AddComponent<engine::BoxCollider>();
  // One unit high around y = 1, the volume spans 0.5 to 1.5 and so begins right at the top of the
  // part's own cell.
  volume->SetSize(Vector3(0.4f, 1.f, 0.4f));
  volume->SetIsTrigger(true);
  trigger->AddComponent<SensorRay>()->Sensor = sensor;
}

// The loader restores a part through the first component of its object that can.
void RestoreFirst(MultiBlock& part, const MultiblockSave& record) {
  // The loop returns in its first round, so at most one component is restored; with none, the part
  // simply keeps its built state.
  for (auto* restorer : part.GetComponents<ISetupFromSave>()) return restorer->SetupFromSave(record);
}

void RegisterSaves() {
  PartSaveRegistry::Register(
      ItemKind::Button,
      [](MultiBlock& part, MultiblockSave& record) {
        if (auto* b = part.GetComponent<PushButton>()) record.PushButton = PushButtonSave{b->isOn(), b->index()};
      },
      RestoreFirst);
  PartSaveRegistry::Register(
      ItemKind::Switch,
      [](MultiBlock& part, MultiblockSave& record) {
        if (auto* s = part.GetComponent<Switcher>()) record.Switch = SwitchSave{s->isOn(), s->index()};
      },
      RestoreFirst);
  PartSaveRegistry::Register(
      ItemKind::Sensor,
      [](MultiBlock& part, MultiblockSave& record) {
        // The six values are matched to the fields of SensorSave by position. Swapping two of the
        // flags would still compile and would mix up what the sensor detects after loading.
        if (auto* s = part.GetComponent<Sensor>())
          record.Sensor = SensorSave{s->switchMode,   s->rayLength,     s->isOn(),
                                     s->detectPlayer, s->detectObjects, s->detectEnviroment};
      },
      RestoreFirst);
  PartSaveRegistry::Register(
      ItemKind::mechanism,
      [](MultiBlock& part, MultiblockSave& record) {
        if (auto* m = part.GetComponent<Mechanism>()) record.mechanism = MechanismSave{m->isOn()};
      },
      RestoreFirst);
}

}  // namespace

// The catalogue's plain switchable part: an input turns it on and off, and it keeps its state.
static void BuildPlainMechanism(GameObject& root) {
  // The function stands outside the unnamed namespace, but static keeps it private to this source
  // file all the same.
  BuildWiredPart(root, ItemKind::mechanism, Color(0.5f, 0.56f, 0.63f, 1.f), Color(0.9f, 0.9f, 0.3f, 1.f));
  // Nothing to set up: it has no window.
  root.AddComponent<Mechanism>()->configurable = false;
}

// Must name the same four paths that RegisterMechanismsContent registers; nothing here compares
// the two.
const std::vector<std::string>& MechanismsTemplatePaths() {
  static const std::vector<std::string> paths{"blocks/button", "blocks/switch", "blocks/sensor", "blocks/mechanism"};
  return paths;
}

void RegisterMechanismsContent() {
  engine::TemplateRegistry::Register("blocks/button", BuildButton);
  engine::TemplateRegistry::Register("blocks/switch", BuildSwitch);
  engine::TemplateRegistry::Register("blocks/sensor", BuildSensor);
  engine::TemplateRegistry::Register("blocks/mechanism", BuildPlainMechanism);
  RegisterSaves();
  // The game scene's HUD gets the setup windows once the shell has built it.
  if (const engine::SceneInfo* level = engine::SceneRegistry::Find("level1")) {
    // Copied before registering again under the same name, because the pointer refers to the
    // registry's own entry, which that call may change.
    engine::SceneInfo scene = *level;
    // Without a build function there is nothing to wrap. Anything added after this block would be
    // skipped too, as this leaves the whole function.
    if (!scene.build) return;
    // The new function keeps the old one by value and runs it first, since the windows need the
    // HUD it creates. Wrapping twice does no harm to the HUD: the second BuildMechanismPopups
    // finds the sensor window and returns.
    engine::SceneRegistry::Register(scene.name, scene.buildIndex, [build = scene.build] {
      build();
      BuildMechanismPopupsForSceneHud();
    });
  }
}

}  // namespace game
