/*
 * Builds from code the visuals and on-screen buttons that belong to the hand tools.
 * BuildToolModels turns a table into simple held models, each with an IKHelper that points at its
 * muzzle, grips, puff and body renderer. BuildControllerBeam makes a separate particle effect, and
 * AddControllerPanelControls adds the direction buttons to a controls kit. Models and buttons
 * start switched off, so other code has to show them when their tool is in use.
 */
#include "game/content/HandToolsContent.h"

#include <memory>
#include <string>

#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/ControlsKit.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/player/IKHelper.h"
#include "game/tools/VFX_magneticgun_script.h"

namespace game {

using namespace engine;

namespace {

// Every piece gets its own material, so making one tool's body glow does not light up its tip or
// the other tools.
GameObject* Piece(Transform* parent, const char* shape, const char* name, Vector3 at, Vector3 size, Color color) {
  auto material = std::make_shared<Material>();
  material->SetColor(color);
  GameObject* go = CreatePrimitive(shape, material);
  go->SetName(name);
  go->transform()->SetParent(parent, false);
  go->transform()->SetLocalPosition(at);
  go->transform()->SetLocalScale(size);
  return go;
}

GameObject* Empty(Transform* parent, const char* name, Vector3 at) {
  GameObject* go = GameObject::Create(name);
  go->transform()->SetParent(parent, false);
  go->transform()->SetLocalPosition(at);
  return go;
}

// A held model: a body, a muzzle where its shot starts, grips for the hands and a short use
// puff. The first renderer is the body, whose own material glows while the tool holds something.
GameObject* Model(Transform* tools, const char* name, Color body, Color tip, float length) {
  // All models share this one offset from the tools' origin, so switching tools does not shift the
  // hand position sideways.
  GameObject* model = Empty(tools, name, Vector3(0.25f, -0.22f, 0.45f));
  // The body has to be created before the tip: the renderer search further down takes the first
  // one it meets among the children.
  Piece(model->transform(), "Cube", "Body", Vector3::zero, Vector3(0.08f, 0.1f, length), body);
  Piece(model->transform(), "Sphere", "Tip", Vector3(0.f, 0.f, length * 0.55f), Vector3(0.1f, 0.1f, 0.1f), tip);
  auto* helper = model->AddComponent<IKHelper>();
  // The tip sphere reaches 0.55 * length + 0.05, and the shot point lies a little beyond it. For
  // the 0.34 long GravityTool that is 0.237 against 0.254, so shots start outside the model.
  helper->shotPoint = Empty(model->transform(), "ShotPoint", Vector3(0.f, 0.f, length * 0.6f + 0.05f))->transform();
  // Grips scale with the length: the right hand goes behind the middle, at -0.102 for a length of
  // 0.34, and the left hand ahead of it, at 0.068.
  helper->rightHand = Empty(model->transform(), "RightGrip", Vector3(0.f, -0.05f, -length * 0.3f))->transform();
  helper->leftHand = Empty(model->transform(), "LeftGrip", Vector3(-0.06f, 0.f, length * 0.2f))->transform();
  auto* puff = helper->shotPoint->gameObject()->AddComponent<ParticleSystem>();
  puff->main.playOnAwake = false;
  puff->main.loop = false;
  puff->main.duration = 0.2f;
  puff->main.startLifetime = 0.3f;
  puff->main.startSize = 0.05f;
  puff->main.startSpeed = 1.5f;
  puff->main.startColor = MinMaxColor(tip);
  // With no steady rate, the burst is the sole source of particles: each time the system is played
  // it gives off 12 at once and then ends.
  puff->emission.rateOverTime = 0.f;
  puff->emission.bursts = {ParticleBurst{0.f, 12}};
  helper->particleSystem = puff;
  helper->renderer = model->GetComponentInChildren<MeshRenderer>(true);
  // Hidden only after everything is wired up, so a new model stays out of sight until its tool is
  // chosen.
  model->SetActive(false);
  return model;
}

}  // namespace

void HandToolsContent::BuildToolModels(Transform& tools) {
  // One row of the table below. `length` drives the whole layout of the model: body, tip, shot
  // point and grips.
  struct Slot {
    const char* name;
    Color body, tip;
    float length;
  };
  // Slot order of the catalogue's tool list; colours follow the catalogue entries.
  static const Slot slots[] = {
      {"GravityTool", Color(0.35f, 0.2f, 0.55f, 1.f), Color(0.56f, 0.31f, 0.88f, 1.f), 0.34f},
      {"ConnectorTool", Color(0.2f, 0.3f, 0.4f, 1.f), Color(0.19f, 0.63f, 0.88f, 1.f), 0.26f},
      {"ControllerTool", Color(0.4f, 0.3f, 0.15f, 1.f), Color(0.88f, 0.63f, 0.19f, 1.f), 0.3f},
      {"SnowballTool", Color(0.7f, 0.75f, 0.8f, 1.f), Color(0.91f, 0.96f, 1.f, 1.f), 0.24f},
      {"FlowerGun", Color(0.5f, 0.25f, 0.35f, 1.f), Color(0.94f, 0.44f, 0.63f, 1.f), 0.28f},
      {"BlockThrower", Color(0.45f, 0.38f, 0.25f, 1.f), Color(0.75f, 0.63f, 0.38f, 1.f), 0.28f},
      {"BombThrower", Color(0.4f, 0.2f, 0.15f, 1.f), Color(0.82f, 0.31f, 0.19f, 1.f), 0.28f},
      {"ToyThrower", Color(0.2f, 0.4f, 0.2f, 1.f), Color(0.38f, 0.75f, 0.38f, 1.f), 0.28f},
      {"TntThrower", Color(0.4f, 0.1f, 0.1f, 1.f), Color(0.75f, 0.16f, 0.16f, 1.f), 0.28f},
      {"ForcePush", Color(0.45f, 0.45f, 0.2f, 1.f), Color(0.94f, 0.94f, 0.44f, 1.f), 0.22f},
      {"ColorChanger", Color(0.15f, 0.4f, 0.38f, 1.f), Color(0.25f, 0.82f, 0.75f, 1.f), 0.26f},
      {"PaintBrush", Color(0.45f, 0.15f, 0.3f, 1.f), Color(0.88f, 0.25f, 0.5f, 1.f), 0.32f},
  };
  // Models are appended as children in table order, so `tools` should have no children beforehand
  // if child index is to equal slot number. A second call would append a second set.
  for (const Slot& s : slots) Model(&tools, s.name, s.body, s.tip, s.length);
}

// The result is a root object with no parent, so the caller decides where it goes. The script is
// added last, when its three particle systems already hang below it.
VFX_magneticgun_script* HandToolsContent::BuildControllerBeam() {
  GameObject* beam = GameObject::Create("ControllerVFX");
  // Shared recipe for a looping emitter. With a lifetime of 0.6, the number alive settles near
  // rate * 0.6: about 18 for Glow and 36 for Sparks. Speed sets the reach, so Sparks fly about 1.2
  // units and Glow only 0.12.
  auto glow = [&](const char* name, float rate, float size, Color color, float speed) {
    GameObject* go = Empty(beam->transform(), name, Vector3::zero);
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->main.loop = true;
    ps->main.startLifetime = 0.6f;
    ps->main.startSize = size;
    ps->main.startSpeed = speed;
    ps->main.startColor = MinMaxColor(color);
    ps->shape.radius = 0.6f;
    ps->emission.rateOverTime = rate;
    return ps;
  };
  glow("Glow", 30.f, 0.25f, Color(1.f, 0.75f, 0.25f, 0.6f), 0.2f);
  glow("Sparks", 60.f, 0.05f, Color(1.f, 0.95f, 0.7f, 1.f), 2.f);
  // A burst-only ring: no steady rate of its own, so switching on leaves it at 0.
  ParticleSystem* ring = glow("Ring", 0.f, 0.1f, Color(1.f, 0.6f, 0.1f, 1.f), 1.f);
  // As the system loops, these 20 particles come again at the start of each cycle.
  ring->emission.bursts = {ParticleBurst{0.f, 20}};
  return beam->AddComponent<VFX_magneticgun_script>();
}

void HandToolsContent::AddControllerPanelControls(ControlsKit& kit) {
  // A cell is size + gap = 72 wide. Column 1, row 2 (the up button) therefore gets areaX 150 + 72
  // = 222 and areaY 300 + 144 = 444; row 0 is the lowest.
  const float size = 64.f, gap = 8.f, left = 150.f, bottom = 300.f;
  auto place = [&](const char* name, float col, float row) {
    KitControl& c = kit.Add(name, KitControlType::Button);
    c.areaX = left + col * (size + gap), c.areaY = bottom + row * (size + gap);
    c.areaWidth = c.areaHeight = size;
    // Shown with the controller tool's direction panel only.
    kit.SetEnabled(name, false);
  };
  // The names are the keys by which the kit finds these buttons, as SetEnabled does above, so
  // renaming one here means renaming it wherever it is used.
  place("controller_panel__up_button", 1.f, 2.f);
  place("controller_panel__left_button", 0.f, 1.f);
  place("controller_panel__right_button", 2.f, 1.f);
  place("controller_panel__down_button", 1.f, 0.f);
  // The rotation buttons form a second cross around column 3.5, row 1, with the reset button in
  // its middle.
  place("controller_panel__rotate_x+", 3.5f, 2.f);
  place("controller_panel__rotate_x-", 3.5f, 0.f);
  place("controller_panel__rotate_y+", 4.5f, 1.f);
  place("controller_panel__rotate_y-", 2.5f, 1.f);
  place("controller_panel__reset_rotate", 3.5f, 1.f);
}

}  // namespace game
