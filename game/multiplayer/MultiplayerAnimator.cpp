/*
 * Keeps an animator's parameters alike on all copies of a body. A changed bool is sent by SetBool
 * and applied by RPCSetBool. Floats are set locally, collected by the MirrorFloats routine on the
 * controlling client and received by GetFloats, which only stores them; the same routine on the
 * other copies then moves the animator toward the stored values. Both receivers drop calls from
 * players who do not control the copy. The order of floatParameters is part of the message format,
 * so it has to match on every client.
 */
#include "game/multiplayer/MultiplayerAnimator.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/net/NetworkClient.h"

namespace game {

using namespace engine;

namespace {
constexpr const char* kLog = "[MultiplayerAnimator]: ";
}

Animator* MultiplayerAnimator::animator() {
  if (!animator_) animator_ = GetComponentInChildren<Animator>(true);
  return animator_.get();
}

NetworkView* MultiplayerAnimator::networkView() {
  if (!view_) view_ = GetComponentInChildren<NetworkView>(true);
  return view_.get();
}

// A null animator is ignored and the current one stays. Adding the missing parameters lets the
// synced names work on a controller that did not define them.
void MultiplayerAnimator::SetAnimator(Animator* a) {
  if (!a) return;
  animator_ = a;
  for (const auto& b : boolParameters)
    if (!a->HasParameter(Animator::StringToHash(b))) a->AddParameter(b, AnimatorControllerParameterType::Bool);
  for (const auto& f : floatParameters)
    if (!a->HasParameter(Animator::StringToHash(f))) a->AddParameter(f, AnimatorControllerParameterType::Float);
}

float MultiplayerAnimator::GetFloat(const std::string& name) {
  Animator* a = animator();
  return a ? a->GetFloat(name) : 0.f;
}

// Nothing is sent here; MirrorFloats reads the value back from the animator at its next send.
void MultiplayerAnimator::SetFloat(const std::string& name, float value) {
  if (Animator* a = animator()) a->SetFloat(name, value);
}

bool MultiplayerAnimator::GetBool(const std::string& name) {
  Animator* a = animator();
  return a && a->GetBool(name);
}

void MultiplayerAnimator::SetBool(const std::string& name, bool value) {
  Animator* a = animator();
  // Setting the value it already has sends nothing, so callers may call this every frame.
  if (!a || a->GetBool(name) == value) return;
  a->SetBool(name, value);
  NetworkView* view = networkView();
  // Kept by the room per parameter name: a late joiner gets the current value of each bool.
  if (view && view->client() && view->client()->IsConnected())
    view->RPC("RPCSetBool", RpcTarget::OthersBufferedStateAt, name, value);
}

// With no view there is no controller to compare with, and the call is accepted.
bool MultiplayerAnimator::FromController(const NetMessageInfo& info, const char* call) {
  NetworkView* view = networkView();
  if (!view || info.sender == view->controllerActorNr()) return true;
  Debug::LogWarning(Str(kLog, call, " from a player who does not control this copy dropped"));
  return false;
}

bool MultiplayerAnimator::IsBool(const std::string& name) const {
  return std::find(boolParameters.begin(), boolParameters.end(), name) != boolParameters.end();
}

void MultiplayerAnimator::RPCSetBool(std::string name, bool value, const NetMessageInfo& info) {
  if (!FromController(info, "RPCSetBool")) return;
  if (!IsBool(name)) {
    Debug::LogWarning(Str(kLog, "RPCSetBool for an unknown parameter dropped"));
    return;
  }
  if (Animator* a = animator()) a->SetBool(name, value);
}

void MultiplayerAnimator::GetFloats(std::vector<float> list, const NetMessageInfo& info) {
  if (!FromController(info, "GetFloats")) return;
  // A shorter list passes: with 2 values only the first two names are eased. A longer one has
  // values without a name.
  if (list.size() > floatParameters.size()) {
    Debug::LogWarning(
        Str(kLog, "GetFloats with ", list.size(), " values for ", floatParameters.size(), " parameters dropped"));
    return;
  }
  // Easing starts from the animator's current value, so a single NaN would stay in the parameter
  // for good.
  for (float v : list)
    if (!std::isfinite(v)) {
      Debug::LogWarning(Str(kLog, "GetFloats with a value that is not finite dropped"));
      return;
    }
  values = std::move(list);
  hasValues = true;
}

void MultiplayerAnimator::OnEnable() { StartRoutine(MirrorFloats()); }

// The view, the animator and the ownership are read again on each pass, so one running routine
// changes between sending and easing when control of the object moves. It ends if the view is
// missing.
Routine MultiplayerAnimator::MirrorFloats() {
  if (!networkView()) co_return;
  for (;;) {
    NetworkView* view = networkView();
    if (!view) co_return;
    Animator* a = animator();
    if (view->IsMine()) {
      NetworkClient* client = view->client();
      const CurrentRoom* room = client ? client->room() : nullptr;
      // With fewer than 2 players there is nobody to receive the list.
      if (a && client && client->IsConnected() && room && room->playerCount() >= 2) {
        std::vector<float> list;
        list.reserve(floatParameters.size());
        for (const auto& f : floatParameters) list.push_back(a->GetFloat(f));
        view->RPC("GetFloats", RpcTarget::Others, list);
      }
      // At 10 per second the wait is 0.1 s; zero or a negative rate sends every frame and avoids
      // the division by zero.
      if (syncPerSec > 0.f)
        co_await Seconds(1.0 / syncPerSec);
      else
        co_await NextFrame();
    } else {
      // Until the first list arrives the animator keeps its own values.
      if (a && hasValues) {
        // With smoothTime 10 and a 0.02 s frame t is 0.2, so a value at 0 heading for 1 goes to
        // 0.2, then 0.36.
        const float t = smoothTime * Time::deltaTime();
        for (size_t k = 0; k < floatParameters.size() && k < values.size(); ++k)
          a->SetFloat(floatParameters[k], Mathf::Lerp(a->GetFloat(floatParameters[k]), values[k], t));
      }
      co_await NextFrame();
    }
  }
}

}  // namespace game
