/*
 * Assembles the player as a tree of objects and components in code, in a networked and a
 * single-player form, and a small scene to walk it in. BuildPlayerObject hangs each part under the
 * root it is given and stores links to many of them in PlayerController, so a part has to exist
 * before the line that links it. Its flag decides who gets network views, pose sync and a score,
 * and whether the camera and listener start on. RegisterPlayerContent ties the networked form to a
 * template, while the walking scene calls the builder directly for the other.
 */
#include <memory>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Transform.h"
#include "engine/net/NetworkView.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/SceneRegistry.h"
#include "engine/scene/TemplateRegistry.h"
#include "game/content/BuildContent.h"
#include "game/content/GameContent.h"
#include "game/content/HandToolsContent.h"
#include "game/multiplayer/MultiplayerAnimator.h"
#include "game/multiplayer/MultiplayerNicknamePin.h"
#include "game/multiplayer/PlayersScore.h"
#include "game/multiplayer/Sync.h"
#include "game/player/HandsIK.h"
#include "game/player/PlayerAudio.h"
#include "game/player/PlayerBuilder.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerLayers.h"
#include "game/player/PlayerLook.h"
#include "game/player/PlayerWalkCycle.h"

namespace game {

using namespace engine;

namespace {

GameObject* Child(Transform* parent, const char* name, Vector3 at = Vector3::zero) {
  GameObject* go = GameObject::Create(name);
  go->transform()->SetParent(parent, false);
  go->transform()->SetLocalPosition(at);
  return go;
}

// Each call makes a new material, so recolouring one object leaves the others as they were.
std::shared_ptr<Material> Colored(Color c) {
  auto m = std::make_shared<Material>();
  m->SetColor(c);
  return m;
}

// The collider keeps size one because the object's scale stretches it together with the cube. The
// position is the centre: the ground at y -0.5 with height 1 has its top at y 0.
GameObject* Block(const char* name, Vector3 at, Vector3 size, Color color, Vector3 euler = Vector3::zero) {
  GameObject* go = CreatePrimitive("Cube", Colored(color));
  go->SetName(name);
  go->transform()->SetPosition(at);
  go->transform()->SetEulerAngles(euler);
  go->transform()->SetLocalScale(size);
  go->AddComponent<BoxCollider>()->SetSize(Vector3::one);
  return go;
}

void BuildTestWalk() {
  RenderSettings::fog = true;
  RenderSettings::fogColor = Color(0.72f, 0.8f, 0.88f, 1.f);
  RenderSettings::fogDensity = 0.01f;
  auto* sun = GameObject::Create("Sun")->AddComponent<Light>();
  sun->transform()->SetEulerAngles({50, -30, 0});
  sun->intensity = 1.1f;
  Block("Ground", {0, -0.5f, 0}, {60, 1, 60}, Color(0.45f, 0.6f, 0.4f));
  Block("Wall", {0, 1.5f, 12}, {10, 3, 0.5f}, Color(0.8f, 0.75f, 0.7f));
  Block("Slope", {6, 0.5f, 4}, {4, 0.3f, 6}, Color(0.9f, 0.7f, 0.3f), {-15, 0, 0});
  // Room for a crouched player, not for a standing one.
  Block("LowCeiling", {-6, 1.35f, 4}, {3, 0.4f, 3}, Color(0.5f, 0.5f, 0.8f));
  Block("Post", {-1.5f, 1, 6}, {0.6f, 2, 0.6f}, Color(0.9f, 0.3f, 0.25f));
  Block("Crate", {1.5f, 0.5f, 7}, {1, 1, 1}, Color(0.25f, 0.5f, 0.9f));
  GameObject* border = GameObject::Create("Border");
  border->SetTag("Border");
  border->transform()->SetPosition({20, 1, 0});
  auto* trigger = border->AddComponent<BoxCollider>();
  trigger->SetSize({2, 4, 40});
  // As a trigger it reports contact without stopping anyone. Centred at x 20 and 2 wide, it covers
  // x 19 to 21.
  trigger->SetIsTrigger(true);
  GameObject* spawn = GameObject::Create("SpawnPoint");
  spawn->SetTag("SpawnPoint");
  spawn->transform()->SetPosition({0, 1, 0});
  GameObject* player = GameObject::Create("Player");
  // The capsule built below reaches 0.9 under the root, so from y 1 the player starts 0.1 above
  // the ground and drops onto it.
  player->transform()->SetPosition({0, 1, 0});
  BuildPlayerObject(*player, false);
}

}  // namespace

void BuildPlayerObject(GameObject& root, bool networked) {
  Transform* r = root.transform();
  auto* rb = root.AddComponent<Rigidbody>();
  rb->SetMass(1.f);
  rb->SetAngularDrag(0.f);
  // A walking player never tips over.
  rb->SetInertiaTensor(Vector3::zero);
  if (networked) root.AddComponent<NetworkView>();
  auto* pc = root.AddComponent<PlayerController>();
  pc->maxSpeed = 7.f;
  pc->jumpForce = 5.f;
  pc->gravityMultipier = 1.f;
  // The mask is inverted: every layer counts as ground except the player's own, which would
  // otherwise let the player stand on itself.
  pc->groundLayer = ~PlayerLayers::OwnMask();

  GameObject* col = Child(r, "Collider");
  auto* capsule = col->AddComponent<CapsuleCollider>();
  capsule->SetRadius(0.3f);
  // Centred on the root, the capsule runs from y -0.9 to 0.9. The head sphere's top at 0.45 + 0.2
  // = 0.65 stays inside it, and the grounded check at -0.8 sits 0.1 above the lower end. Both are
  // children of the collider object, so they follow it when it is moved or scaled.
  capsule->SetHeight(1.8f);
  pc->collider = col->transform();
  GameObject* headCol = Child(col->transform(), "HeadCollider", {0, 0.45f, 0});
  auto* headSphere = headCol->AddComponent<SphereCollider>();
  headSphere->SetRadius(0.2f);
  pc->headCollider = headSphere;
  pc->groundedCheck = Child(col->transform(), "GroundedCheck", {0, -0.8f, 0})->transform();

  GameObject* body = Child(r, "Body");
  pc->body = body->transform();
  // The model's origin is at the feet, level with the capsule's lower end. The avatar is raised by
  // the same 0.9 to be centred on the body again.
  GameObject* model = Child(body->transform(), "Model", {0, -0.9f, 0});
  auto* animator = model->AddComponent<Animator>();
  // The rig has to be built before the head bone is looked up further down.
  animator->BuildHumanoidRig();
  auto* hands = model->AddComponent<HandsIK>();
  hands->value = 1.f;
  hands->lerp = 20.f;
  hands->avoidWall = true;
  hands->avoidDistance = 0.6f;
  hands->avoidSpeed = 90.f;
  pc->handsIK = hands;
  GameObject* avatar = CreatePrimitive("Capsule", Colored(Color(0.95f, 0.6f, 0.2f)));
  avatar->SetName("Avatar");
  avatar->transform()->SetParent(model->transform(), false);
  avatar->transform()->SetLocalPosition({0, 0.9f, 0});
  avatar->transform()->SetLocalScale({0.6f, 0.9f, 0.6f});
  pc->model = avatar->GetComponent<MeshRenderer>();
  pc->headHelper = animator->GetBoneTransform(HumanBodyBones::Head);
  // The free hands hang on the body and turn only with it. The hand targets further down hang on
  // the camera, so they also follow the view up and down.
  pc->freeRightHand = Child(body->transform(), "FreeRightHand", {0.25f, -0.1f, 0.25f})->transform();
  pc->freeLeftHand = Child(body->transform(), "FreeLeftHand", {-0.25f, -0.1f, 0.25f})->transform();

  // At 0.7 above the root and with the feet at -0.9, the eyes are 1.6 above the ground.
  GameObject* head = Child(body->transform(), "Head", {0, 0.7f, 0});
  pc->head = head->transform();
  // Just in front of the avatar's face, so the own body stays out of the view.
  GameObject* camGo = Child(head->transform(), "FPCamera", {0, 0, 0.33f});
  auto* cam = camGo->AddComponent<Camera>();
  cam->nearClipPlane = 0.05f;
  cam->clearFlags = CameraClearFlags::SolidColor;
  cam->backgroundColor = Color(0.72f, 0.8f, 0.88f, 1.f);
  // In a room only the local player's look turns its camera and listener on; the single player's
  // camera is the scene's main camera from the start.
  cam->SetEnabled(!networked);
  camGo->AddComponent<AudioListener>()->SetEnabled(!networked);
  if (!networked) camGo->SetTag("MainCamera");
  pc->camera = cam;
  pc->hat = Child(head->transform(), "HatAnchor", {0, 0.18f, 0})->transform();
  // A child of the camera, so held tools stay in place in the view.
  GameObject* tools = Child(camGo->transform(), "Tools");
  pc->tools = tools->transform();
  HandToolsContent::BuildToolModels(*tools->transform());
  pc->rightHand = Child(camGo->transform(), "RightHandTarget", {0.25f, -0.25f, 0.4f})->transform();
  pc->leftHand = Child(camGo->transform(), "LeftHandTarget", {-0.25f, -0.25f, 0.4f})->transform();
  pc->blocksHand = Child(camGo->transform(), "BlocksHand", {0.3f, -0.3f, 0.6f})->transform();

  GameObject* ui = Child(r, "UICamera");
  auto* uiCam = ui->AddComponent<Camera>();
  // Clearing only depth keeps the picture already drawn, and the higher depth value makes this
  // camera draw after the main one, so its single layer lands on top. It starts switched off in
  // both forms.
  uiCam->clearFlags = CameraClearFlags::Depth;
  uiCam->depth = 1.f;
  uiCam->cullingMask = LayerMask(1 << 5);
  uiCam->SetEnabled(false);
  pc->uiCamera = uiCam;
  auto* shot = Child(camGo->transform(), "ScreenshotCamera")->AddComponent<Camera>();
  shot->SetEnabled(false);
  pc->screenshootCamera = shot;

  BuildContent::SetupBuildController(*Child(r, "BuildController"));
  GameObject* lookGo = Child(r, "PlayerLook");
  auto* look = lookGo->AddComponent<PlayerLook>();
  look->camera = camGo->transform();
  look->body = body->transform();
  look->tools = tools->transform();

  GameObject* audioGo = Child(r, "PlayerAudio");
  auto* source = audioGo->AddComponent<AudioSource>();
  source->playOnAwake = false;
  source->spatialBlend = 1.f;
  if (networked) audioGo->AddComponent<NetworkView>();
  auto* audio = audioGo->AddComponent<PlayerAudio>();
  audio->sounds = {AudioClip::Noise("step0", 0.08f, 1), AudioClip::Noise("step1", 0.08f, 2),
                   AudioClip::Noise("step2", 0.08f, 3), AudioClip::Tone("use", 660.f, 0.1f)};
  // The handler keeps a Ref and tests it at each event instead of trusting the raw pointer, so a
  // footstep that arrives after the audio is gone does nothing. Events with other names are
  // ignored.
  Ref<PlayerAudio> audioRef(audio);
  animator->animationEvent.Subscribe(audio, [audioRef](const std::string& name) {
    if (name == "Footstep" && audioRef) audioRef->Footstep();
  });

  GameObject* animGo = Child(r, "MultiplayerAnimator");
  // The animator wrapper and the audio above each get a view on their own object, apart from the
  // one on the root.
  if (networked) animGo->AddComponent<NetworkView>();
  auto* wrapper = animGo->AddComponent<MultiplayerAnimator>();
  wrapper->syncPerSec = 10.f;
  // The wrapper sits on a sibling of the model, so it has to be handed the animator explicitly.
  wrapper->SetAnimator(animator);
  model->AddComponent<PlayerWalkCycle>();

  // Last child: the owner drops its own tag, and the children streamed before it keep their order.
  GameObject* label = Child(r, "NameLabel", {0, 1.2f, 0});
  auto* text = label->AddComponent<TextMesh>();
  text->characterSize = 0.2f;
  pc->nicknameText = text;
  label->AddComponent<MultiplayerNicknamePin>();

  if (networked) {
    // The pose and the body's turn (a direct child) travel; the copy eases toward them.
    auto* sync = root.AddComponent<Sync>();
    sync->syncChilds = true;
    sync->lerp = 15.f;
    sync->distanceToTeleport = 10.f;
    // The snowball battle's score; it stays at 0 elsewhere.
    root.AddComponent<PlayersScore>();
  }
}

// The layer calls come first and their results are dropped: they are made for their effect, before
// any player can be built. Whatever is made from the template is networked; a single player has to
// come from BuildPlayerObject with false.
void RegisterPlayerContent() {
  PlayerLayers::Player();
  PlayerLayers::Safe();
  PlayerLayers::Customisation();
  PlayerLayers::HiddenForMaster();
  TemplateRegistry::Register("PlayerController", [](GameObject& root) { BuildPlayerObject(root, true); });
  SceneRegistry::Register("test_walk", 100, BuildTestWalk);
}

}  // namespace game
