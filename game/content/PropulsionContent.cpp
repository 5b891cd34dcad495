/*
 * Builds the machine's powered parts, the two kinds of track and the loose track wheel from plain
 * boxes and components, and registers each under a template path. Engines, thrusters and hover
 * pads start from one common powered base, and both tracks from one common belt, before adding
 * what sets them apart. The same registration supplies the code that writes and restores the
 * settings of the three powered kinds. It also wraps the build step of the level1 scene to add the
 * engine window to its HUD, so that scene has to be registered before RegisterPropulsionContent
 * runs.
 */
#include "game/content/PropulsionContent.h"

#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Transform.h"
#include "engine/net/NetworkView.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/SceneRegistry.h"
#include "engine/scene/TemplateRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "game/construction/Block.h"
#include "game/construction/Colorful.h"
#include "game/construction/Connection.h"
#include "game/construction/MultiBlock.h"
#include "game/construction/Root.h"
#include "game/content/ConstructionContent.h"
#include "game/persistence/PartSaveRegistry.h"
#include "game/propulsion/Engine.h"
#include "game/propulsion/EngineSetupPopup.h"
#include "game/propulsion/HoverEngine.h"
#include "game/propulsion/JetEngine.h"
#include "game/propulsion/JetEngineInit.h"
#include "game/propulsion/TankTrack.h"
#include "game/propulsion/TankTrackScript.h"
#include "game/propulsion/TankTrackWheel.h"
#include "game/shell/Fade.h"
#include "game/shell/InterfaceManager.h"

