/*
 * Builds the destructive parts, the blast effect and a test scene in code, and registers them by
 * path, so that instantiating a path such as "blocks/tnt" can run the matching builder. The part
 * builders start from BuildPart, which lays down the network view, the body, the single cell and
 * perhaps a wire end, and then add their own behaviour and extra boxes. The TNT refers to its
 * effect by template path, so the two builders meet only through the registry.
 * RegisterDestructiveContent has to run before anything instantiates these paths, and after any
 * other code that supplies its own teleporter template.
 */
#include "game/content/DestructiveContent.h"

#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Transform.h"
#include "engine/net/NetworkView.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/SceneRegistry.h"
#include "engine/scene/TemplateRegistry.h"
#include "game/construction/Block.h"
#include "game/construction/Colorful.h"
#include "game/construction/Connection.h"
#include "game/construction/MultiBlock.h"
#include "game/construction/Root.h"
#include "game/content/ConstructionContent.h"
#include "game/functional/Explosive.h"
#include "game/functional/GravitySwitch.h"
#include "game/functional/Saw.h"
#include "game/functional/TNT.h"
#include "game/functional/Teleporter.h"
#include "game/functional/TeleporterTransport.h"

namespace game {

using engine::Color;
using engine::GameObject;
using engine::Vector3;

namespace {

// Shared by the registration, the path list and the TNT's blast, so the three cannot drift apart.
constexpr const char* kExplosionEffect = "effects/explosion";

// The position is set after the parent, so it counts from the parent and not from the world.
GameObject* Child(GameObject& parent, const std::string& name, const Vector3& localPosition = Vector3::zero) {
  GameObject* child = GameObject::Create(name);
  child->transform()->SetParent(parent.transform(), false);
  child->transform()->SetLocalPosition(localPosition);
  return child;
}

// The size goes into the scale of a unit cube, so anything hung under the box would be stretched
// with it; hang children on the part's root instead. The box is only a picture: it gets no
// collider, and its material is its own.
engine::MeshRenderer* Box(GameObject& parent, const std::string& name, const Vector3& at, const Vector3& size,
                          const Color& color) {
  GameObject* box = Child(parent, name, at);
  box->transform()->SetLocalScale(size);
  box->AddComponent<engine::MeshFilter>()->SetSharedMesh(engine::Mesh::CreateCube(1.f));
  auto* renderer = box->AddComponent<engine::MeshRenderer>();
  auto material = std::make_shared<engine::Material>();
  material->SetColor(color);
  renderer->SetSharedMaterial(material);
  return renderer;
}

// Turns layer names into a bit mask: layers 0 and 3 would give 1 | 8 = 9. A name the project does
// not know comes back negative and is skipped, since shifting by it would be undefined.
int Mask(std::initializer_list<const char*> layers) {
  int mask = 0;
  for (const char* name : layers)
    if (const int layer = engine::LayerMask::NameToLayer(name); layer >= 0) mask |= 1 << layer;
  // If no name was known, the mask falls back to bit 0 instead of an empty mask.
  return mask ? mask : 1;
}

// A one-cell part with its body model, block, and (for a part an input can drive) a wire end.
void BuildPart(GameObject& root, ItemKind kind, const Color& body, bool wired) {
  // Shared first step of the part builders. They add their own components afterwards and rely on
  // the MultiBlock and the "Blocks/Block0" cell made here.
  root.AddComponent<engine::NetworkView>();
  root.AddComponent<MultiBlock>()->ItemType = kind;
  // At 0.96 the body is a little smaller than its one-unit cell, which leaves a gap of 0.02 on
  // each side, so neighbouring parts show a seam.
  engine::MeshRenderer* model = Box(root, "Model", Vector3::zero, Vector3(0.96f, 0.96f, 0.96f), body);
  // Only the body is listed for colouring; boxes a builder adds later, such as the TNT's band, are
  // not in the list.
  root.AddComponent<Colorful>()->colorfulRenderers.push_back({model, 0});
  GameObject* cell = Child(*Child(root, "Blocks"), "Block0");
  cell->SetLayer(engine::LayerMask::NameToLayer("Default"));
  // The collider fills the whole cell, not the slightly smaller body, so parts side by side meet
  // without a gap.
  cell->AddComponent<engine::BoxCollider>()->SetSize(Vector3::one);
  auto* block = cell->AddComponent<Block>();
  block->mass = 0.5f;
  // The kind is stored on the block as well as on the MultiBlock above; both come from the same
  // argument and should stay equal.
  block->ItemType = kind;
  if (!wired) return;
  // On a side edge at half height, standing a little out of the body: a wire end on the top face
  // hides above the eyes of a player beside a part that stands on a block.
  Connection* end = AddWireEnd(root, &root, Vector3(0.45f, 0.f, 0.45f), Color(1.f, 0.6f, 0.2f, 1.f));
  // The label hangs on the wire end, so it moves with it, and is turned by 90 degrees to lie flat.
  GameObject* label = Child(*end->gameObject(), "Index", Vector3(0.f, 0.12f, 0.f));
  label->transform()->SetLocalRotation(engine::Quaternion::Euler(90.f, 0.f, 0.f));
  label->AddComponent<engine::TextMesh>()->characterSize = 0.1f;
}

// The clip is made on the first call and then shared by every TNT built later. Its arguments
// repeat those of the first sound in EnvironmentContent::BuildGameScene, so change both together.
std::shared_ptr<engine::AudioClip> ExplosionSound() {
  // The same clip the scene's sound list holds, so the room hears it by its index.
  static const auto clip = engine::AudioClip::Noise("explosion", 1.2f, 7);
  return clip;
}

void BuildTNT(GameObject& root) {
  BuildPart(root, ItemKind::mechanism, Color(0.82f, 0.12f, 0.1f, 1.f), true);
  // The band is 1.0 wide against the body's 0.96, so it stands out by 0.02 on each side and is not
  // buried in it.
  Box(root, "Band", Vector3(0.f, 0.1f, 0.f), Vector3(1.f, 0.18f, 1.f), Color(0.95f, 0.9f, 0.75f, 1.f));
  auto* tnt = root.AddComponent<TNT>();
  tnt->configurable = false;  // nothing to set: it only goes off
  auto* charge = root.AddComponent<Explosive>();
  charge->blast.radius = 2.5f;
  charge->blast.force = 20.f;
  charge->blast.layerMask = Mask({"Default", "Player"});  // parts, loose things and players
  charge->blast.clip = ExplosionSound();
  charge->blast.effect = kExplosionEffect;
}

// The root stays an ordinary part, while the blade is a child with its own body and joint, so it
// can turn while the part stands still.
void BuildSaw(GameObject& root) {
  BuildPart(root, ItemKind::Weapon, Color(0.45f, 0.47f, 0.5f, 1.f), true);
  auto* saw = root.AddComponent<Saw>();
  saw->configurable = false;
  saw->layerMask = Mask({"Default", "Bearing"});
  // The blade stands out of the front face and spins about the part's right axis.
  GameObject* blade = Child(root, "Blade", Vector3(0.f, 0.f, 0.85f));
  auto* body = blade->AddComponent<engine::Rigidbody>();
  body->SetMass(0.2f);
  body->SetUseGravity(false);
  // All three linear motions are locked, and of the angular ones only X is free. As the joint's
  // axis is the part's right, the blade can spin about that line and do nothing else.
  auto* joint = blade->AddComponent<engine::ConfigurableJoint>();
  joint->SetAxis(Vector3::right);
  joint->SetSecondaryAxis(Vector3::up);
  joint->SetXMotion(engine::ConfigurableJointMotion::Locked);
  joint->SetYMotion(engine::ConfigurableJointMotion::Locked);
  joint->SetZMotion(engine::ConfigurableJointMotion::Locked);
  joint->SetAngularXMotion(engine::ConfigurableJointMotion::Free);
  joint->SetAngularYMotion(engine::ConfigurableJointMotion::Locked);
  joint->SetAngularZMotion(engine::ConfigurableJointMotion::Locked);
  // The disc reaches 0.35 from the blade's centre, which is at z = 0.85, so it runs from 0.5 to
  // 1.2 and just clears the cell's front face at 0.5.
  Box(*blade, "Disc", Vector3::zero, Vector3(0.04f, 0.7f, 0.7f), Color(0.85f, 0.87f, 0.9f, 1.f));
  // A 0.5 square turned by 45 degrees has its corners about 0.354 from the centre, so they peep
  // past the disc's edge at 0.35. It is also 0.01 thicker, so it shows on both faces.
  Box(*blade, "Teeth", Vector3::zero, Vector3(0.05f, 0.5f, 0.5f), Color(0.3f, 0.3f, 0.32f, 1.f))
      ->transform()
      ->SetLocalRotation(engine::Quaternion::Euler(45.f, 0.f, 0.f));
  saw->blade = blade->transform();
  saw->boxCentre = Vector3::zero;
  // Half sizes: the box is 0.12 by 0.7 by 0.7, as tall and deep as the disc but thicker than its
  // 0.04. Resize the two together.
  saw->halfExtents = Vector3(0.06f, 0.35f, 0.35f);
}

void BuildGravitySwitch(GameObject& root) {
  BuildPart(root, ItemKind::mechanism, Color(0.45f, 0.3f, 0.8f, 1.f), true);
  // Centred on the cell's top face: it spans 0.45 to 0.55, so 0.07 of it shows above the body,
  // which ends at 0.48.
  Box(root, "Core", Vector3(0.f, 0.5f, 0.f), Vector3(0.4f, 0.1f, 0.4f), Color(0.7f, 0.55f, 1.f, 1.f));
  auto* holder = root.AddComponent<GravitySwitch>();
  holder->startOn = true;
  holder->configurable = true;
}

// A one-shot effect: neither system loops or emits at a steady rate, so all particles come from
// one burst each. World space keeps them where they flew even if the root moves.
void BuildExplosionEffect(GameObject& root) {
  auto* fire = root.AddComponent<engine::ParticleSystem>();
  fire->main.loop = false;
  fire->main.duration = 1.f;
  fire->main.startLifetime = engine::MinMax(0.4f, 1.1f);
  fire->main.startSpeed = engine::MinMax(3.f, 9.f);
  fire->main.startSize = engine::MinMax(0.3f, 0.9f);
  fire->main.startColor = engine::MinMaxColor(Color(1.f, 0.85f, 0.3f, 1.f), Color(0.9f, 0.25f, 0.05f, 1.f));
  fire->main.worldSpace = true;
  fire->emission.rateOverTime = 0.f;
  fire->emission.bursts = {{0.f, 80}};
  fire->shape.angle = 90.f;
  fire->shape.radius = 0.5f;
  GameObject* smoke = Child(root, "Smoke");
  auto* puff = smoke->AddComponent<engine::ParticleSystem>();
  puff->main.loop = false;
  puff->main.duration = 1.5f;
  puff->main.startLifetime = engine::MinMax(1.f, 2.f);
  puff->main.startSpeed = engine::MinMax(0.5f, 2.f);
  puff->main.startSize = engine::MinMax(0.8f, 1.6f);
  puff->main.startColor = engine::MinMaxColor(Color(0.25f, 0.25f, 0.25f, 0.8f), Color(0.5f, 0.5f, 0.5f, 0.6f));
  // Negative gravity lets the smoke drift upwards.
  puff->main.gravityModifier = -0.05f;
  puff->main.worldSpace = true;
  puff->emission.rateOverTime = 0.f;
  // The smoke bursts 0.05 seconds after the fire, so the flames are seen first.
  puff->emission.bursts = {{0.05f, 30}};
  puff->shape.angle = 60.f;
  auto* flash = Child(root, "Flash", Vector3(0.f, 0.5f, 0.f))->AddComponent<engine::Light>();
  flash->type = engine::LightType::Point;
  flash->color = Color(1.f, 0.7f, 0.3f, 1.f);
  flash->intensity = 3.f;
  flash->range = 8.f;
}

// Used only when no teleporter template is registered yet. The part takes no wire end, unlike the
// others here.
void BuildTeleporterFallback(GameObject& root) {
  BuildPart(root, ItemKind::teleporter, Color(0.2f, 0.25f, 0.3f, 1.f), false);
  auto* porter = root.AddComponent<Teleporter>();
  GameObject* fx = Child(root, "Effects", Vector3(0.f, 0.55f, 0.f));
  Box(*fx, "Glow", Vector3::zero, Vector3(0.8f, 0.05f, 0.8f), Color(0.25f, 0.95f, 0.7f, 1.f));
  // The glow starts hidden, and the teleporter is given the object through its effects field.
  fx->SetActive(false);
  porter->effects = fx;
  AddTeleporterTransport(root);
}

// A small tower with a charge at its foot that goes off after a moment: a scene to look at a blast.
void BuildTestBlast() {
  auto* sun = GameObject::Create("Sun")->AddComponent<engine::Light>();
  sun->transform()->SetEulerAngles({50, -30, 0});
  sun->intensity = 1.1f;
  BuildConstructionSceneObjects();
  // One unit thick and centred at -0.5, so the grass surface is at y = 0, where the lowest blocks,
  // centred at 0.5, stand.
  Box(*GameObject::Create("Lawn"), "Grass", Vector3(0.f, -0.5f, 0.f), Vector3(40.f, 1.f, 40.f),
      Color(0.45f, 0.6f, 0.4f, 1.f));
  GameObject* eye = GameObject::Create("Camera");
  eye->SetTag("MainCamera");
  eye->transform()->SetPosition(Vector3(7.f, 4.f, -9.f));
  eye->transform()->LookAt(Vector3(0.f, 1.5f, 0.f));
  eye->AddComponent<engine::Camera>();
  Root* tower = Root::Create(Vector3(0.f, 0.5f, 0.f), engine::Quaternion::identity);
  // Gives null if the template cannot be made, has no MultiBlock or is refused by the tower, so
  // callers must check before using the part.
  auto place = [tower](const char* path, const Vector3& at) -> MultiBlock* {
    GameObject* go = engine::Instantiate(path, at, engine::Quaternion::identity);
    MultiBlock* part = go ? go->GetComponent<MultiBlock>() : nullptr;
    return part && part->SetRoot(tower, false) ? part : nullptr;
  };
  // Three columns by four rows, less the bottom middle cell: 11 blocks around a hole that the
  // charge fills at (0, 0.5, 0).
  for (int y = 0; y < 4; ++y)
    for (int x = -1; x <= 1; ++x)
      if (x != 0 || y != 0) place("blocks/block", Vector3(float(x), 0.5f + float(y), 0.f));
  MultiBlock* charge = place("blocks/tnt", Vector3(0.f, 0.5f, 0.f));
  if (!charge) return;
  // The callback runs 1.5 seconds later, when the part may be gone, so it holds a Ref and checks
  // it instead of keeping a bare pointer.
  engine::Ref<TNT> tnt(charge->GetComponent<TNT>());
  charge->Invoke(
      [tnt] {
        if (TNT* t = tnt.get()) t->SetOn(true);
      },
      1.5f);
}

}  // namespace

// The list is built once, so the reference stays valid. It names the teleporter even when another
// builder supplied that template; "test_blast" is a scene and is not in it.
const std::vector<std::string>& DestructiveTemplatePaths() {
  static const std::vector<std::string> paths{"blocks/tnt", "blocks/saw", "blocks/gravityswitch", kExplosionEffect,
                                              "blocks/teleporter"};
  return paths;
}

void AddTeleporterTransport(GameObject& teleporterRoot) {
  // A root that already has a transport is left alone, so calling this twice does not stack two
  // pads.
  if (teleporterRoot.GetComponentInChildren<TeleporterTransport>(true)) return;
  // The pad's volume sits on top of the part, where a player or a machine stands on it.
  GameObject* pad = Child(teleporterRoot, "Pad", Vector3(0.f, 1.f, 0.f));
  // Out of the aiming rays, so building on a pad aims at the pad's block, not at its volume.
  pad->SetLayer(engine::LayerMask::NameToLayer("Ignore Raycast"));
  auto* volume = pad->AddComponent<engine::BoxCollider>();
  // One unit high and centred at y = 1, the volume spans 0.5 to 1.5 and so begins on the cell's
  // top face. At 0.9 wide it stays 0.05 inside each edge, clear of the neighbouring cells.
  volume->SetSize(Vector3(0.9f, 1.f, 0.9f));
  // As a trigger it lets bodies pass in and reports them instead of pushing them out.
  volume->SetIsTrigger(true);
  pad->AddComponent<TeleporterTransport>();
}

// The check for a teleporter template sees only what is registered by now, so a dedicated one has
// to come first to be kept.
void RegisterDestructiveContent() {
  engine::TemplateRegistry::Register("blocks/tnt", BuildTNT);
  engine::TemplateRegistry::Register("blocks/saw", BuildSaw);
  engine::TemplateRegistry::Register("blocks/gravityswitch", BuildGravitySwitch);
  engine::TemplateRegistry::Register(kExplosionEffect, BuildExplosionEffect);
  engine::SceneRegistry::Register("test_blast", 130, BuildTestBlast);
  // The teleporter's own template, where there is one, gets the pad on top of what it builds.
  if (!engine::TemplateRegistry::Has("blocks/teleporter")) {
    engine::TemplateRegistry::Register("blocks/teleporter", BuildTeleporterFallback);
  }
}

}  // namespace game
