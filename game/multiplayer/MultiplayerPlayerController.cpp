/*
 * Runs a player's avatar on its owner's client and on the copies the others see. On the owner,
 * OnUpdate turns input into capsule moves, animator values and posture changes, and remote calls
 * carry posture, name, id and held items. On the other copies Update is off; handlers store
 * targets, and CustomUpdate2 blends toward them frame by frame. Handlers that receive a message
 * info pass it to FromController before they change anything. Crouching and standing tie both
 * sides together, as the heights and body offsets behind the local blend are also what SendHeight
 * sends.
 */
#include "game/multiplayer/MultiplayerPlayerController.h"

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/ControlsKit.h"
#include "engine/net/NetworkClient.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/Resources.h"
#include "engine/scene/TemplateRegistry.h"
#include "game/construction/BuildController.h"
#include "game/items/ProductsManager.h"
#include "game/items/ToolInventoryItem.h"
#include "game/multiplayer/MonoBehaviourWithSetParent.h"
#include "game/multiplayer/MultiplayerAnimator.h"
#include "game/multiplayer/MultiplayerControlsManager.h"
#include "game/player/PlayerLayers.h"
#include "game/player/PlayerLinks.h"
#include "game/shell/Fade.h"
#include "game/tools/ControllerTool.h"
#include "game/tools/GravityGunTool.h"

