/*
 * Keeps the player's animation parameters alike on every copy. A changed bool is set locally and
 * sent as a buffered call, while the floats travel with each write of the view's stream. Incoming
 * values are checked before they reach the animator. The animator is looked up on use, so calls
 * made before one exists do nothing or return zero and false.
 */
#include "game/player/PlayerAnimator.h"

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/net/NetStream.h"
#include "engine/net/NetworkClient.h"

namespace game {

using namespace engine;

namespace {
const char* const kBools[] = {"OnGround", "Crouch", "OnDriverSeat"};
// The stream carries values without names, so this order is the wire format and must match between
// sender and receiver.
const char* const kFloats[] = {"Jump", "Strafe", "Forward", "Speed"};
}  // namespace

bool PlayerAnimator::IsKnownBool(const std::string& name) {
  for (const char* b : kBools)
    if (name == b) return true;
  return false;
}

Animator* PlayerAnimator::Anim() const {
  if (animator) return animator.get();
  return GetComponentInChildren<Animator>(true);
}

void PlayerAnimator::Awake() { SetAnimator(Anim()); }

void PlayerAnimator::SetAnimator(Animator* a) {
  if (!a) return;
  animator = a;
  // Parameters the controller already has are left alone; only missing ones are added.
  for (const char* b : kBools)
    if (!a->HasParameter(Animator::StringToHash(b))) a->AddParameter(b, AnimatorControllerParameterType::Bool);
  for (const char* f : kFloats)
    if (!a->HasParameter(Animator::StringToHash(f))) a->AddParameter(f, AnimatorControllerParameterType::Float);
}

float PlayerAnimator::GetFloat(const std::string& name) const {
  Animator* a = Anim();
  return a ? a->GetFloat(name) : 0.f;
}

void PlayerAnimator::SetFloat(const std::string& name, float value) {
  if (Animator* a = Anim()) a->SetFloat(name, value);
}

bool PlayerAnimator::GetBool(const std::string& name) const {
  Animator* a = Anim();
  return a && a->GetBool(name);
}

void PlayerAnimator::SetBool(const std::string& name, bool value) {
  Animator* a = Anim();
  // An unchanged value ends here, so callers may set the same bool every frame without sending a
  // call each time.
  if (!a || a->GetBool(name) == value) return;
  a->SetBool(name, value);
  auto* view = GetComponent<NetworkView>();
  // The buffered target lets players who join later receive the bool as well.
  if (view && view->client() && view->client()->IsConnected())
    view->RPC("RPCSetBool", RpcTarget::OthersBuffered, name, value);
}

void PlayerAnimator::RPCSetBool(std::string name, bool value, const NetMessageInfo& info) {
  auto* view = GetComponent<NetworkView>();
  // Only the copy's owner drives its animation.
  if (view && info.sender != view->controllerActorNr()) {
    Debug::LogWarning("[PlayerAnimator]: RPCSetBool from a player who does not control this copy dropped");
    return;
  }
  if (!IsKnownBool(name)) {
    Debug::LogWarning("[PlayerAnimator]: unknown parameter dropped");
    return;
  }
  if (Animator* a = Anim()) a->SetBool(name, value);
}

void PlayerAnimator::OnSerializeNetworkView(NetStream& stream, const NetMessageInfo&) {
  if (stream.isWriting()) {
    for (const char* f : kFloats) stream.SendNext(GetFloat(f));
    return;
  }
  for (const char* f : kFloats) {
    float v = 0.f;
    // A short stream ends the reading; the floats not yet read keep their former values.
    if (!stream.TryReceiveNext(v)) return;
    // NaN would pass through a clamp, so finiteness is tested first; the value is still taken off
    // the stream, which keeps the next ones aligned.
    if (std::isfinite(v)) SetFloat(f, Mathf::Clamp(v, -20.f, 20.f));
  }
}

void PlayerAnimator::Update() {
  // The avatar's walk cycle (and with it the footstep events) runs at the blended walk amount.
  Animator* a = Anim();
  if (!a) return;
  // The stronger axis sets the pace regardless of direction: Forward -0.5 and Strafe 0.2 give 0.5,
  // hence a Speed of 1.
  const float amount = Mathf::Max(Mathf::Abs(a->GetFloat("Forward")), Mathf::Abs(a->GetFloat("Strafe")));
  a->SetFloat("Speed", Mathf::Clamp(amount * 2.f, 0.f, 2.f));
}

}  // namespace game
