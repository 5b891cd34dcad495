/*
 * Builds the templates of the functional parts and the dice, and sets how the settings of several
 * of them are saved and restored. Each wired builder starts with BuildWiredPart, which lays down
 * the multiblock, its single cell, the body and the wire end. It then adds its own boxes and the
 * component that does the part's work, and gives that component pointers to the pieces it drives.
 * Dice skip this base and are free rigid bodies. RegisterFunctionalContent ties builders to paths
 * and ends with RegisterSaves, whose entries go by item kind, so templates of one kind share an
 * entry.
 */
#include "game/content/FunctionalContent.h"

#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Transform.h"
#include "engine/net/NetworkView.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/TemplateRegistry.h"
#include "game/construction/Block.h"
#include "game/construction/BrickAutoDestroy.h"
#include "game/construction/Colorful.h"
#include "game/construction/Connection.h"
#include "game/construction/MultiBlock.h"
#include "game/construction/Root.h"
#include "game/content/ConstructionContent.h"
#include "game/content/DestructiveContent.h"
#include "game/functional/Cannon.h"
#include "game/functional/DiceScript.h"
#include "game/functional/Flashlight.h"
#include "game/functional/GoPro.h"
#include "game/functional/PlasmaGun.h"
#include "game/functional/Radio.h"
#include "game/functional/RunningText.h"
#include "game/functional/TV.h"
#include "game/functional/TVCamera.h"
#include "game/functional/Teleporter.h"
#include "game/functional/TextSign.h"
#include "game/logic/ISetupFromSave.h"
#include "game/persistence/PartSaveRegistry.h"