namespace game {

using namespace engine;

namespace {
constexpr const char* kLog = "[MultiplayerPlayerController]: ";
// Local body offsets for the two postures, used for the owner's blend and sent to the other
// copies. Neither may be zero, because CustomUpdate2 takes a zero vector to mean that no target
// has arrived.
const Vector3 kCrouchBody(0.f, -0.86f, 0.f);
const Vector3 kStandBody(0.f, -1.574f, 0.f);

bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Tool ids start with "tool" or "games"; everything else is held as a block model.
bool IsTool(const std::string& id) { return id.rfind("tool", 0) == 0 || id.rfind("games", 0) == 0; }
}  // namespace

// Copies whole UTF-8 characters, dropping control characters and slashes on the way: "a/b"
// followed by a newline becomes "ab". Malformed input ends the copy, so the result may be shorter
// than the input or empty.
std::string MultiplayerPlayerController::CleanNickname(const std::string& raw) {
  std::string out;
  for (size_t i = 0; i < raw.size();) {
    const unsigned char c = static_cast<unsigned char>(raw[i]);
    // The lead byte's top bits give the length: 0x41 is one byte, 0xC3 starts two, 0xE2 three and
    // 0xF0 four. A continuation byte such as 0x80 cannot start a character and gives 0.
    const size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    if (len == 0 || i + len > raw.size()) break;  // not UTF-8: keep what came before
    bool ok = true;
    for (size_t k = 1; k < len; ++k) ok = ok && (static_cast<unsigned char>(raw[i + k]) & 0xC0) == 0x80;
    if (!ok) break;
    if (len == 1 && (c < 0x20 || c == 0x7F || c == '/' || c == '\\')) {
      ++i;
      continue;
    }
    // The limit counts bytes, not characters. Stopping before a character that does not fit keeps
    // a multi-byte one from being cut in half.
    if (out.size() + len > kNicknameBytes) break;
    out.append(raw, i, len);
    i += len;
  }
  return out;
}

CharacterController* MultiplayerPlayerController::characterController() {
  if (!capsule_) capsule_ = GetComponent<CharacterController>();
  return capsule_.get();
}

Animator* MultiplayerPlayerController::animator() {
  // The argument true includes inactive children in the search. While nothing is found the
  // reference stays empty, so the next call searches again.
  if (!animator_) animator_ = GetComponentInChildren<Animator>(true);
  return animator_.get();
}

MultiplayerAnimator* MultiplayerPlayerController::multiplayerAnimator() {
  if (!multiplayerAnimator_) multiplayerAnimator_ = GetComponentInChildren<MultiplayerAnimator>(true);
  return multiplayerAnimator_.get();
}

void MultiplayerPlayerController::Log(const std::string& message) const {
  if (debug) Debug::Log(message);
}

// Tells a handler whether to go on. Without a view there is no controller to compare with, so the
// call is accepted.
bool MultiplayerPlayerController::FromController(const NetMessageInfo& info, const char* call) {
  NetworkView* view = networkView();
  if (!view || info.sender == view->controllerActorNr()) return true;
  Debug::LogWarning(Str(kLog, call, " from a player who does not control this copy dropped"));
  return false;
}

// Grounded when any of four short rays under the capsule's foot hits.
bool MultiplayerPlayerController::isGrounded() {
  CharacterController* cc = characterController();
  if (!cc) return false;
  // With a height of 2 and a radius of 0.5, the rays start 0.9 below the transform's position, 0.2
  // out from the axis, and reach 1.3 below it. Starting a little inside the capsule and ending
  // past its bottom tolerates small gaps to the ground.
  const Vector3 foot = transform()->position() - transform()->up() * (cc->height() * 0.5f - 0.1f);
  if (groundedCheck) groundedCheck->SetPosition(foot);
  const float r = cc->radius() * 0.5f * 0.8f;
  const Vector3 right = transform()->right() * r, forward = transform()->forward() * r;
  for (const Vector3& offset : {right, -right, forward, -forward})
    if (Physics::Raycast(foot + offset, Vector3::down, 0.4f, groundLayer, QueryTriggerInteraction::Ignore)) return true;
  return false;
}

// Sweeps a sphere as wide as the capsule upward by half the standing height; a hit on the ground
// layers means there is no headroom. With a standing height of 2 the sweep covers 1 unit.
bool MultiplayerPlayerController::canStand() {
  CharacterController* cc = characterController();
  RaycastHit hit;
  return !Physics::SphereCast(transform()->position(), cc ? cc->radius() : 0.5f, Vector3::up, hit,
                              nativeCapsuleHeight * 0.5f, groundLayer, QueryTriggerInteraction::Ignore);
}

void MultiplayerPlayerController::Start() {
  capsule_ = GetComponent<CharacterController>();
  NetworkView* view = GetComponent<NetworkView>();
  // Must come before the base Start, which disables a copy that is not owned: the routine then
  // keeps running and does the smoothing that Update no longer can.
  if (view && !view->IsMine()) StartRoutine(CustomUpdate2());
  MultiplayerMonoBehaviour::Start();
}

void MultiplayerPlayerController::OnStart() {
  SetUserID();
  NetworkView* view = networkView();
  if (view && view->client()) view->RPC("SetNickname", RpcTarget::AllBuffered, view->client()->NickName());
  // The owner sees no tag over itself.
  if (nicknameText) Object::Destroy(nicknameText->gameObject());
  // A blend of 0 plays the owner's source flat, without distance or direction.
  if (auto* source = GetComponentInChildren<AudioSource>(true)) source->spatialBlend = 0.f;
}

void MultiplayerPlayerController::OnUpdate() {
  const float dt = Time::deltaTime();
  CharacterController* cc = characterController();
  // At exactly this speed the joystick is ignored and the player runs straight ahead. moveInput
  // keeps its last value, so the animator values below still build on the last joystick reading.
  if (maxSpeed != 18.f) {
    JoystickMove(dt);
  } else {
    const Vector3 move = transform()->forward() * maxSpeed;
    speedFactor = 1.f;
    if (cc) cc->Move(move * dt);
  }
  const bool grounded = isGrounded();
  // The animator is told on landing and take-off only, not in every frame.
  if (grounded != lastGroundState) {
    if (MultiplayerAnimator* a = multiplayerAnimator()) a->SetBool("OnGround", grounded);
    lastGroundState = grounded;
  }
  if (ControlsKit::Current().GetButtonUp("Action"))
    if (BuildController* build = BuildController::Local()) build->Place();
  VerticalMove(dt);
  Posture();
  if (head && headHelper && head->parent()) {
    // headHelper may sit under another parent, so its world position is first converted into the
    // space of the head's parent. Only height and depth follow; the sideways offset stays as it
    // is. At 0.02 seconds per frame, 0.4 of the gap closes each frame.
    const Vector3 target = head->parent()->InverseTransformPoint(headHelper->position());
    Vector3 p = head->localPosition();
    p.y = Mathf::Lerp(p.y, target.y, dt * 20.f);
    p.z = Mathf::Lerp(p.z, target.z, dt * 20.f);
    head->SetLocalPosition(p);
  }
  if (MultiplayerAnimator* a = multiplayerAnimator()) {
    a->SetFloat("Strafe", Mathf::Lerp(a->GetFloat("Strafe"), moveInput.x / maxSpeed, dt * 10.f));
    a->SetFloat("Forward", Mathf::Lerp(a->GetFloat("Forward"), speedFactor * moveInput.y, dt * 10.f));
  }
}

void MultiplayerPlayerController::JoystickMove(float dt) {
  Vector2 input = ControlsKit::Current().GetAxes("Joystick") * maxSpeed;
  // Here y keeps just the direction, since its size comes from speedFactor, and x is stored before
  // crouching halves the input. With axes (0.6, -0.8) and a maxSpeed of 5, moveInput is (3, -1)
  // and speedFactor 1, so OnUpdate steers Strafe toward 0.6 and Forward toward -1. Crouched,
  // speedFactor is 0.5 and Forward heads for -0.5.
  moveInput = Vector2(input.x, Mathf::Sign(input.y));
  if (crouchRequested) input = input * 0.5f;
  const Vector3 move = transform()->right() * input.x + transform()->forward() * input.y;
  speedFactor = maxSpeed != 0.f ? move.magnitude() / maxSpeed : 0.f;
  if (CharacterController* cc = characterController()) cc->Move(move * dt);
}

void MultiplayerPlayerController::VerticalMove(float dt) {
  MultiplayerAnimator* a = multiplayerAnimator();
  // The value drains by 20 a second, so the 5 set at a jump is used up after a quarter of a
  // second.
  if (a) a->SetFloat("Jump", a->GetFloat("Jump") - 20.f * dt);
  const bool grounded = isGrounded();
  // The request can be a few frames old, because JumpWindow holds it open for a moment. A press
  // just before landing therefore still jumps.
  if (jumpRequested && grounded) {
    if (a) a->SetFloat("Jump", 5.f);
    // A positive gravity would make the root imaginary: such a jump gives no height.
    velocity.y = std::sqrt(Mathf::Max(0.f, jumpForce * -2.f * gravity));
    jumpRequested = false;
    StopRoutine(jumpRoutine);
  }
  // A small constant fall speed keeps the capsule pressed to the ground, where gravity would
  // otherwise add up for as long as the player stands. The test for a negative value leaves a jump
  // that has just begun untouched.
  if (grounded && velocity.y < 0.f) velocity.y = -2.f;
  velocity.y += gravity * dt;
  if (CharacterController* cc = characterController()) cc->Move(Vector3(0.f, velocity.y, 0.f) * dt);
}

// Compares the wish with the current posture in each update. Crouching waits for the ground and
// standing for headroom, so a wish that cannot be met yet is simply tried again. The running blend
// is stopped first, or two routines would pull the height in opposite directions.
void MultiplayerPlayerController::Posture() {
  if (crouchRequested && !isCrouching && isGrounded()) {
    StopRoutine(postureRoutine);
    postureRoutine = StartRoutine(CrouchRoutine());
  } else if (!crouchRequested && isCrouching && canStand()) {
    StopRoutine(postureRoutine);
    postureRoutine = StartRoutine(StandRoutine());
  }
}

void MultiplayerPlayerController::SendHeight(float height, const Vector3& bodyPosition) {
  NetworkView* view = networkView();
  if (!view) return;
  view->RPC("SetBodyHeight", RpcTarget::Others, bodyPosition);
  // The view id travels beside the height as a float, and SetHeight ignores a pair whose id is not
  // its own. For a height of 1 on view 1001 the list is {1, 1001}.
  view->RPC("SetHeight", RpcTarget::All, std::vector<float>{height, static_cast<float>(view->viewID())});
}

Routine MultiplayerPlayerController::CrouchRoutine() {
  // Set before the blend begins rather than after it, so that Posture does not see an unfinished
  // crouch and start it again.
  isCrouching = true;
  if (MultiplayerAnimator* a = multiplayerAnimator()) a->SetBool("Crouch", true);
  SendHeight(nativeCapsuleHeight * 0.5f, kCrouchBody);
  for (;;) {
    CharacterController* cc = characterController();
    if (!cc || cc->height() <= nativeCapsuleHeight * 0.5f) co_return;
    const float t = Time::deltaTime() * 10.f;
    // A blend covers only a share of the remaining way and would creep toward its goal without
    // arriving. Aiming 0.1 past it ends the loop: with a standing height of 2 it heads for 0.9 and
    // stops once it is at 1 or below.
    cc->SetHeight(Mathf::Lerp(cc->height(), nativeCapsuleHeight * 0.5f - 0.1f, t));
    if (body) body->SetLocalPosition(Vector3::Lerp(body->localPosition(), kCrouchBody, t));
    co_await NextFrame();
  }
}

Routine MultiplayerPlayerController::StandRoutine() {
  isCrouching = false;
  if (MultiplayerAnimator* a = multiplayerAnimator()) a->SetBool("Crouch", false);
  SendHeight(nativeCapsuleHeight, kStandBody);
  for (;;) {
    CharacterController* cc = characterController();
    if (!cc || cc->height() >= nativeCapsuleHeight) co_return;
    const float t = Time::deltaTime() * 10.f;
    // The same overshoot upward: from 1 the blend heads for 2.1 and ends at 2 or slightly above.
    cc->SetHeight(Mathf::Lerp(cc->height(), nativeCapsuleHeight + 0.1f, t));
    if (body) body->SetLocalPosition(Vector3::Lerp(body->localPosition(), kStandBody, t));
    co_await NextFrame();
  }
}

// Smooths the copies of players owned elsewhere. Zero marks a target that has not arrived;
// SetHeight refuses heights of zero or less, so that marker cannot come in by a call. The loop has
// no end of its own.
Routine MultiplayerPlayerController::CustomUpdate2() {
  for (;;) {
    const float t = Time::deltaTime() * 20.f;
    CharacterController* cc = characterController();
    if (cc && targetHeight != 0.f) cc->SetHeight(Mathf::Lerp(cc->height(), targetHeight, t));
    if (body && targetBodyPosition != Vector3::zero)
      body->SetLocalPosition(Vector3::Lerp(body->localPosition(), targetBodyPosition, t));
    co_await NextFrame();
  }
}

void MultiplayerPlayerController::Jump() {
  if (isCrouching) {
    Crouch();  // a jump press stands the player up
    return;
  }
  // The earlier window is stopped first, or its end would clear the new request too soon.
  StopRoutine(jumpRoutine);
  jumpRoutine = StartRoutine(JumpWindow());
}

// Keeps a press alive for a tenth of a second. VerticalMove uses it up if the player is grounded
// within that time; otherwise it lapses and no late jump follows.
Routine MultiplayerPlayerController::JumpWindow() {
  jumpRequested = true;
  co_await Seconds(0.1);
  jumpRequested = false;
}

void MultiplayerPlayerController::SetUserID() {
  NetworkView* view = networkView();
  if (view && view->client()) view->RPC("RPCSetUserID", RpcTarget::AllBuffered, view->client()->UserId());
}

void MultiplayerPlayerController::RPCSetUserID(std::string id, const NetMessageInfo& info) {
  if (!FromController(info, "RPCSetUserID")) return;
  NetworkView* view = networkView();
  const CurrentRoom* room = view && view->client() ? view->client()->room() : nullptr;
  const NetPlayer* sender = room ? room->Player(info.sender) : nullptr;
  // Controlling the copy is not enough: the id must also match the one the room holds for the
  // sender. If the room or the sender's entry is absent, the call is dropped and userID keeps its
  // value.
  if (!sender || id != sender->userId) {
    Debug::LogWarning(Str(kLog, "RPCSetUserID with another player's id dropped"));
    return;
  }
  userID = id;
}

void MultiplayerPlayerController::SetNickname(std::string raw, const NetMessageInfo& info) {
  if (!FromController(info, "SetNickname")) return;
  // Cleaned on arrival, because the sender passes its nickname as it is. Tag, object name and
  // field then all hold the same cleaned text.
  const std::string name = CleanNickname(raw);
  if (nicknameText) nicknameText->text = name;
  gameObject()->SetName(name);
  nickname = name;
}

void MultiplayerPlayerController::SetActive(bool active) {
  // The object is not switched here but in RPCSetActive, which the All target also runs on this
  // client.
  if (NetworkView* view = networkView()) view->RPC("RPCSetActive", RpcTarget::AllBuffered, active);
}

void MultiplayerPlayerController::RPCSetActive(bool active, const NetMessageInfo& info) {
  if (!FromController(info, "RPCSetActive")) return;
  gameObject()->SetActive(active);
}

// Attaches locally first, keeping the child's world position, and then tells the others. They find
// both objects by view id, so the call goes out only if child and parent each have a view;
// otherwise the change stays local.
void MultiplayerPlayerController::SetParent(Transform* child, Transform* parent) {
  if (!child) return;
  child->SetParent(parent, true);
  NetworkView* own = networkView();
  auto* childView = child->GetComponent<NetworkView>();
  auto* parentView = parent ? parent->GetComponent<NetworkView>() : nullptr;
  if (!own || !childView || !parentView) return;
  Log("Send RPCSetParent");
  own->RPC("RPCSetParent", RpcTarget::OthersBuffered, childView->viewID(), parentView->viewID());
}

void MultiplayerPlayerController::RPCSetParent(int childId, int parentId, const NetMessageInfo& info) {
  if (!FromController(info, "RPCSetParent")) return;
  NetworkView* own = networkView();
  MonoBehaviourWithSetParent::ParentByViewIds(own ? own->client() : nullptr, childId, parentId, info.sender);
}

void MultiplayerPlayerController::SetGameObjectActive(int index, bool active, const NetMessageInfo& info) {
  if (!FromController(info, "SetGameObjectActive")) return;
  // The index counts the children of the hand's parent, so it addresses the ready-made models
  // beside blocksHand and not the model held inside it.
  Transform* holder = blocksHand ? blocksHand->parent() : nullptr;
  if (!holder) return;
  if (index < 0 || index >= holder->childCount()) {
    Debug::LogWarning(Str(kLog, "SetGameObjectActive with a child index out of range dropped"));
    return;
  }
  GameObject* child = holder->GetChild(index)->gameObject();
  child->SetActive(active);
  child->SetLayer(LayerMask::NameToLayer("Default"));
}

void MultiplayerPlayerController::SetBodyHeight(Vector3 position, const NetMessageInfo& info) {
  if (!FromController(info, "SetBodyHeight")) return;
  // A NaN stored here would spread into the body's position through the blend, and later blends
  // starting from that position could not get rid of it.
  if (!Finite(position)) {
    Debug::LogWarning(Str(kLog, "SetBodyHeight with a value that is not finite dropped"));
    return;
  }
  targetBodyPosition = position;
}

void MultiplayerPlayerController::SetHeight(std::vector<float> values, const NetMessageInfo& info) {
  if (!FromController(info, "SetHeight")) return;
  // The size is tested first, so the two reads after it stay within the list.
  if (values.size() != 2 || !std::isfinite(values[0]) || !std::isfinite(values[1])) {
    Debug::LogWarning(Str(kLog, "SetHeight with bad values dropped"));
    return;
  }
  NetworkView* view = networkView();
  if (!view || values[1] != static_cast<float>(view->viewID())) return;
  // With a standing height of 2, heights above 0 and up to 4 pass, which covers the 1 and 2 sent
  // for crouching and standing.
  if (values[0] <= 0.f || values[0] > 2.f * nativeCapsuleHeight) {
    Debug::LogWarning(Str(kLog, "SetHeight with a height out of range dropped"));
    return;
  }
  targetHeight = values[0];
}

void MultiplayerPlayerController::RPCUpdateTarget(std::string id) {
  NetworkView* view = networkView();
  NetworkClient* client = view ? view->client() : nullptr;
  // The id names the player the call is meant for; on any other client it ends here.
  if (!client || id != client->UserId()) return;
  // The split this player waited for happened on another client: both grabbing tools aim again.
  BuildController* build = BuildController::Local();
  if (!build) return;
  // The cast gives null when the slot is empty or holds another kind of tool, and that tool is
  // then skipped.
  if (auto* c = dynamic_cast<ControllerTool*>(build->controllerToolControl.get())) c->UpdateTarget();
  if (auto* g = dynamic_cast<GravityGunTool*>(build->gravityDestroyerControl.get())) g->UpdateTarget();
}

// Empties the hand first, then shows the new item. A tool is a ready-made model switched on by
// index on the other copies, while anything else is created from a template and attached to the
// hand. An unknown id therefore leaves the hand empty.
void MultiplayerPlayerController::ChangeItem(const std::string& id) {
  NetworkView* view = networkView();
  NetworkClient* client = view ? view->client() : nullptr;
  const bool inRoom = client && client->InRoom();
  if (blocksHand) {
    // The children are gathered before any is destroyed, since removing them during the walk could
    // shift the indices.
    std::vector<GameObject*> held;
    for (int i = 0; i < blocksHand->childCount(); ++i) held.push_back(blocksHand->GetChild(i)->gameObject());
    for (GameObject* model : held) {
      // In a room, a model with a view is removed through the client, the counterpart of creating
      // it there, so that it does not vanish on this side alone.
      if (inRoom && model->GetComponent<NetworkView>())
        client->Destroy(model);
      else
        Object::Destroy(model);
    }
  }
  // All slots are hidden before the chosen one is shown; in the reverse order the new tool would
  // be switched off again.
  if (view)
    for (int i = 0; i < kHeldSlots; ++i) view->RPC("SetGameObjectActive", RpcTarget::OthersBufferedStateAt, i, false);
  if (IsTool(id)) {
    ProductsManager* products = ProductsManager::instance.get();
    ToolInventoryItem* tool = products ? products->GetToolItem(id) : nullptr;
    if (tool && view) view->RPC("SetGameObjectActive", RpcTarget::OthersBufferedStateAt, tool->toolIndex, true);
    return;
  }
  // The held model is looked up among the registered templates; the id never names a file.
  const std::string path = "inhands/" + id;
  if (!blocksHand || !TemplateRegistry::Has(path)) return;
  GameObject* model = inRoom ? client->Instantiate(path, blocksHand->position(), blocksHand->rotation())
                             : Instantiate(path, blocksHand->position(), blocksHand->rotation());
  if (!model) return;
  // Goes through this class's SetParent rather than the transform's, so the other copies are told
  // to attach the model as well.
  SetParent(model->transform(), blocksHand.get());
  // Only the owner's client moves the model to the hidden layer. The change covers the model and
  // its direct children, not deeper levels.
  if (IsMine()) {
    const int hidden = PlayerLayers::HiddenForMaster();
    model->SetLayer(hidden);
    for (int i = 0; i < model->transform()->childCount(); ++i)
      model->transform()->GetChild(i)->gameObject()->SetLayer(hidden);
  }
}

void MultiplayerPlayerController::Flash() {
  // The fade belongs to this client's own screen, so another player's copy must not start it.
  if (!IsMine()) return;
  MultiplayerControlsManager* controls = MultiplayerControlsManager::Instance.get();
  if (controls && controls->flashFade) controls->flashFade->Open(0.1f);
}

}  // namespace game
