/*
 * Drives the local player: input, walking, running, jumping, crouching and the start-up of its
 * camera, sound and building parts. Start splits the copies: the local one goes through OnStart,
 * while a remote one is disabled and only follows its owner. Per-frame code handles input, state
 * changes and animation; forces are applied in the physics step. Requests and states are kept
 * apart, so a key press sets jumpRequested or crouchRequested and a later update acts on it when
 * the ground or headroom allows.
 */
#include "game/player/PlayerController.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/net/NetworkClient.h"
#include "engine/net/NetworkView.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Platform.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextMesh.h"
#include "game/construction/BuildController.h"
#include "game/multiplayer/MultiplayerAnimator.h"
#include "game/persistence/LevelSaveService.h"
#include "game/player/CameraController.h"
#include "game/player/PlayerAudio.h"
#include "game/player/PlayerLayers.h"
#include "game/player/PlayerLinks.h"
#include "game/player/PlayerLook.h"
#include "game/player/RyCameraController.h"
#include "game/shell/WindowsManager.h"
#include "game/world/AtmosphereController.h"
#include "game/world/CamerasCollector.h"
#include "game/world/MapsManager.h"

namespace game {

using namespace engine;

Ref<PlayerController> PlayerController::Instance;

bool PlayerController::isntMobile() {
  if (Platform::isMobile()) return false;
  // Without an Instance the answer is false even on a desktop, which is why OnStart sets Instance
  // before it asks.
  return Instance && !Instance->forceMobileInput;
}

PlayerLook* PlayerController::playerLook() {
  // The search includes inactive children. A hit is cached, while a miss is searched for again on
  // the next call.
  if (!look_) look_ = GetComponentInChildren<PlayerLook>(true);
  return look_.get();
}

MultiplayerAnimator* PlayerController::multiplayerAnimator() {
  if (!animator_) animator_ = GetComponentInChildren<MultiplayerAnimator>(true);
  return animator_.get();
}

NetworkView* PlayerController::networkView() {
  if (!view_) view_ = GetComponent<NetworkView>();
  return view_.get();
}

Rigidbody* PlayerController::rigidbody() {
  if (!rigidbody_) rigidbody_ = GetComponent<Rigidbody>();
  return rigidbody_.get();
}

bool PlayerController::IsRemoteCopy() {
  NetworkView* v = networkView();
  // A player without a network view is never remote, so offline play follows the local path.
  return v && !v->IsMine();
}

void PlayerController::Log(const std::string& message) const {
  if (debug) Debug::Log("[" + gameObject()->name() + "]: " + message);
}

bool PlayerController::isGrounded() const {
  if (!groundedCheck) return false;
  const Vector3 o = groundedCheck->position();
  // One hit among the four rays is enough, so a player standing partly over an edge still counts
  // as grounded.
  const Vector3 offsets[] = {{0.3f, 0, 0}, {-0.3f, 0, 0}, {0, 0, 0.3f}, {0, 0, -0.3f}};
  bool hit = false;
  for (const Vector3& d : offsets)  // every ray is cast, as the probe always did
    hit = Physics::Raycast(o + d, Vector3::down, 0.5f, groundLayer, QueryTriggerInteraction::Ignore) || hit;
  return hit;
}

bool PlayerController::canStand() const {
  RaycastHit hit;
  // The sphere travels 0.5 upwards with a radius of 0.3, so anything solid up to 0.8 above the
  // origin keeps the player crouched.
  return !Physics::SphereCast(transform()->position(), 0.3f, Vector3::up, hit, 0.5f, Physics::DefaultRaycastLayers,
                              QueryTriggerInteraction::Ignore);
}

void PlayerController::Start() { StartRoutine(StartUp()); }

Routine PlayerController::StartUp() {
  // Every copy's head camera is fitted to the fog, so remote players' views match the local one.
  if (CamerasCollector* collector = CamerasCollector::Instance.get()) collector->Add(camera.get());
  // A remote copy leaves before OnStart, so Instance, the main camera tag and the HUD binding stay
  // with the local player.
  if (IsRemoteCopy()) {
    StartRoutine(FollowOwner());
    SetEnabled(false);
    co_return;
  }
  if (PlayerLinks::hudSetCamera) PlayerLinks::hudSetCamera(uiCamera.get());
  if (AtmosphereController* atmosphere = AtmosphereController::Instance.get()) atmosphere->ApplyFog();
  OnStart();
  // The spawn point below is for offline play only, and a requested level load also skips it.
  if (networkView()) co_return;
  co_await EndOfFrame();
  if (LevelSaveService::Instance().loadRequested) co_return;
  if (Transform* sp = FindSpawnPoint(); sp && sp->gameObject()->activeInHierarchy()) {
    transform()->SetPosition(sp->position());
    // The body is moved along with the transform so that both hold the same position.
    if (auto* rb = rigidbody()) rb->SetPosition(sp->position());
  }
}

// Another player's copy: its pose comes from the replicated transform, its collider height from
// the owner's crouch; physics never moves it.
Routine PlayerController::FollowOwner() {
  for (;;) {
    FollowHeight(Time::deltaTime());
    // Checked every frame, so a body switched back to dynamic is corrected on the next one.
    if (Rigidbody* rb = rigidbody(); rb && !rb->isKinematic()) rb->SetIsKinematic(true);
    co_await NextFrame();
  }
}

void PlayerController::OnStart() {
  // The body is held kinematic on the Safe layer until OnUpdate releases it and restores the
  // Player layer.
  if (auto* rb = rigidbody()) rb->SetIsKinematic(true);
  if (collider) SetLayerRecursively(collider->gameObject(), PlayerLayers::Safe());
  if (model) model->SetEnabled(PlayerPrefs::GetInt("playersmodel", 1) == 1);
  Instance = this;
  if (auto* cam = GetComponentInChildren<Camera>(true)) cam->gameObject()->SetTag("MainCamera");
  // Running derives its speed from this saved value, so repeated StartRun calls don't add up.
  baseSpeed = maxSpeed;
  if (isntMobile()) {
    if (WindowsManager::Instance)
      WindowsManager::Instance->UpdateMouse();
    else
      Cursor::SetLockState(CursorLockMode::Locked);
  }
  playerAudio = GetComponentInChildren<PlayerAudio>(true);
  if (playerAudio) playerAudio->playerController = this;
  if (NetworkView* v = networkView()) {
    SetUserID();
    // Buffered, so players who join later also get the name.
    v->RPC("SetNickname", RpcTarget::AllBuffered, v->client() ? v->client()->NickName() : std::string());
  }
  if (nicknameText) Object::Destroy(nicknameText->gameObject());
  buildController = GetComponentInChildren<BuildController>(true);
  if (buildController) buildController->Attach(*this);
  if (auto* src = GetComponentInChildren<AudioSource>(true)) src->spatialBlend = 0.f;
  if (PlayerLinks::hudBind) PlayerLinks::hudBind(*this);
  // The flag keeps a repeated OnStart from subscribing a second time.
  if (!hatSubscribed) {
    skinSub_ = PlayerLinks::skinChanged().Subscribe(this, [this] { SetHat(); });
    hatSubscribed = true;
    SetHat();
  }
}

namespace {
// The rig's view while seated: its first-person camera when it shows one, else the follow camera.
Transform* VehicleView() {
  RyCameraController* rig = RyCameraController::Instance.get();
  if (!rig) return nullptr;
  if (rig->index != 0) return rig->FPCamera.get();
  return rig->cameraController ? rig->cameraController->transform() : nullptr;
}
}  // namespace

void PlayerController::OnUpdate() {
  const float dt = Time::deltaTime();
  GetInput();
  MouseStep();
  lifeTime += dt;
  // Offline the player is released on the first update; a networked one waits until a full second
  // has been counted.
  if (!init && (lifeTime >= 1.f || !networkView())) {
    if (auto* rb = rigidbody()) rb->SetIsKinematic(false);
    init = true;
    if (collider) SetLayerRecursively(collider->gameObject(), PlayerLayers::Player());
  }
  if (ControlsKit::Current().GetButtonUp("Action") && buildController) buildController->Place();
  // While seated, the camera turns a share of 10 * dt towards the vehicle's view each frame, about
  // a sixth of the way at 60 frames per second.
  if (seat && camera)
    if (Transform* view = VehicleView())
      camera->transform()->SetRotation(Quaternion::Lerp(camera->transform()->rotation(), view->rotation(), 10.f * dt));
  const bool g = isGrounded();
  // Acting only on a change makes the landing and take-off sounds play once and sends OnGround
  // once.
  if (g != wasGrounded) {
    if (auto* a = multiplayerAnimator()) a->SetBool("OnGround", g);
    wasGrounded = g;
    if (g)
      OnLanded();
    else
      OnJump();
  }
  if (transform()->position().y < -35.f) Respawn();
  JumpAndGravity();
  ApplySitting();
  if (auto* rb = rigidbody()) {
    const Vector3 v = rb->velocity();
    // Vertical motion is left out, so a fall straight down counts as standing still. PlayerAudio
    // blocks footsteps while this is below 1.
    speed = Vector2(v.x, v.z).magnitude();
  }
  if (auto* a = multiplayerAnimator()) {
    const float top = maxSpeed != 0.f ? maxSpeed : 1.f;
    // Example: speed 4 with top 4 and full right input aims at 1.2, and the parameter eases
    // towards it instead of jumping.
    a->SetFloat("Strafe", Mathf::Lerp(a->GetFloat("Strafe"), speed * 1.2f / top * moveDirection.x, 5.f * dt));
    a->SetFloat("Forward", Mathf::Lerp(a->GetFloat("Forward"), moveBlend * moveDirection.y, 5.f * dt));
  }
}

void PlayerController::OnLanded() {
  if (playerAudio) playerAudio->Play(0);
  isJumping = false;
}

void PlayerController::OnJump() {
  if (playerAudio) playerAudio->Play(2);
  // Set on every loss of ground, including a step off a ledge, so it means airborne rather than
  // that the jump key was used.
  isJumping = true;
}

void PlayerController::OnLateUpdate() {
  if (!head || !headHelper) return;
  Transform* parent = head->parent();
  const Vector3 p = headHelper->position();
  // The helper's position is in world space while the setter takes a local one, hence the
  // conversion through the parent.
  head->SetLocalPosition(parent ? parent->InverseTransformPoint(p) : p);
}

void PlayerController::OnFixedUpdate() {
  Rigidbody* rb = rigidbody();
  if (!rb) return;
  rb->SetDrag(isGrounded() ? 2.f : 1.f);
  GravityStep();
  if (isRunning)
    MoveForward();
  else
    WalkStep();
}

// The extra pull while airborne is added per physics step, so a fall does not depend on the
// frame rate.
void PlayerController::GravityStep() {
  Rigidbody* rb = rigidbody();
  // Forces don't move a kinematic body, and a player attached to a parent gets no extra pull.
  if (!rb || rb->isKinematic() || transform()->parent() || isGrounded()) return;
  rb->AddForce(Physics::gravity() * gravityMultipier, ForceMode::Acceleration);
}

void PlayerController::WalkStep() {
  const float step = Time::fixedDeltaTime();
  if (step <= 0.f || !body) return;
  Rigidbody* rb = rigidbody();
  const float f = maxSpeed / 20.f;
  Vector2 input;
  // Holding F leaves the input at zero, so no walking force is applied.
  if (!Input::GetKey(KeyCode::F)) {
    const ControlsKit& kit = ControlsKit::Current();
    input = Vector2(kit.GetAxis("Horizontal"), kit.GetAxis("Vertical"));
    // Normalizing stops diagonals from being faster, and it also gives a half-tilted stick full
    // force.
    if (input.sqrMagnitude() > 0.f) input = input.normalized();
  }
  // Keeps the last real direction, so that after release the Forward animation fades out with its
  // former sign.
  if (input.sqrMagnitude() > 0.f) lastInput = input;
  if (input.magnitude() > 0.5f) PlayerLinks::TutorialAction("Move");
  moveDirection = Vector2(input.x, Mathf::Sign(lastInput.y));
  // Dividing by the step gives each physics step the same push: maxSpeed 5 yields 0.25 per step,
  // which is a force of 12.5 at a step of 0.02.
  Vector3 force = (body->right() * input.x + body->forward() * input.y) * (f / step);
  if (isJumping || crouchRequested) force *= 0.5f;
  if (rb) rb->AddForce(force, ForceMode::Force);
  const Vector3 v = rb ? rb->velocity() : Vector3::zero;
  // With input, moving at exactly maxSpeed gives 0.5; once input stops, the blend fades rather
  // than following the body's remaining slide.
  if (input.sqrMagnitude() == 0.f)
    moveBlend = Mathf::Lerp(moveBlend, 0.f, 5.f * step);
  else
    moveBlend = Vector2(v.x, v.z).magnitude() / (maxSpeed * 2.f);
}

void PlayerController::MoveForward() {
  const float step = Time::fixedDeltaTime();
  if (step <= 0.f || !body) return;
  // Running ignores the stick and goes straight ahead. Storing forward here also leaves WalkStep a
  // forward direction when the run ends.
  lastInput = Vector2(0, 1);
  moveDirection = Vector2(0, 1);
  Rigidbody* rb = rigidbody();
  if (!rb) return;
  rb->AddForce(body->forward() * (maxSpeed / 20.f) / step, ForceMode::Force);
  const Vector3 v = rb->velocity();
  // The smaller divisor lifts the blend above walking: at maxSpeed it is 1.25, against 0.5 in
  // WalkStep.
  moveBlend = Vector2(v.x, v.z).magnitude() / (maxSpeed * 0.8f);
}

void PlayerController::StartRun() {
  isRunning = true;
  maxSpeed = baseSpeed * 1.5f;
}

void PlayerController::StopRun() {
  isRunning = false;
  maxSpeed = baseSpeed;
}

void PlayerController::Jump() {
  // While crouched, the jump key changes the crouch request instead of jumping; ApplySitting then
  // stands the player up once there is room.
  if (isCrouched) {
    crouchRequested = !crouchRequested;
    return;
  }
  // Stopping the old timer gives a new press its full window, which the old one would otherwise
  // cut short.
  if (jumpRoutine) StopRoutine(jumpRoutine);
  jumpRoutine = StartRoutine(UpdateJump());
}

Routine PlayerController::UpdateJump() {
  jumpRequested = true;
  // The request stays open for 0.1 seconds, so a press just before landing still produces a jump.
  co_await Seconds(0.1);
  jumpRequested = false;
}

void PlayerController::JumpAndGravity() {
  MultiplayerAnimator* a = multiplayerAnimator();
  // From the 5 set at take-off, the value falls by 20 per second and reaches -9 after about 0.7
  // seconds, where it stops.
  if (a && a->GetFloat("Jump") > -9.f) a->SetFloat("Jump", a->GetFloat("Jump") - 20.f * Time::deltaTime());
  if (jumpRequested && isGrounded()) {
    if (a) a->SetFloat("Jump", 5.f);
    jumpRequested = false;
    if (Rigidbody* rb = rigidbody()) {
      Vector3 v = rb->velocity();
      // Clearing the vertical speed first makes each jump equally strong, whether the body was
      // sinking or rising.
      v.y = 0.f;
      rb->SetVelocity(v);
      rb->AddForce(transform()->up() * jumpForce, ForceMode::Impulse);
    }
    PlayerLinks::TutorialAction("Jump");
    if (jumpRoutine) StopRoutine(jumpRoutine);
  }
}

void PlayerController::ApplySitting() {
  // Compares the wish with the state every frame. A crouch asked for in the air waits for the
  // ground, and standing up under a low ceiling waits until canStand allows it.
  if (crouchRequested) {
    if (!isCrouched && isGrounded()) {
      if (crouchRoutine) StopRoutine(crouchRoutine);
      crouchRoutine = StartRoutine(CrouchRoutine());
    }
  } else if (isCrouched && canStand()) {
    if (crouchRoutine) StopRoutine(crouchRoutine);
    crouchRoutine = StartRoutine(StandRoutine());
  }
}

Routine PlayerController::CrouchRoutine() {
  PlayerLinks::TutorialAction("SitDown");
  // Changed before the first wait, because ApplySitting would otherwise restart this routine on
  // every frame.
  isCrouched = true;
  if (auto* a = multiplayerAnimator()) a->SetBool("Crouch", true);
  if (NetworkView* v = networkView()) v->RPC("SetHeight", RpcTarget::All, 0.5f);
  while (collider && collider->localScale().y > 0.5f) {
    Vector3 s = collider->localScale();
    // The target of 0.4 lies beyond the 0.5 limit: easing towards 0.5 itself would only creep
    // closer, and the loop would drag on.
    s.y = Mathf::Lerp(s.y, 0.4f, 10.f * Time::deltaTime());
    collider->SetLocalScale(s);
    if (s.y <= 0.5f) break;
    co_await NextFrame();
  }
}

Routine PlayerController::StandRoutine() {
  PlayerLinks::TutorialAction("StandUp");
  isCrouched = false;
  if (auto* a = multiplayerAnimator()) a->SetBool("Crouch", false);
  if (NetworkView* v = networkView()) v->RPC("SetHeight", RpcTarget::All, 1.0f);
  while (collider && collider->localScale().y < 1.f) {
    Vector3 s = collider->localScale();
    // Aims past 1 for the same reason as in CrouchRoutine, so the final scale may end slightly
    // above 1.
    s.y = Mathf::Lerp(s.y, 1.1f, 10.f * Time::deltaTime());
    collider->SetLocalScale(s);
    if (s.y >= 1.f) break;
    co_await NextFrame();
  }
}

void PlayerController::OnTriggerEnter(Collider& other) {
  // Remote copies and a disabled controller don't respond to the border.
  if (IsRemoteCopy() || !enabled()) return;
  // Body and head collider enter together: one respawn.
  if (!other.CompareTag("Border") || Time::frameCount() == borderFrame_) return;
  borderFrame_ = Time::frameCount();
  Respawn();
}

void PlayerController::OnDestroy() {
  // An unload takes the player with its scene; only a death in the world sends the game to the title.
  if (Engine::HasCurrent() && Engine::Current().sceneUnloading) return;
  // Reads the cached reference instead of searching the children during destruction; with no look
  // cached, or a disabled one, the game stays where it is.
  if (look_ && look_->enabled())
    if (MapsManager* maps = MapsManager::Instance.get()) maps->ToTitle();
}

}  // namespace game
