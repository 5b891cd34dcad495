/*
 * Decides which player's copy of a machine simulates it, who is driving it, and how kinematic
 * state and pushes reach the copy in charge. Calls such as SetKinematic and AddGravitySwitch
 * change this copy and, in a room, send an RPC whose handler repeats the change elsewhere. Master
 * status comes from the Sync component. ToWholeObject and ToNormalObject are a pair: the first
 * fills attachedRigidbodies and freezes those bodies under this Root, the second walks the same
 * list to release them.
 */
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/net/NetworkClient.h"
#include "engine/net/NetworkView.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/Rigidbody.h"
#include "game/construction/ConstructionNet.h"
#include "game/construction/MultiBlock.h"
#include "game/construction/Root.h"
#include "game/multiplayer/Sync.h"
#include "game/propulsion/Suspension.h"

namespace game {

using engine::Rigidbody;
using engine::RpcTarget;
using engine::Vector3;

namespace {
constexpr const char* kLog = "[Root]: ";
constexpr size_t kMaxUserIdLength = 128;

bool KnownForceMode(int mode) {
  using engine::ForceMode;
  return mode == int(ForceMode::Force) || mode == int(ForceMode::Impulse) || mode == int(ForceMode::VelocityChange) ||
         mode == int(ForceMode::Acceleration);
}

// Returns a reference, so the fallback is a static string: a missing view, client, room or player
// gives an empty id that outlives the call.
const std::string& UserIdOf(const engine::NetworkView* view, int actor) {
  static const std::string none;
  const engine::CurrentRoom* room = view && view->client() ? view->client()->room() : nullptr;
  const engine::NetPlayer* player = room ? room->Player(actor) : nullptr;
  return player ? player->userId : none;
}
}  // namespace

bool Root::RegisterOwnershipCalls() {
  using engine::RemoteCalls;
  // The names must equal the strings passed to view->RPC, and the signatures the arguments sent
  // with them. The && chain stops at the first registration that fails, leaving those after it
  // undone.
  return RemoteCalls::Register<Root, void()>("RPCUpdateTarget", &Root::RPCUpdateTarget) &&
         RemoteCalls::Register<Root, void(const std::string&, const engine::NetMessageInfo&)>(
             "RPCSetControlledBy", &Root::RPCSetControlledBy) &&
         RemoteCalls::Register<Root, void(bool)>("RPCSetKinematic", &Root::RPCSetKinematic) &&
         RemoteCalls::Register<Root, void(Vector3, int)>("RPCAddForce", &Root::RPCAddForce) &&
         RemoteCalls::Register<Root, void(int)>("RPCAddGravitySwitch", &Root::RPCAddGravitySwitch);
}

bool Root::isMaster() {
  Sync* s = sync();
  // Without a Sync component the local copy counts as master, so the master-only paths also run
  // offline.
  return !s || s->isMaster();
}

void Root::SetMaster() {
  auto* view = networkView();
  if (!view || IsTerrain()) return;
  Root* top = GetRoot();
  if (top && top != this) return top->SetMaster();
  // A machine another player drives or carries is never taken from them.
  const std::string local = ConstructionNet::InRoom(view) ? view->client()->UserId() : std::string();
  // Outside a room local is empty, so a machine with any controller set is refused there; with no
  // controller the call goes on.
  if (!controlledByUser.empty() && controlledByUser != local) return;
  // A Root on a leg takes the leg's spring and plate with it.
  if (Suspension* leg = suspension()) {
    if (Sync* spring = leg->springSync.get()) spring->SetMaster();
    if (Root* plate = leg->jointRoot.get()) plate->SetMasterLocal();
  }
  // SetMasterLocal is used here because it does not go through GetRoot: SetMaster on a listed part
  // could climb to the top again and restart this walk.
  for (auto& ref : GetRigidbodiesList()) {
    Rigidbody* body = ref.get();
    if (!body) continue;
    if (Root* r = body->gameObject()->GetComponent<Root>()) r->SetMasterLocal();
  }
  // Tested after the parts, so a Root that is already master still gathers parts another player
  // holds.
  if (!isMaster()) {
    if (Sync* s = sync()) s->SetMaster();
    // A machine a gravity switch holds stays where it hangs under its new master.
    if (Rigidbody* body = rigidbody()) body->SetIsKinematic(isKinematic_);
    UpdateAnchorWithChilds(true);
  }
}

void Root::SetMasterLocal() {
  if (!networkView() || isMaster()) return;
  if (Sync* s = sync()) s->SetMaster();
  if (Rigidbody* body = rigidbody()) body->SetIsKinematic(isKinematic_);
  if (Suspension* leg = suspension()) {
    if (Sync* spring = leg->springSync.get()) spring->SetMaster();
    if (Root* plate = leg->jointRoot.get())
      if (Sync* s = plate->sync()) s->SetMaster();
  }
  UpdateAnchorWithChilds(true);
}

void Root::SetControlledBy(const std::string& userId) {
  controlledByUser = userId;
  auto* view = networkView();
  if (isMaster() && ConstructionNet::InRoom(view)) view->RPC("RPCSetControlledBy", RpcTarget::AllBufferedState, userId);
}

// Leaves the local body alone: this records the flag and tells the others, and the handler on the
// master's copy changes the body.
void Root::SetKinematic(bool value) {
  isKinematic_ = value;
  auto* view = networkView();
  if (ConstructionNet::InRoom(view)) view->RPC("RPCSetKinematic", RpcTarget::Others, value);
}

void Root::SetPhysicsActive(bool active) {
  Log(engine::Str("Set physics to ", active ? "True" : "False"));
  if (!isMaster()) {
    Log("[Root/Physics]: there isn't master");
    return;
  }
  Log(engine::Str("[Root/Physics]: set active to ", active ? "True" : "False"));
  if (Rigidbody* body = rigidbody()) body->SetUseGravity(active);
}

void Root::AddForce(const Vector3& force, engine::ForceMode mode) {
  if (isMaster()) {
    if (Rigidbody* body = rigidbody()) body->AddForce(force, mode);
    return;
  }
  auto* view = networkView();
  // The call goes to every other player, but the isMaster check in RPCAddForce lets only the
  // master's copy apply the push.
  if (ConstructionNet::InRoom(view)) view->RPC("RPCAddForce", RpcTarget::Others, force, int32_t(mode));
}

void Root::ToWholeObject() {
  engine::Debug::Log("[ControllerTool]: Update Attached Objects");
  attachedRigidbodies.clear();
  for (auto& ref : GetRigidbodiesList())
    if (ref) attachedRigidbodies.push_back(ref);
  CorrectIfNeed(false);
  engine::Debug::Log("[ControllerTool]: Set Attached to " + gameObject()->name() + " physics to False");
  for (auto& ref : attachedRigidbodies) {
    Rigidbody* body = ref.get();
    if (!body) continue;
    body->SetIsKinematic(true);
    body->SetUseGravity(true);
    body->transform()->SetParent(transform(), true);
  }
}

void Root::ToNormalObject() {
  for (auto& ref : attachedRigidbodies) {
    Rigidbody* body = ref.get();
    if (!body) continue;
    // The test reads this Root's flag, not the part's: while a gravity switch holds the machine,
    // its bodies are unparented but stay kinematic and keep their anchors.
    if (Root* r = body->gameObject()->GetComponent<Root>(); r && !isKinematic_) r->RecalculateConnectedAnchor(false);
    body->transform()->SetParent(nullptr, true);
    body->transform()->SetAsLastSibling();
    if (!isKinematic_) {
      body->SetIsKinematic(false);
      body->SetUseGravity(true);
    }
  }
}

void Root::RPCSetControlledBy(const std::string& userId, const engine::NetMessageInfo& info) {
  auto* view = networkView();
  if (!ConstructionNet::InRoom(view) || userId.size() > kMaxUserIdLength)
    return void(ConstructionNet::Reject(kLog, "RPCSetControlledBy dropped"));
  // The Root's controller names itself or nobody; the room's master may only free a machine,
  // for a player who left it held.
  const bool fromController = info.sender == view->controllerActorNr();
  const bool fromMaster = view->client()->room()->masterClientId == info.sender;
  const bool ownId = !userId.empty() && userId == UserIdOf(view, info.sender);
  // Say actor 3 is the controller and has the id "u3": it may send "u3" or an empty id, but "u4"
  // is refused. A room master that is not the controller may send only the empty id.
  if (!((fromController && (userId.empty() || ownId)) || (fromMaster && userId.empty())))
    return void(ConstructionNet::Reject(kLog, engine::Str("RPCSetControlledBy refused from actor ", info.sender)));
  controlledByUser = userId;
}

void Root::RPCSetKinematic(bool value) {
  // Stored on every copy that gets the call, since SetMaster and SetMasterLocal apply this flag to
  // the body when such a copy takes over later.
  isKinematic_ = value;
  // A gravity switch let go (or took hold) on another player's copy: the master's body follows.
  if (isMaster() && !IsTerrain())
    if (Rigidbody* body = rigidbody()) body->SetIsKinematic(value);
}

void Root::AddGravitySwitch(MultiBlock* switchPart) {
  if (!switchPart) return;
  CleanUpList();
  for (auto& r : gravitySwitches)
    if (r.get() == switchPart) return;
  gravitySwitches.emplace_back(switchPart);
  auto* view = networkView();
  auto* partView = switchPart->networkView();
  if (ConstructionNet::InRoom(view) && partView)
    view->RPC("RPCAddGravitySwitch", RpcTarget::OthersBuffered, int32_t(partView->viewID()));
}

void Root::CleanUpList() {
  std::erase_if(gravitySwitches, [](const engine::Ref<MultiBlock>& r) {
    return !r || r->IsPendingDestroy() || r->gameObject()->IsPendingDestroy();
  });
}

void Root::RPCAddGravitySwitch(int viewId) {
  engine::NetworkView* partView = ConstructionNet::FindView(networkView(), viewId);
  MultiBlock* part = partView ? partView->GetComponent<MultiBlock>() : nullptr;
  if (!part) return void(ConstructionNet::Reject(kLog, engine::Str("RPCAddGravitySwitch for unknown view ", viewId)));
  CleanUpList();
  for (auto& r : gravitySwitches)
    if (r.get() == part) return;
  gravitySwitches.emplace_back(part);
}

void Root::RPCAddForce(Vector3 force, int mode) {
  // Runs before the clamp because a NaN magnitude does not compare greater than kMaxForce and
  // would reach the body uncut.
  if (!std::isfinite(force.x) || !std::isfinite(force.y) || !std::isfinite(force.z) || !KnownForceMode(mode))
    return void(ConstructionNet::Reject(kLog, "RPCAddForce with a force that is not finite or an unknown mode"));
  if (!isMaster()) return;
  // Scaling the unit vector keeps the direction: with a limit of 10, say, (30, 0, 40) has length
  // 50 and becomes (6, 0, 8).
  if (force.magnitude() > kMaxForce) force = force.normalized() * kMaxForce;
  if (Rigidbody* body = rigidbody()) body->AddForce(force, static_cast<engine::ForceMode>(mode));
}

}  // namespace game
