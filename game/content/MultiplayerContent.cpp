/*
 * Builds the networked player, the block models shown in a hand and a two-player test scene in
 * code, out of primitives and components. RegisterMultiplayerContent puts the builder functions
 * under template and scene names, so a later lookup by name creates the objects. Each template
 * builder fills in a root it is given, hangs child objects under it and hands their transforms to
 * the controller's fields. BuildMultiplayerConnector stands apart: it creates its own object and
 * ties it to a scene view id.
 */
#include "game/content/MultiplayerContent.h"

#include <memory>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Transform.h"
#include "engine/net/NetworkView.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/SceneRegistry.h"
#include "engine/scene/SceneViews.h"
#include "engine/scene/TemplateRegistry.h"
#include "game/multiplayer/MultiplayerAnimator.h"
#include "game/multiplayer/MultiplayerConnector.h"
#include "game/multiplayer/MultiplayerControlsManager.h"
#include "game/multiplayer/MultiplayerNicknamePin.h"
#include "game/multiplayer/MultiplayerPlayerController.h"
#include "game/multiplayer/MultiplayerToolsHelper.h"
#include "game/multiplayer/RoomPreview.h"
#include "game/multiplayer/Sync.h"
#include "game/player/PlayerLayers.h"

namespace game {

using namespace engine;

namespace {

// The wire relay's scene view id in every game scene.
constexpr int kConnectorViewId = 1;

// The parent is set first, so the offset is measured in the parent's space and follows it
// afterwards.
GameObject* Child(Transform* parent, const char* name, Vector3 at = Vector3::zero) {
  GameObject* go = GameObject::Create(name);
  go->transform()->SetParent(parent, false);
  go->transform()->SetLocalPosition(at);
  return go;
}

// Each call makes a new material, so recolouring one shape later leaves the others alone.
std::shared_ptr<Material> Colored(Color c) {
  auto m = std::make_shared<Material>();
  m->SetColor(c);
  return m;
}

// The scale goes on the shape itself, so whatever is parented under it later is scaled too.
GameObject* Shape(const char* shape, const char* name, Transform* parent, Vector3 at, Vector3 size, Color c) {
  GameObject* go = CreatePrimitive(shape, Colored(c));
  go->SetName(name);
  go->transform()->SetParent(parent, false);
  go->transform()->SetLocalPosition(at);
  go->transform()->SetLocalScale(size);
  return go;
}

// With no steady rate, no loop and no play on awake, the system stays idle until something plays
// it, then emits one burst of 20. At 2 to 4 units a second for 0.6 s, speed alone carries a
// particle 1.2 to 2.4 units.
ParticleSystem* Particles(Transform* parent, const char* name, Color c) {
  GameObject* go = Child(parent, name);
  auto* ps = go->AddComponent<ParticleSystem>();
  ps->main.playOnAwake = false;
  ps->main.loop = false;
  ps->main.startLifetime = 0.6f;
  ps->main.startSpeed = MinMax(2.f, 4.f);
  ps->main.startSize = 0.08f;
  ps->main.startColor = c;
  ps->emission.rateOverTime = 0.f;
  ps->emission.bursts = {{0.f, 20}};
  return ps;
}

// A capsule 3 m tall: the body hangs from its foot, the held items in front of the chest.
void BuildMultiplayerPlayer(GameObject& root) {
  Transform* r = root.transform();
  root.SetTag("Player");
  root.AddComponent<NetworkView>();
  auto* capsule = root.AddComponent<CharacterController>();
  capsule->SetHeight(3.f);
  capsule->SetRadius(0.5f);
  auto* pc = root.AddComponent<MultiplayerPlayerController>();
  pc->gravity = -20.f;
  pc->jumpForce = 2.5f;
  // Repeats the height given to the capsule above; a new height has to be entered in both places
  // to keep them equal.
  pc->nativeCapsuleHeight = 3.f;
  auto* mirror = root.AddComponent<MultiplayerAnimator>();
  mirror->syncPerSec = 10.f;
  auto* sync = root.AddComponent<Sync>();
  sync->lerp = 15.f;
  sync->distanceToTeleport = 10.f;
  auto* helper = root.AddComponent<MultiplayerToolsHelper>();

  // The capsule reaches 1.5 below the root, so the body's origin lies 0.074 under its bottom.
  // Heights of the body's children count from there: the head at 2.7 ends up 1.126 above the root.
  GameObject* body = Child(r, "Body", {0.f, -1.574f, 0.f});
  pc->body = body->transform();
  GameObject* model = Child(body->transform(), "Model");
  auto* animator = model->AddComponent<Animator>();
  animator->BuildHumanoidRig();
  mirror->SetAnimator(animator);
  Shape("Capsule", "Avatar", model->transform(), {0.f, 1.5f, 0.f}, {0.9f, 1.45f, 0.9f}, Color(0.25f, 0.55f, 0.95f));
  GameObject* head = Child(body->transform(), "Head", {0.f, 2.7f, 0.f});
  pc->head = head->transform();
  // A sibling of the head at the same spot, not its child, so turning the head does not turn this
  // one.
  pc->headHelper = Child(body->transform(), "HeadHelper", {0.f, 2.7f, 0.f})->transform();
  Shape("Sphere", "Face", head->transform(), Vector3::zero, {0.6f, 0.6f, 0.6f}, Color(0.95f, 0.8f, 0.65f));

  // The first five children of the hand's parent are the tool models, then the hand itself.
  GameObject* tools = Child(r, "Tools", {0.45f, 0.1f, 0.55f});
  // The loop below indexes this array up to kHeldSlots - 1, so raising that constant calls for
  // another colour here.
  const Color toolColors[] = {Color(0.8f, 0.2f, 0.2f), Color(0.3f, 0.8f, 0.3f), Color(0.9f, 0.8f, 0.2f),
                              Color(0.6f, 0.3f, 0.8f), Color(0.2f, 0.8f, 0.8f)};
  for (int i = 0; i < MultiplayerPlayerController::kHeldSlots; ++i) {
    GameObject* tool = Shape("Cube", ("Tool" + std::to_string(i)).c_str(), tools->transform(), Vector3::zero,
                             {0.15f, 0.15f, 0.7f}, toolColors[i]);
    // Every tool starts hidden, so a new player holds nothing until a slot is switched on.
    tool->SetActive(false);
  }
  // Children 0 and 1 are the tools of slots 0 and 1, because the loop added them in slot order.
  // The particles hide with their tool and inherit its stretched scale.
  helper->gravityGunParticles = Particles(tools->transform()->GetChild(0), "GravityParticles", Color::cyan);
  helper->flowersGunParticles = Particles(tools->transform()->GetChild(1), "FlowerParticles", Color::magenta);
  // A view of its own, so the held model is parented under it for everyone.
  GameObject* hand = Child(tools->transform(), "BlocksHand", {0.f, 0.f, 0.2f});
  hand->AddComponent<NetworkView>()->synchronization = ViewSynchronization::Off;
  pc->blocksHand = hand->transform();
  pc->shotPoint = Child(tools->transform(), "ShotPoint", {0.f, 0.f, 0.5f})->transform();
  // 0.1 above the capsule's bottom at -1.5, so the point lies just inside the foot.
  pc->groundedCheck = Child(r, "GroundedCheck", {0.f, -1.4f, 0.f})->transform();

  GameObject* audio = Child(r, "Audio");
  audio->AddComponent<AudioSource>()->playOnAwake = false;
  pc->audioSource = audio->GetComponent<AudioSource>();

  // The capsule's top is 1.5 above the root, which leaves the label 0.4 over it.
  GameObject* label = Child(r, "Nickname", {0.f, 1.9f, 0.f});
  auto* text = label->AddComponent<TextMesh>();
  text->characterSize = 0.25f;
  pc->nicknameText = text;
  label->AddComponent<MultiplayerNicknamePin>();
}

// A block item as it sits in the hand: a small cube that other players see too.
void BuildHeldBlock(GameObject& root, Color c) {
  // The view is on the root and the 0.3 scale on the child cube, so the root keeps its own scale
  // when it is put under a hand.
  root.AddComponent<NetworkView>();
  GameObject* cube = Shape("Cube", "Model", root.transform(), Vector3::zero, {0.3f, 0.3f, 0.3f}, c);
  (void)cube;
}

// Two players in one room inside the program, seen through the second player's eyes.
void BuildTestMultiplayer() {
  RenderSettings::fog = true;
  // The same colour as the camera's background below, so distant ground fades into it without a
  // visible edge; change both together.
  RenderSettings::fogColor = Color(0.72f, 0.8f, 0.88f, 1.f);
  RenderSettings::fogDensity = 0.01f;
  auto* sun = GameObject::Create("Sun")->AddComponent<Light>();
  sun->transform()->SetEulerAngles({50, -30, 0});
  sun->intensity = 1.1f;
  GameObject* ground = CreatePrimitive("Cube", Colored(Color(0.45f, 0.6f, 0.4f)));
  ground->SetName("Ground");
  // The cube is 1 thick, so lowering it by half puts its upper face at y = 0.
  ground->transform()->SetPosition({0, -0.5f, 0});
  ground->transform()->SetLocalScale({60, 1, 60});
  // The size is in local units: the transform's scale stretches this unit box to 60 x 1 x 60.
  ground->AddComponent<BoxCollider>()->SetSize(Vector3::one);
  engine::Instantiate("items/ProductsManager", Vector3::zero, Quaternion::identity);
  GameObject::Create("MultiplayerControlsManager")->AddComponent<MultiplayerControlsManager>();

  GameObject* eye = GameObject::Create("BobsCamera");
  eye->SetTag("MainCamera");
  eye->transform()->SetPosition({3.5f, 3.2f, -3.5f});
  eye->transform()->LookAt(Vector3(-2.f, 2.f, 4.f));
  auto* cam = eye->AddComponent<Camera>();
  cam->clearFlags = CameraClearFlags::SolidColor;
  cam->backgroundColor = Color(0.72f, 0.8f, 0.88f, 1.f);
  // Bob's eyes: Ann's own objects are hers; he sees his copies of them.
  cam->cullingMask = LayerMask(~(1 << PlayerLayers::HiddenForMaster()));
  BuildMultiplayerConnector(kConnectorViewId);
  auto* preview = GameObject::Create("RoomPreview")->AddComponent<RoomPreview>();
  // Assigned after the component is added, so nothing that runs during AddComponent can count on
  // the camera.
  preview->camera = cam;
}

}  // namespace

// The view is registered under its id before the connector is added, so the connector finds it in
// place from the start. The id has to agree between peers, since it is what identifies this view
// to them.
GameObject* BuildMultiplayerConnector(int sceneViewId) {
  GameObject* go = GameObject::Create("MultiplayerConnector");
  auto* view = go->AddComponent<NetworkView>();
  view->synchronization = ViewSynchronization::Off;
  SceneViews::Register(sceneViewId, view);
  go->AddComponent<MultiplayerConnector>();
  return go;
}

void RegisterMultiplayerContent() {
  SceneRegistry::Register("test_multiplayer", 101, BuildTestMultiplayer);
  TemplateRegistry::Register("multiplayer/player", BuildMultiplayerPlayer);
  const struct {
    const char* id;
    Color color;
  } held[] = {{"block", Color(0.85f, 0.85f, 0.85f)},         {"block.yellow", Color(0.95f, 0.85f, 0.2f)},
              {"block.rainbow", Color(0.9f, 0.4f, 0.7f)},    {"cornerblock", Color(0.7f, 0.7f, 0.75f)},
              {"realcornerblock", Color(0.7f, 0.7f, 0.75f)}, {"tube", Color(0.6f, 0.65f, 0.7f)}};
  for (const auto& h : held) {
    // The builder runs after this function has returned and the table is gone, so the lambda keeps
    // its own copy of the colour.
    const Color c = h.color;
    TemplateRegistry::Register(std::string("inhands/") + h.id, [c](GameObject& root) { BuildHeldBlock(root, c); });
  }
}

}  // namespace game