namespace game {

using engine::Color;
using engine::GameObject;
using engine::Vector3;

namespace {

// Shared by the wheel colliders and the loose wheel's sphere, so both kinds of track roll on the
// same size. The loose wheel's model is 0.8 across, twice this value, and has to be changed with
// it.
constexpr float kWheelRadius = 0.4f;

GameObject* Child(GameObject& parent, const std::string& name, const Vector3& localPosition = Vector3::zero) {
  GameObject* child = GameObject::Create(name);
  child->transform()->SetParent(parent.transform(), false);
  child->transform()->SetLocalPosition(localPosition);
  return child;
}

// A new material for each call, so callers may change one part's glow without touching another's.
// The default black glow means no emission.
std::shared_ptr<engine::Material> Flat(const Color& color, const Color& glow = Color::black) {
  auto m = std::make_shared<engine::Material>();
  m->SetColor(color);
  m->SetColor("_EmissionColor", glow);
  return m;
}

// Only a picture: it has no collider, and a part's solid shape comes from its block cell. The
// scale is on the box itself, so anything parented to it would be stretched too.
engine::MeshRenderer* Box(GameObject& parent, const std::string& name, const Vector3& at, const Vector3& size,
                          const Color& color, const Color& glow = Color::black) {
  GameObject* box = Child(parent, name, at);
  box->transform()->SetLocalScale(size);
  box->AddComponent<engine::MeshFilter>()->SetSharedMesh(engine::Mesh::CreateCube(1.f));
  auto* renderer = box->AddComponent<engine::MeshRenderer>();
  renderer->SetSharedMaterial(Flat(color, glow));
  return renderer;
}

// A one-cell wireable powered part: a view that whoever drives it may take over, its kind, body,
// block, and the wire end with its number.
engine::MeshRenderer* BuildPoweredPart(GameObject& root, ItemKind kind, const Color& body, const Color& glow) {
  root.AddComponent<engine::NetworkView>()->ownershipRule = engine::OwnershipRule::Takeover;
  root.AddComponent<MultiBlock>()->ItemType = kind;
  engine::MeshRenderer* model = Box(root, "Model", Vector3::zero, Vector3(0.96f, 0.96f, 0.96f), body);
  // Only the body goes on this list. Boxes added later, such as cylinders or the hover pad, keep
  // their own colours.
  root.AddComponent<Colorful>()->colorfulRenderers.push_back({model, 0});
  GameObject* cell = Child(*Child(root, "Blocks"), "Block0");
  cell->SetLayer(engine::LayerMask::NameToLayer("Default"));
  // The collider fills the whole one-unit cell while the visible body is 0.96 wide, so parts that
  // touch still show a gap of 0.04 between them.
  cell->AddComponent<engine::BoxCollider>()->SetSize(Vector3::one);
  auto* block = cell->AddComponent<Block>();
  block->mass = 0.5f;
  block->ItemType = kind;
  // On a side edge at half height, standing a little out of the body: a wire end on the top face
  // hides above the eyes of a player beside a part that stands on a block.
  Connection* end = AddWireEnd(root, &root, Vector3(0.45f, 0.f, 0.45f), glow);
  // A child of the wire end, so the number moves with it. The quarter turn about x lays the text
  // flat.
  GameObject* label = Child(*end->gameObject(), "Index", Vector3(0.f, 0.12f, 0.f));
  label->transform()->SetLocalRotation(engine::Quaternion::Euler(90.f, 0.f, 0.f));
  label->AddComponent<engine::TextMesh>()->characterSize = 0.1f;
  return model;
}

// A looping sound whose volume and pitch the part's base turns with its speed; silent until then.
void AddSound(GameObject& root, const std::shared_ptr<engine::AudioClip>& clip) {
  auto* source = root.AddComponent<engine::AudioSource>();
  source->clip = clip;
  source->loop = true;
  source->spatialBlend = 1.f;
  source->maxDistance = 40.f;
  source->SetVolume(0.f);
}

// The clip is made on the first call and shared by every engine after that; the two functions
// below work the same way.
std::shared_ptr<engine::AudioClip> EngineClip() {
  static auto clip = engine::AudioClip::Noise("engine.rumble", 1.f, 7);
  return clip;
}
std::shared_ptr<engine::AudioClip> JetClip() {
  static auto clip = engine::AudioClip::Noise("jet.roar", 1.f, 11);
  return clip;
}
std::shared_ptr<engine::AudioClip> HoverClip() {
  static auto clip = engine::AudioClip::Tone("hover.hum", 110.f, 1.f);
  return clip;
}

// An unknown layer gives a negative index, which must not be used as a shift count. It yields 0
// instead and so drops out of the combined mask; layer 8 would give 256.
int Bit(const char* layerName) {
  const int layer = engine::LayerMask::NameToLayer(layerName);
  return layer < 0 ? 0 : 1 << layer;
}

void BuildEngine(GameObject& root) {
  BuildPoweredPart(root, ItemKind::Engine, Color(0.38f, 0.42f, 0.47f, 1.f), Color(1.f, 0.45f, 0.1f, 1.f));
  auto* engine = root.AddComponent<Engine>();
  engine->configurable = true;
  // The glow has its own box and material, so lighting it leaves the body alone. Centred at z
  // -0.49 and 0.04 thick, it reaches -0.51, just proud of the body's face at -0.48.
  engine->emissionRenderer =
      Box(root, "Glow", Vector3(0.f, 0.2f, -0.49f), Vector3(0.6f, 0.2f, 0.04f), Color(0.3f, 0.1f, 0.05f, 1.f));
  // The three steps put the cylinders at z -0.3, 0 and 0.3. Both lists fill in the same order, so
  // one index picks a facing pair.
  for (int i = 0; i < 3; ++i) {
    const float z = -0.3f + 0.3f * float(i);
    engine->leftCylinders.push_back(Box(root, "CylinderL" + std::to_string(i), Vector3(-0.25f, 0.f, z),
                                        Vector3(0.18f, 0.3f, 0.18f), Color(0.7f, 0.72f, 0.75f, 1.f))
                                        ->transform());
    engine->rightCylinders.push_back(Box(root, "CylinderR" + std::to_string(i), Vector3(0.25f, 0.f, z),
                                         Vector3(0.18f, 0.3f, 0.18f), Color(0.7f, 0.72f, 0.75f, 1.f))
                                         ->transform());
  }
  GameObject* exhaust = Child(root, "Smoke", Vector3(0.f, 0.5f, -0.3f));
  auto* smoke = exhaust->AddComponent<engine::ParticleSystem>();
  smoke->main.startLifetime = engine::MinMax(1.f, 1.6f);
  smoke->main.startSpeed = engine::MinMax(0.6f, 1.2f);
  smoke->main.startSize = engine::MinMax(0.2f, 0.4f);
  smoke->main.maxParticles = 60;
  // Smoke already released stays where it is in the world and trails behind a moving machine
  // instead of being carried along.
  smoke->main.worldSpace = true;
  smoke->shape.angle = 10.f;
  smoke->shape.radius = 0.05f;
  smoke->SetSharedMaterial(Flat(Color(0.25f, 0.25f, 0.27f, 0.6f)));
  engine->smoke = smoke;
  AddSound(root, EngineClip());
}

// The common base has to come first, because the MultiBlock looked up below is added there. The
// colour is set on the material of the body that the base returns.
void BuildJetEngine(GameObject& root) {
  // The nozzle glows while the thruster runs.
  BuildPoweredPart(root, ItemKind::JetEngine, Color(0.55f, 0.3f, 0.15f, 1.f), Color(1.f, 0.5f, 0.1f, 1.f))
      ->sharedMaterial()
      ->SetColor("_EmissionColor", Color(1.f, 0.35f, 0.05f, 1.f));
  auto* jet = root.AddComponent<JetEngine>();
  jet->configurable = true;
  jet->MultiBlock = root.GetComponent<MultiBlock>();
  // The flame leaves along the thruster's down axis; its z scale is its length.
  GameObject* flame = Child(root, "Flame", Vector3(0.f, -0.5f, 0.f));
  flame->transform()->SetLocalRotation(engine::Quaternion::Euler(90.f, 0.f, 0.f));
  // Length zero at the start, so no flame shows until something sets the z scale.
  flame->transform()->SetLocalScale(Vector3(1.f, 1.f, 0.f));
  // The box is one unit long and centred at 0.5, so it starts exactly at the flame's origin and
  // stretches away from the nozzle only. With a z scale of 2 it reaches from y -0.5 down to -2.5.
  engine::MeshRenderer* fire = Box(*flame, "Fire", Vector3(0.f, 0.f, 0.5f), Vector3(0.4f, 0.4f, 1.f),
                                   Color(1.f, 0.6f, 0.1f, 0.9f), Color(1.f, 0.5f, 0.1f, 1.f));
  fire->sharedMaterial()->SetShader(engine::ShaderKind::Emissive);
  jet->FlameEffect = flame;
  auto* init = root.AddComponent<JetEngineInit>();
  // The default is the material the flame already wears, emissive shader included.
  init->FlameMaterialDefault = fire->sharedMaterial();
  init->FlameRenderer = fire;
  AddSound(root, JetClip());
}

void BuildHoverEngine(GameObject& root) {
  BuildPoweredPart(root, ItemKind::hoverengine, Color(0.2f, 0.45f, 0.55f, 1.f), Color(0.2f, 0.8f, 1.f, 1.f))
      ->sharedMaterial()
      ->SetColor("_EmissionColor", Color(0.1f, 0.5f, 0.7f, 1.f));
  auto* hover = root.AddComponent<HoverEngine>();
  hover->configurable = true;
  // The starting height. It is stored in the save record together with the maximum speed.
  hover->height = 2;
  // The ground and whatever the machine may rest on.
  hover->layers = Bit("Default") | Bit("Terrain");
  // The pad faces the ground along the part's forward axis.
  Box(root, "Pad", Vector3(0.f, 0.f, 0.49f), Vector3(0.7f, 0.7f, 0.04f), Color(0.3f, 0.9f, 1.f, 1.f));
  AddSound(root, HoverClip());
}

// The belt and its direction arrow, shared by both tracks.
void BuildTrackBody(GameObject& root, engine::Ref<engine::RenderComponent>& belt, engine::Ref<GameObject>& icon) {
  // The two references are outputs: callers pass the fields of a TankTrack they have already
  // added, and AddTrackScript later reads those same fields. The order is therefore track, body,
  // script.
  root.AddComponent<engine::NetworkView>()->ownershipRule = engine::OwnershipRule::Takeover;
  root.AddComponent<MultiBlock>()->ItemType = ItemKind::tank_track;
  engine::MeshRenderer* model =
      Box(root, "Belt", Vector3(0.f, -0.5f, 0.f), Vector3(3.2f, 0.3f, 0.8f), Color(0.22f, 0.23f, 0.25f, 1.f));
  belt = model;
  root.AddComponent<Colorful>()->colorfulRenderers.push_back({model, 0});
  GameObject* cell = Child(*Child(root, "Blocks"), "Block0");
  cell->SetLayer(engine::LayerMask::NameToLayer("Default"));
  // The belt has no collider. It spans x -1.6 to 1.6, but the solid cell is only one unit long and
  // ends at y -0.3, above the belt's top at -0.35, so the wheels are what meets the ground.
  cell->AddComponent<engine::BoxCollider>()->SetSize(Vector3(1.f, 0.6f, 1.f));
  auto* block = cell->AddComponent<Block>();
  block->mass = 0.5f;
  block->ItemType = ItemKind::tank_track;
  Connection* end = AddWireEnd(root, &root, Vector3(0.f, 0.1f, -0.3f), Color(0.9f, 0.9f, 0.2f, 1.f));
  GameObject* label = Child(*end->gameObject(), "Index", Vector3(0.f, 0.12f, 0.f));
  label->transform()->SetLocalRotation(engine::Quaternion::Euler(90.f, 0.f, 0.f));
  label->AddComponent<engine::TextMesh>()->characterSize = 0.1f;
  // Just clear of the cell's top at y 0.3: at 0.02 thick it spans 0.31 to 0.33.
  GameObject* arrow = Child(root, "RotationIcon", Vector3(0.f, 0.32f, 0.f));
  arrow->AddComponent<engine::MeshFilter>()->SetSharedMesh(engine::Mesh::CreateCube(1.f));
  arrow->transform()->SetLocalScale(Vector3(1.f, 0.02f, 0.3f));
  arrow->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(Flat(Color(1.f, 0.8f, 0.1f, 1.f)));
  // Hidden until something switches it on.
  arrow->SetActive(false);
  icon = arrow;
}

// The wire end, the save writer and the connect tool's reverse find this half among the children.
TankTrackScript* AddTrackScript(GameObject& root, TankTrack& track) {
  GameObject* holder = Child(root, "Track");
  holder->AddComponent<engine::NetworkView>();
  auto* script = holder->AddComponent<TankTrackScript>();
  // Taken from the track's fields, so BuildTrackBody has to have filled them; called earlier, this
  // would hand over empty links.
  script->trackMaterial = track.trackMaterial;
  script->RotationIcon = track.RotationIcon;
  script->RootObject = &root;
  return script;
}

// Wheel bodies under the belt, joined to the track's body: turned by an engine through their joints.
void BuildTankTrack(GameObject& root) {
  auto* track = root.AddComponent<TankTrack>();
  BuildTrackBody(root, track->trackMaterial, track->RotationIcon);
  // Only the path is kept here. It has to match the one BuildTrackWheel is registered under.
  track->wheelPrefab = engine::Template{"blocks/trackwheel"};
  for (int i = 0; i < 4; ++i) {
    // The steps place the mounts at x -1.2, -0.4, 0.4 and 1.2, evenly under the belt. They are
    // bare transforms; the wheels themselves come from the template.
    GameObject* mount = Child(root, "WheelMount" + std::to_string(i), Vector3(-1.2f + 0.8f * float(i), -0.6f, 0.f));
    // The wheel's y axis is the axle: along the part's forward axis, out of the machine's side.
    mount->transform()->SetLocalRotation(engine::Quaternion::Euler(90.f, 0.f, 0.f));
    track->wheelsBearings.push_back(mount->transform());
  }
  TankTrackScript* script = AddTrackScript(root, *track);
  // An empty marker level with the first wheel. At z 0.45 it lies just outside the belt, whose
  // half width is 0.4.
  GameObject* hub = Child(root, "Hub", Vector3(-1.2f, -0.6f, 0.45f));
  script->wheel = hub->transform();
}

// Wheel colliders on the track's own body, driven or braked by the drive speed an engine gives it.
void BuildWheelTrack(GameObject& root) {
  auto* track = root.AddComponent<TankTrack>();
  BuildTrackBody(root, track->trackMaterial, track->RotationIcon);
  TankTrackScript* script = AddTrackScript(root, *track);
  // Set for this track only; the one with separate wheel bodies leaves the flag at its default.
  script->IsControlledByEngine = true;
  for (int i = 0; i < 4; ++i) {
    // The wheels hang under the script's object, not the root. That object has no offset, so the
    // positions still read as the part's own. Centre -0.5 and radius 0.4 put a wheel's lowest
    // point at y -0.9, below the belt's underside at -0.65, with the suspension travel on top of
    // that.
    GameObject* holder =
        Child(*script->gameObject(), "Wheel" + std::to_string(i), Vector3(-1.2f + 0.8f * float(i), -0.5f, 0.f));
    auto* wheel = holder->AddComponent<engine::WheelCollider>();
    wheel->SetRadius(kWheelRadius);
    wheel->SetSuspensionDistance(0.2f);
    wheel->SetMass(1.f);
    engine::JointSpringSettings spring;
    spring.spring = 2000.f;
    spring.damper = 200.f;
    wheel->SetSuspensionSpring(spring);
    script->wheels.push_back(wheel);
  }
  GameObject* hub = Child(root, "Hub", Vector3(-1.2f, -0.5f, 0.45f));
  script->wheel = hub->transform();
}

void BuildTrackWheel(GameObject& root) {
  auto* body = root.AddComponent<engine::Rigidbody>();
  body->SetMass(0.3f);
  body->SetAngularDrag(0.2f);
  // Caps the spin: 100 radians per second at radius 0.4 is a rim speed of 40 units per second.
  body->SetMaxAngularVelocity(100.f);
  auto* collider = root.AddComponent<engine::SphereCollider>();
  collider->SetRadius(kWheelRadius);
  engine::PhysicMaterial grip;
  grip.dynamicFriction = grip.staticFriction = 1.f;
  collider->SetMaterial(grip);
  auto* joint = root.AddComponent<engine::ConfigurableJoint>();
  // Covers the joint's three linear and three angular motions, so the wheel starts rigidly held.
  // An angular motion has to be released before the drive below can turn it.
  for (int i = 0; i < 6; ++i) joint->SetMotion(i, engine::ConfigurableJointMotion::Locked);
  // Without an angular drive the target speed an engine sets would turn nothing.
  engine::JointDrive drive;
  // With no spring the drive pulls toward no angle and acts on speed alone. The torque is the
  // damper times the speed error: an error of 0.5 gives 100, and from 1 upwards the limit of 200
  // holds it.
  drive.positionSpring = 0.f;
  drive.positionDamper = 200.f;
  drive.maximumForce = 200.f;
  joint->SetAngularXDrive(drive);
  joint->SetAngularYZDrive(drive);
  root.AddComponent<TankTrackWheel>();
  GameObject* model = Child(root, "Model");
  // Thin along y, which is the axle, and as wide as the sphere in the other two directions.
  model->transform()->SetLocalScale(Vector3(0.8f, 0.25f, 0.8f));
  model->AddComponent<engine::MeshFilter>()->SetSharedMesh(engine::Mesh::CreateCube(1.f));
  model->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(Flat(Color(0.15f, 0.15f, 0.16f, 1.f)));
}

// The loop returns in its first pass, so only the first component that can restore gets the
// record; the order in which components are added decides which. A part with none is left as
// built.
void RestoreFirst(MultiBlock& part, const MultiblockSave& record) {
  for (auto* restorer : part.GetComponents<ISetupFromSave>()) return restorer->SetupFromSave(record);
}

// Each kind pairs a writer that fills its own field of the record with the same shared reader. A
// writer that doesn't find its component leaves the record untouched.
void RegisterSaves() {
  PartSaveRegistry::Register(
      ItemKind::Engine,
      [](MultiBlock& part, MultiblockSave& record) {
        if (auto* e = part.GetComponent<Engine>())
          record.Engine = EngineSave{e->maxSpeed(), e->currentSpeed(), e->isInputConnected()};
      },
      RestoreFirst);
  PartSaveRegistry::Register(
      ItemKind::JetEngine,
      [](MultiBlock& part, MultiblockSave& record) {
        if (auto* j = part.GetComponent<JetEngine>())
          record.thruster = ThrusterSave{j->maxSpeed(), j->currentSpeed(), j->isInputConnected()};
      },
      RestoreFirst);
  PartSaveRegistry::Register(
      ItemKind::hoverengine,
      [](MultiBlock& part, MultiblockSave& record) {
        // The height comes first in this record, whereas the other two start with the maximum
        // speed. The values are matched by position, so their order matters.
        if (auto* h = part.GetComponent<HoverEngine>()) record.hoverEngine = HoverEngineSave{h->height, h->maxSpeed()};
      },
      RestoreFirst);
}

}  // namespace

// Has to list the same paths that RegisterPropulsionContent registers; a new part needs an entry
// in both. The list is built once and lives as long as the program, so the reference stays valid.
const std::vector<std::string>& PropulsionTemplatePaths() {
  static const std::vector<std::string> paths{"blocks/engine",     "blocks/jetengine",         "blocks/hoverengine",
                                              "blocks/tank_track", "blocks/tank_track_wheels", "blocks/trackwheel"};
  return paths;
}

void BuildEngineSetupPopup(Brassmoth::Interface::InterfaceManager& hud) {
  // The link is set on the last line, so a second call for the same HUD finds it and adds nothing.
  if (hud.engineSetupPopup) return;
  const Color panelColor(0.16f, 0.19f, 0.25f, 0.94f);
  const Color light(0.95f, 0.96f, 0.98f, 1.f);
  using engine::UIFactory;
  engine::Image* panel = UIFactory::CreateImage("EngineSetupPopup", hud.transform(), panelColor, {520.f, 300.f},
                                                engine::Sprite::RoundedBox(18));
  // Slicing keeps the rounded corners at their own size while the middle stretches to fill the
  // panel.
  panel->type = engine::ImageType::Sliced;
  panel->gameObject()->AddComponent<engine::CanvasGroup>();
  Fade* fade = panel->gameObject()->AddComponent<Fade>();
  fade->closeble = true;
  fade->interactive = true;
  auto* popup = panel->gameObject()->AddComponent<EngineSetupPopup>();
  // The button and slider handlers outlive this function, so they take a copy of this Ref and test
  // it on every call. The label helper below captures by reference, which works only because it is
  // used before the function returns.
  engine::Ref<EngineSetupPopup> p(popup);
  engine::Transform* t = popup->transform();
  auto label = [&](engine::Transform* parent, const std::string& text, engine::Vector2 box, engine::Vector2 at) {
    engine::Text* l = UIFactory::CreateText("Label", parent, text, 22, box, engine::TextAnchor::MiddleCenter, light);
    l->rectTransform()->SetAnchoredPosition(at);
    // Keeps the text from catching clicks meant for the controls beneath or beside it.
    l->raycastTarget = false;
    return l;
  };
  popup->caption = label(t, "", {440.f, 40.f}, {0.f, 116.f});
  engine::Button* close = UIFactory::CreateButton("Close", t, "X", {44.f, 44.f});
  // With the panel's half width at 260, the button's right edge lands at 228 + 22 = 250, ten units
  // inside.
  close->GetComponent<engine::RectTransform>()->SetAnchoredPosition({228.f, 118.f});
  close->onClick.AddPersistentListener(
      [p] {
        if (!p) return;
        p->Close();
        p->TutorialAction();
      },
      popup);
  // Both rows use the same columns: name at x -170, slider at 10, number at 190. The first row is
  // at y 40, the second at -30.
  popup->labelText = label(t, "", {140.f, 32.f}, {-170.f, 40.f});
  popup->slider = UIFactory::CreateSlider("Value", t, {240.f, 24.f});
  popup->slider->GetComponent<engine::RectTransform>()->SetAnchoredPosition({10.f, 40.f});
  popup->slider->SetWholeNumbers(true);
  // The new value is ignored here; the popup is only told that something changed.
  popup->slider->onValueChanged.AddPersistentListener(
      [p](float) {
        if (p) p->OnSliderValueChanged();
      },
      popup);
  popup->value = label(t, "0", {70.f, 32.f}, {190.f, 40.f});
  popup->secondaryLabelText = label(t, "", {140.f, 32.f}, {-170.f, -30.f});
  popup->secondarySlider = UIFactory::CreateSlider("Height", t, {240.f, 24.f});
  popup->secondarySlider->GetComponent<engine::RectTransform>()->SetAnchoredPosition({10.f, -30.f});
  popup->secondarySlider->SetWholeNumbers(true);
  engine::RectTransform* box = UIFactory::CreateElement("HeightValue", t, {70.f, 32.f});
  box->SetAnchoredPosition({190.f, -30.f});
  // The number sits inside a box that already holds the row's position, so its own offset is zero.
  popup->secondaryValue = label(box->transform(), "0", {70.f, 32.f}, {0.f, 0.f});
  // The window starts hidden, once all its controls are in place.
  panel->gameObject()->SetActive(false);
  hud.engineSetupPopup = popup;
}

void RegisterPropulsionContent() {
  engine::TemplateRegistry::Register("blocks/engine", BuildEngine);
  engine::TemplateRegistry::Register("blocks/jetengine", BuildJetEngine);
  engine::TemplateRegistry::Register("blocks/hoverengine", BuildHoverEngine);
  engine::TemplateRegistry::Register("blocks/tank_track", BuildTankTrack);
  engine::TemplateRegistry::Register("blocks/tank_track_wheels", BuildWheelTrack);
  engine::TemplateRegistry::Register("blocks/trackwheel", BuildTrackWheel);
  RegisterSaves();
  // The game scene's HUD gets the engine window once the shell has built it.
  if (const engine::SceneInfo* level = engine::SceneRegistry::Find("level1")) {
    // Work on a copy, because registering the same name again may replace the entry the pointer
    // leads to.
    engine::SceneInfo scene = *level;
    if (!scene.build) return;
    // The new build step holds the old one by value and runs it first, since the HUD it looks up
    // exists only after that; without a HUD it adds nothing. Registering twice would wrap the step
    // twice, but the check at the top of BuildEngineSetupPopup still leaves one window.
    engine::SceneRegistry::Register(scene.name, scene.buildIndex, [build = scene.build] {
      build();
      if (auto* hud = Brassmoth::Interface::InterfaceManager::Instance.get()) BuildEngineSetupPopup(*hud);
    });
  }
}

}  // namespace game
