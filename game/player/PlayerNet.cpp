// The player's remote calls: who it is, where it is parented, whether it is present, pushes.
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/net/NetworkClient.h"
#include "engine/net/NetworkView.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/TextMesh.h"
#include "game/player/PlayerController.h"

namespace game {

using namespace engine;

namespace {
// The limit counts bytes, not characters: 32 ASCII letters fit, but only ten three-byte characters
// (30 bytes), since an eleventh would make 33.
constexpr size_t kNicknameBytes = 32;
constexpr float kMaxPush = 1000.f;

// Printable text only, cut at a character boundary: a nickname becomes a label and an object name.
std::string CleanNickname(const std::string& raw) {
  std::string out;
  for (size_t i = 0; i < raw.size();) {
    const unsigned char c = static_cast<unsigned char>(raw[i]);
    // The lead byte tells the length of the character: 0x41 gives 1, 0xC3 gives 2, 0xE2 gives 3
    // and 0xF0 gives 4. A stray continuation byte such as 0x80 matches no case, gives 0 and ends
    // the loop.
    size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    if (len == 0 || i + len > raw.size()) break;  // not UTF-8: keep what came before
    bool ok = true;
    // Continuation bytes carry the bits 10 at the top. Reading raw[i + k] stays in range because
    // the length was checked against raw.size() above.
    for (size_t k = 1; k < len; ++k) ok = ok && (static_cast<unsigned char>(raw[i + k]) & 0xC0) == 0x80;
    if (!ok) break;
    // Control characters and slashes are skipped and the rest of the name goes on, so "a/b"
    // becomes "ab"; malformed bytes end the name instead.
    if (len == 1 && (c < 0x20 || c == 0x7F || c == '/' || c == '\\')) {
      ++i;
      continue;
    }
    if (out.size() + len > kNicknameBytes) break;
    out.append(raw, i, len);
    i += len;
  }
  return out;
}

bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
}  // namespace

// Gate at the head of the handlers that only the controlling player may trigger. Without a view
// there is no sender to compare, so the call passes; `call` only names the handler in the log.
bool PlayerController::FromController(const NetMessageInfo& info, const char* call) {
  NetworkView* v = networkView();
  if (!v || info.sender == v->controllerActorNr()) return true;
  Debug::LogWarning(std::string("[PlayerController]: ") + call +
                    " from a player who does not control this copy dropped");
  return false;
}

// The local change comes first and does not depend on the network; the ids go out only if both
// this player and the child have a view. -1 stands for no parent, and a parent without a view is
// sent that way too.
void PlayerController::SetParent(Transform* child, Transform* parent) {
  if (!child) return;
  child->SetParent(parent, true);
  if (!networkView()) return;
  auto* childView = child->GetComponent<NetworkView>();
  if (!childView) return;
  auto* parentView = parent ? parent->GetComponent<NetworkView>() : nullptr;
  Log("Send RPCSetParent");
  networkView()->RPC("RPCSetParent", RpcTarget::OthersBuffered, childView->viewID(),
                     parentView ? parentView->viewID() : -1);
}

void PlayerController::RPCSetParent(int childId, int parentId, const NetMessageInfo& info) {
  if (!FromController(info, "RPCSetParent")) return;
  NetworkView* own = networkView();
  NetworkClient* client = own ? own->client() : nullptr;
  if (!client) return;
  NetworkView* child = client->FindView(childId);
  if (!child) return;
  // A player parents only what it controls: itself or the block model in its hand.
  if (child->controllerActorNr() != info.sender) {
    Debug::LogWarning("[PlayerController]: RPCSetParent for an object the sender does not control dropped");
    return;
  }
  // Only -1 unparents. An id that finds no view drops the call, so the child keeps its present
  // parent rather than losing it.
  NetworkView* parent = parentId == -1 ? nullptr : client->FindView(parentId);
  if (parentId != -1 && !parent) return;
  child->transform()->SetParent(parent ? parent->transform() : nullptr, true);
}

// Sends the id without storing it: userID is written in RPCSetUserID, after the sender has been
// looked up.
void PlayerController::SetUserID() {
  NetworkView* v = networkView();
  if (!v) return;
  v->RPC("RPCSetUserID", RpcTarget::AllBuffered, v->client() ? v->client()->UserId() : std::string());
}

void PlayerController::RPCSetUserID(std::string id, const NetMessageInfo& info) {
  if (!FromController(info, "RPCSetUserID")) return;
  NetworkView* v = networkView();
  const CurrentRoom* room = v && v->client() ? v->client()->room() : nullptr;
  const NetPlayer* sender = room ? room->Player(info.sender) : nullptr;
  // With a view but no record of the sender in the room, userID keeps its old value; the claimed
  // id is taken only when there is no view at all.
  if (!sender) {
    if (!v) userID = id;  // offline there is no one to ask
    return;
  }
  // The room server's stamp is the truth; a claim that differs is noted and overruled.
  if (id != sender->userId)
    Debug::LogWarning("[PlayerController]: RPCSetUserID claimed another user id; kept the stamped one");
  userID = sender->userId;
}

// The name is cleaned once and the same result goes to the label, the object and the field, so the
// three agree.
void PlayerController::ApplyNickname(const std::string& raw) {
  const std::string name = CleanNickname(raw);
  if (nicknameText) nicknameText->text = name;
  gameObject()->SetName(name);
  nickname = name;
}

void PlayerController::SetNickname(std::string name, const NetMessageInfo& info) {
  if (!FromController(info, "SetNickname")) return;
  ApplyNickname(name);
}

// Applies the change here and then tells the others. RPCSetActive applies it without sending, so a
// call does not echo between copies.
void PlayerController::SetActive(bool active) {
  gameObject()->SetActive(active);
  if (NetworkView* v = networkView()) v->RPC("RPCSetActive", RpcTarget::OthersBuffered, active);
}

void PlayerController::RPCSetActive(bool active, const NetMessageInfo& info) {
  if (!FromController(info, "RPCSetActive")) return;
  gameObject()->SetActive(active);
}

// Switches body and colliders as one: inactive means kinematic, not interpolated and with both
// colliders off. Sitdown calls it with false for a seated player and true for a standing one.
void PlayerController::SetColliderActive(bool active) {
  if (Rigidbody* rb = rigidbody()) {
    rb->SetIsKinematic(!active);
    rb->SetInterpolation(active ? RigidbodyInterpolation::Interpolate : RigidbodyInterpolation::None);
  }
  if (collider) collider->gameObject()->SetActive(active);
  if (headCollider) headCollider->SetEnabled(active);
  if (NetworkView* v = networkView()) v->RPC("RPCSetColliderActive", RpcTarget::OthersBuffered, active);
}

// Mirrors SetColliderActive without sending again; the interpolation mode is left as it is on the
// receiving copy.
void PlayerController::RPCSetColliderActive(bool active, const NetMessageInfo& info) {
  if (!FromController(info, "RPCSetColliderActive")) return;
  if (Rigidbody* rb = rigidbody()) rb->SetIsKinematic(!active);
  if (headCollider) headCollider->SetEnabled(active);
  if (collider) collider->gameObject()->SetActive(active);
}

// A push is applied at once where this component is enabled. Elsewhere it is sent on, and since
// RPCAddForce returns on a disabled component, it takes effect only on a copy where the component
// is enabled.
void PlayerController::AddForce(const Vector3& force, int mode) {
  if (enabled()) {
    RPCAddForce(force, mode);
    return;
  }
  if (NetworkView* v = networkView()) v->RPC("RPCAddForce", RpcTarget::Others, force, mode);
}

// Any player may push any other (the force-push tool); the push itself is checked.
void PlayerController::RPCAddForce(Vector3 force, int mode) {
  if (!enabled()) return;
  // The finite check has to come before the clamp below, because limiting the length cannot repair
  // a NaN. The mode is checked before its cast to ForceMode, so a value such as 3 is dropped.
  if (!Finite(force) || (mode != 0 && mode != 1 && mode != 2 && mode != 5)) {
    Debug::LogWarning("[PlayerController]: RPCAddForce with a bad force or mode dropped");
    return;
  }
  // Too strong a push is shortened, not refused: a force of length 3000 keeps its direction and
  // arrives as 1000.
  if (Rigidbody* rb = rigidbody()) rb->AddForce(Vector3::ClampMagnitude(force, kMaxPush), static_cast<ForceMode>(mode));
}

// Whoever hit this player asks; only the hit player's own screen flashes.
void PlayerController::RPCFlash(const NetMessageInfo&) {
  NetworkView* v = networkView();
  if (v && v->IsMine()) Flash();
}

// Only sets the target; FollowHeight moves the collider there over the next frames. The clamp
// turns 0.2 into 0.4 and 2 into 1.1.
void PlayerController::SetHeight(float height, const NetMessageInfo& info) {
  if (!FromController(info, "SetHeight")) return;
  if (!std::isfinite(height)) return;
  heightTarget = Mathf::Clamp(height, 0.4f, 1.1f);
}

// A remote copy's collider follows its owner's crouch height.
void PlayerController::FollowHeight(float dt) {
  if (!collider) return;
  Vector3 s = collider->localScale();
  if (Mathf::Approximately(s.y, heightTarget)) return;
  // Covers a share of the remaining gap each call: with dt 0.016 the share is 0.32, so a scale of
  // 1.0 with target 0.5 goes to 0.84.
  s.y = Mathf::Lerp(s.y, heightTarget, 20.f * dt);
  collider->SetLocalScale(s);
}

}  // namespace game