namespace game {

using engine::Color;
using engine::GameObject;
using engine::Vector3;

namespace {

// The offset is applied after parenting, so it counts from the parent's origin; left out, the
// child sits exactly on that origin.
GameObject* Child(GameObject& parent, const std::string& name, const Vector3& localPosition = Vector3::zero) {
  GameObject* child = GameObject::Create(name);
  child->transform()->SetParent(parent.transform(), false);
  child->transform()->SetLocalPosition(localPosition);
  return child;
}

// Makes a new material on every call, so tinting one piece later leaves the others alone.
// BuildTeleporter relies on this when it changes the glow's shared material.
std::shared_ptr<engine::Material> Flat(const Color& color, engine::ShaderKind shader = engine::ShaderKind::Lit) {
  auto m = std::make_shared<engine::Material>(shader);
  m->SetColor(color);
  return m;
}

// Scales a unit cube, so `size` is the box's measure in the parent's units and `at` is its centre.
// It adds no collider: a barrel or lens built with it is for show, and the cell in BuildWiredPart
// carries the collision box.
engine::MeshRenderer* Box(GameObject& parent, const std::string& name, const Vector3& at, const Vector3& size,
                          const Color& color, engine::ShaderKind shader = engine::ShaderKind::Lit) {
  GameObject* box = Child(parent, name, at);
  box->transform()->SetLocalScale(size);
  box->AddComponent<engine::MeshFilter>()->SetSharedMesh(engine::Mesh::CreateCube(1.f));
  auto* renderer = box->AddComponent<engine::MeshRenderer>();
  renderer->SetSharedMaterial(Flat(color, shader));
  return renderer;
}

// A one-cell wireable part: view, kind, body model, its block, and the wire end with its number.
Connection* BuildWiredPart(GameObject& root, ItemKind kind, const Color& body, const Color& glow,
                           const Vector3& bodySize = Vector3(1.f, 0.4f, 1.f)) {
  root.AddComponent<engine::NetworkView>();
  // The multiblock and its block must carry the same kind, which is also the key under which
  // RegisterSaves stores the part's settings.
  root.AddComponent<MultiBlock>()->ItemType = kind;
  // Half the height is added to the cell floor at -0.5, so a body of any height stands on the
  // floor. The default 0.4 gives a centre at -0.3 and a top at -0.1.
  engine::MeshRenderer* model = Box(root, "Model", Vector3(0.f, -0.5f + bodySize.y * 0.5f, 0.f), bodySize, body);
  // Only the body is listed here, so the boxes that the builders add afterwards are not part of
  // Colorful's list.
  root.AddComponent<Colorful>()->colorfulRenderers.push_back({model, 0});
  GameObject* cell = Child(*Child(root, "Blocks"), "Block0");
  cell->SetLayer(engine::LayerMask::NameToLayer("Default"));
  // The collider fills the whole cell whatever bodySize is, so a flat part such as the 0.2 high
  // teleporter body still takes up one full unit.
  cell->AddComponent<engine::BoxCollider>()->SetSize(Vector3::one);
  auto* block = cell->AddComponent<Block>();
  block->mass = 0.5f;
  block->ItemType = kind;
  // The wire end floats 0.05 above the body's top near one corner: a 0.4 body puts it at y =
  // -0.05, a 0.2 body at -0.25.
  Connection* end = AddWireEnd(root, &root, Vector3(0.35f, -0.5f + bodySize.y + 0.05f, 0.35f), glow);
  GameObject* label = Child(*end->gameObject(), "Index", Vector3(0.f, 0.12f, 0.f));
  // Turned to lie flat, so the number reads from above instead of from the side.
  label->transform()->SetLocalRotation(engine::Quaternion::Euler(90.f, 0.f, 0.f));
  label->AddComponent<engine::TextMesh>()->characterSize = 0.1f;
  return end;
}

void BuildFlashlight(GameObject& root) {
  BuildWiredPart(root, ItemKind::flashlight, Color(0.25f, 0.25f, 0.28f, 1.f), Color(1.f, 0.9f, 0.4f, 1.f));
  auto* lamp = root.AddComponent<Flashlight>();
  // The lens is 0.2 high around the centre, so its underside at -0.1 rests on the top of the
  // default body. Flashlight gets its renderer as the piece that glows.
  lamp->glow = Box(root, "Lens", Vector3(0.f, 0.f, 0.f), Vector3(0.5f, 0.2f, 0.5f), Color(0.95f, 0.95f, 0.9f, 1.f),
                   engine::ShaderKind::Emissive);
  // The light hangs at 0.6, just outside the unit cell that ends at 0.5, clear of the part's own
  // boxes.
  GameObject* bulb = Child(root, "Light", Vector3(0.f, 0.6f, 0.f));
  auto* light = bulb->AddComponent<engine::Light>();
  light->type = engine::LightType::Point;
  light->range = 8.f;
  light->intensity = 1.5f;
  // The lamp starts dark; Flashlight keeps the pointer to this disabled light.
  light->SetEnabled(false);
  lamp->light = light;
}

void BuildCannon(GameObject& root) {
  BuildWiredPart(root, ItemKind::Weapon, Color(0.3f, 0.3f, 0.3f, 1.f), Color(1.f, 0.4f, 0.1f, 1.f));
  // Centred at 0.25 and 0.9 long, the barrel ends at z = 0.7. The muzzle is set 0.05 beyond that,
  // so move both together when the length changes.
  Box(root, "Barrel", Vector3(0.f, 0.f, 0.25f), Vector3(0.25f, 0.25f, 0.9f), Color(0.18f, 0.18f, 0.2f, 1.f));
  auto* cannon = root.AddComponent<Cannon>();
  cannon->muzzle = Child(root, "Muzzle", Vector3(0.f, 0.f, 0.75f))->transform();
  // Nothing to set up: the part is switched through its wire.
  cannon->configurable = false;
}

void BuildPlasmaGun(GameObject& root) {
  BuildWiredPart(root, ItemKind::Weapon, Color(0.2f, 0.25f, 0.3f, 1.f), Color(0.2f, 0.9f, 1.f, 1.f));
  Box(root, "Emitter", Vector3(0.f, 0.f, 0.2f), Vector3(0.3f, 0.3f, 0.7f), Color(0.15f, 0.6f, 0.7f, 1.f));
  auto* gun = root.AddComponent<PlasmaGun>();
  // The emitter ends at 0.2 + 0.35 = 0.55, and the muzzle sits 0.05 in front of it.
  GameObject* muzzle = Child(root, "Muzzle", Vector3(0.f, 0.f, 0.6f));
  gun->muzzle = muzzle->transform();
  GameObject* beam = Child(*muzzle, "Beam");
  auto* line = beam->AddComponent<engine::LineRenderer>();
  // The points are read in the beam's own space, so the line follows the muzzle as the part moves
  // and turns. It is one unit long along Z.
  line->useWorldSpace = false;
  line->startWidth = line->endWidth = 0.12f;
  line->startColor = line->endColor = Color(0.3f, 0.95f, 1.f, 0.9f);
  line->SetPositions({Vector3::zero, Vector3(0.f, 0.f, 1.f)});
  // The whole beam object is off at the start, not just the line, so anything that shows the beam
  // has to activate the object.
  beam->SetActive(false);
  gun->beam = line;
}

// Serves both the plain TV and the multiscreen one; `separable` is the only difference between
// them. This is also the one builder that uses the wire end BuildWiredPart returns, as the
// screen's wire point.
void BuildScreen(GameObject& root, bool separable) {
  Connection* end = BuildWiredPart(root, ItemKind::tv, Color(0.12f, 0.13f, 0.15f, 1.f), Color(0.4f, 0.7f, 1.f, 1.f),
                                   Vector3(1.f, 0.2f, 1.f));
  // The frame is 0.1 deep, so its back face lies at z = -0.05. The picture, 0.02 thick and centred
  // at -0.06, begins right there and stands in front of the frame instead of being buried in it.
  Box(root, "Frame", Vector3(0.f, 0.f, 0.f), Vector3(1.f, 0.8f, 0.1f), Color(0.1f, 0.1f, 0.12f, 1.f));
  auto* tv = root.AddComponent<TV>();
  tv->canSeperate = separable;
  // The picture faces the builder (the part's back, -Z) and is drawn without shading.
  tv->screenRenderer = Box(root, "Screen", Vector3(0.f, 0.f, -0.06f), Vector3(0.9f, 0.7f, 0.02f),
                           Color(0.02f, 0.02f, 0.03f, 1.f), engine::ShaderKind::Unlit);
  tv->screen = tv->screenRenderer->transform();
  tv->wirePoint = end->transform();
  tv->configurable = false;
}

// Builds the camera and the action camera from the same pieces; the flag picks the component and
// sets `custom` to its opposite.
void BuildCamera(GameObject& root, bool actionCamera) {
  BuildWiredPart(root, ItemKind::camera, Color(0.2f, 0.22f, 0.26f, 1.f), Color(0.5f, 0.6f, 1.f, 1.f));
  Box(root, "Lens", Vector3(0.f, 0.f, 0.3f), Vector3(0.3f, 0.3f, 0.3f), Color(0.05f, 0.05f, 0.08f, 1.f));
  // The lens box ends at z = 0.45. The viewpoint lies 0.05 past it, so the part does not film the
  // inside of its own lens.
  GameObject* eye = Child(root, "Camera", Vector3(0.f, 0.f, 0.5f));
  auto* camera = eye->AddComponent<engine::Camera>();
  camera->fieldOfView = 60.f;
  camera->nearClipPlane = 0.05f;
  camera->farClipPlane = 300.f;
  camera->depth = -10.f;
  // Disabled at the start, so a placed camera renders no view until something turns it on.
  camera->SetEnabled(false);
  TVCamera* part = actionCamera ? root.AddComponent<GoPro>() : root.AddComponent<TVCamera>();
  part->camera = camera;
  part->custom = !actionCamera;
}

void BuildRadio(GameObject& root) {
  BuildWiredPart(root, ItemKind::mechanism, Color(0.45f, 0.3f, 0.2f, 1.f), Color(1.f, 0.6f, 0.3f, 1.f),
                 Vector3(1.f, 0.6f, 0.6f));
  // The body is 0.6 deep here, so its back is at z = -0.3 and the 0.02 thick speaker lies on that
  // face.
  Box(root, "Speaker", Vector3(0.f, 0.f, -0.31f), Vector3(0.5f, 0.4f, 0.02f), Color(0.1f, 0.08f, 0.06f, 1.f));
  auto* source = root.AddComponent<engine::AudioSource>();
  source->playOnAwake = false;
  source->loop = true;
  // Fully positional sound: it comes from the radio's place and fades between 2 and 40 units.
  source->spatialBlend = 1.f;
  source->minDistance = 2.f;
  source->maxDistance = 40.f;
  // Until the radio has its own songs, it hums a tune of its own making.
  static const std::shared_ptr<engine::AudioClip> song = engine::AudioClip::Tone("radio.song", 262.f, 8.f);
  // The clip is a function-level static, made when the first radio is built and then shared by
  // every radio, so changing it would change them all.
  source->clip = song;
  auto* radio = root.AddComponent<Radio>();
  radio->source = source;
  radio->configurable = false;
}

void BuildTeleporter(GameObject& root) {
  BuildWiredPart(root, ItemKind::teleporter, Color(0.2f, 0.3f, 0.3f, 1.f), Color(0.3f, 1.f, 0.7f, 1.f),
                 Vector3(1.f, 0.2f, 1.f));
  auto* pad = root.AddComponent<Teleporter>();
  GameObject* effects = Child(root, "Effects", Vector3(0.f, -0.25f, 0.f));
  // The glow is a thin plate just over the 0.2 high body, whose top is at -0.3. It hangs under
  // Effects so that one switch on that object shows or hides it, and Effects starts hidden.
  Box(*effects, "Glow", Vector3::zero, Vector3(0.8f, 0.02f, 0.8f), Color(0.3f, 1.f, 0.7f, 1.f),
      engine::ShaderKind::Emissive)
      ->sharedMaterial()
      ->SetColor("_EmissionColor", Color(0.3f, 1.f, 0.7f, 1.f));
  effects->SetActive(false);
  pad->effects = effects;
  // The pad's trigger that sends players and machines to its partner.
  AddTeleporterTransport(root);
}

// A die has no multiblock, cell or wire end. Its size goes into the mesh and the collider alike
// while the object's scale stays untouched; change both together or it will roll on a shape that
// does not match its looks.
void BuildDie(GameObject& root, float size, const Color& color) {
  root.AddComponent<engine::NetworkView>();
  root.AddComponent<engine::MeshFilter>()->SetSharedMesh(engine::Mesh::CreateCube(size));
  root.AddComponent<engine::MeshRenderer>()->SetSharedMaterial(Flat(color));
  root.AddComponent<engine::BoxCollider>()->SetSize(Vector3(size, size, size));
  auto* body = root.AddComponent<engine::Rigidbody>();
  body->SetMass(0.1f);
  auto* ending = root.AddComponent<BrickAutoDestroy>();
  ending->delay = 3.f;
  ending->destroingTime = 0.5f;
  // The self-removal with its 3 second delay must not run from the start, so it is disabled here
  // and handed to DiceScript below.
  ending->SetEnabled(false);
  auto* die = root.AddComponent<DiceScript>();
  die->body = body;
  die->autoDestroy = ending;
}

// The loader restores a part through the first component of its object that can.
void RestoreFirst(MultiBlock& part, const MultiblockSave& record) {
  // The return ends the loop at the first match, so component order decides which one restores. A
  // part with no such component is left as it was built.
  for (auto* restorer : part.GetComponents<ISetupFromSave>()) return restorer->SetupFromSave(record);
}

// Each entry pairs a writer, which fills its own field of the record, with the shared restorer. If
// the expected component is absent, the lamp, sign, camera and screen writers leave their field
// untouched.
void RegisterSaves() {
  PartSaveRegistry::Register(
      ItemKind::flashlight,
      [](MultiBlock& part, MultiblockSave& record) {
        if (auto* lamp = part.GetComponent<Flashlight>()) record.flashlight = FlashLightSave{lamp->color};
      },
      RestoreFirst);
  PartSaveRegistry::Register(
      ItemKind::textSign,
      [](MultiBlock& part, MultiblockSave& record) {
        auto* sign = part.GetComponent<TextSign>();
        if (!sign) return;
        record.textSign = TextSignSave{sign->text, sign->speed, sign->color};
        // A simple sign takes no input: its wire end is not kept.
        if (!sign->advaced) record.Connection.reset();
      },
      RestoreFirst);
  PartSaveRegistry::Register(
      ItemKind::Weapon,
      [](MultiBlock& part, MultiblockSave& record) {
        auto* weapon = part.GetComponent<Mechanism>();
        // Both weapons pass through here, and the cannon field is written for either, with false
        // when there is no Mechanism. The plasma gun adds its beam length on top.
        record.Cannon = CannonSave{weapon && weapon->isInputConnected()};
        if (auto* gun = part.GetComponent<PlasmaGun>()) record.plasmaGun = PlasmaGunSave{gun->length};
      },
      RestoreFirst);
  PartSaveRegistry::Register(
      ItemKind::camera,
      [](MultiBlock& part, MultiblockSave& record) {
        auto* camera = part.GetComponent<TVCamera>();
        // Both pointers are checked, since the part may outlive or lack the engine camera whose
        // field of view is stored.
        if (camera && camera->camera) record.camera = TVCameraSave{camera->camera->fieldOfView};
      },
      RestoreFirst);
  PartSaveRegistry::Register(
      ItemKind::tv,
      [](MultiBlock& part, MultiblockSave& record) {
        // Links to other screens are stored as GUIDs, since pointers mean nothing once the game is
        // loaded again.
        if (auto* tv = part.GetComponent<TV>()) record.tv = TVSave{tv->GUID(), tv->connectedTVsGuid, tv->scale};
      },
      RestoreFirst);
}

}  // namespace

// A simple sign is built with the same wire end as an advanced one; the flag is only stored here,
// and the save writer drops the connection when it is false.
void BuildTextSign(GameObject& root, bool advanced) {
  BuildWiredPart(root, ItemKind::textSign, Color(0.35f, 0.25f, 0.15f, 1.f), Color(1.f, 0.95f, 0.8f, 1.f),
                 Vector3(1.f, 0.2f, 1.f));
  // The board spans y from -0.3 to 0.5, so it stands on the 0.2 high base. Its back face is at z =
  // -0.04 and the text at -0.05, which keeps the letters from sinking into it.
  Box(root, "Board", Vector3(0.f, 0.1f, 0.f), Vector3(1.f, 0.8f, 0.08f), Color(0.12f, 0.12f, 0.14f, 1.f));
  // The text stands on the board's face towards the builder (the part's back, -Z).
  GameObject* face = Child(root, "Text", Vector3(0.f, 0.1f, -0.05f));
  auto* mesh = face->AddComponent<engine::TextMesh>();
  mesh->characterSize = 0.09f;
  // TextSign and RunningText share one text mesh, so either can change what is shown.
  auto* sign = root.AddComponent<TextSign>();
  sign->textMesh = mesh;
  sign->advaced = advanced;
  sign->text = "TEXT";
  auto* running = face->AddComponent<RunningText>();
  running->textMesh = mesh;
  running->visibleCharacters = 12;
  sign->runningText = running;
  running->SetText(sign->text);
  // Writes the text straight to the mesh, so the board reads the same as the sign's setting from
  // the outset.
  mesh->text = sign->text;
}

// The list is kept by hand beside RegisterFunctionalContent: a template added there must be added
// here too. It is built on the first call, and the returned reference stays valid until the
// program ends.
const std::vector<std::string>& FunctionalTemplatePaths() {
  static const std::vector<std::string> paths{"blocks/flashlight", "blocks/textsign", "blocks/cannon",
                                              "blocks/plasmagun",  "blocks/tv",       "blocks/cam.multiscreen",
                                              "blocks/camera",     "blocks/gopro",    "blocks/radio",
                                              "blocks/teleporter", "blocks/dices",    "blocks/d20"};
  return paths;
}

// Builders that take only the root are passed as they are; the others are wrapped in lambdas that
// fix their options. The two dice differ only in size and tint.
void RegisterFunctionalContent() {
  using engine::TemplateRegistry;
  TemplateRegistry::Register("blocks/flashlight", BuildFlashlight);
  TemplateRegistry::Register("blocks/textsign", [](GameObject& root) { BuildTextSign(root, true); });
  TemplateRegistry::Register("blocks/cannon", BuildCannon);
  TemplateRegistry::Register("blocks/plasmagun", BuildPlasmaGun);
  TemplateRegistry::Register("blocks/tv", [](GameObject& root) { BuildScreen(root, false); });
  TemplateRegistry::Register("blocks/cam.multiscreen", [](GameObject& root) { BuildScreen(root, true); });
  TemplateRegistry::Register("blocks/camera", [](GameObject& root) { BuildCamera(root, false); });
  TemplateRegistry::Register("blocks/gopro", [](GameObject& root) { BuildCamera(root, true); });
  TemplateRegistry::Register("blocks/radio", BuildRadio);
  TemplateRegistry::Register("blocks/teleporter", BuildTeleporter);
  TemplateRegistry::Register("blocks/dices",
                             [](GameObject& root) { BuildDie(root, 0.25f, Color(0.95f, 0.95f, 0.95f, 1.f)); });
  TemplateRegistry::Register("blocks/d20",
                             [](GameObject& root) { BuildDie(root, 0.3f, Color(0.85f, 0.85f, 1.f, 1.f)); });
  RegisterSaves();
}

}  // namespace game
