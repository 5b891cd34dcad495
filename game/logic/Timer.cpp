/*
 * Delays a switched input before passing it on as the output. OnOnAction and OnOffAction start
 * SwitchRoutine, which moves the bar during the wait, stores the output in isOnFor and drives the
 * wired mechanisms. isRunning keeps a second pass from starting, so edges during a pass are not
 * queued; the end of the pass compares output and input and starts again if they differ. Setters
 * change the local field and then tell the others in the room, whose matching RPC handlers write
 * the same field.
 */
#include "game/logic/Timer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/construction/ConstructionNet.h"
#include "game/logic/InputActivator.h"
#include "game/persistence/SaveRecords.h"

namespace game {

namespace {
constexpr float kMinimumDelayMs = 10.f;
constexpr double kSkippedEdgeSeconds = 0.05;

bool Finite(float v) { return std::isfinite(v); }
}  // namespace

// The strings must match the names given to view->RPC. The && chain stops at the first
// registration that yields false, leaving the later ones unregistered.
const bool Timer::rpcRegistered =
    engine::RemoteCalls::Register<Timer, void(float)>("RPCSetTimer", &Timer::RPCSetTimer) &&
    engine::RemoteCalls::Register<Timer, void(bool)>("RPCSetOnOn", &Timer::RPCSetOnOn) &&
    engine::RemoteCalls::Register<Timer, void(bool)>("RPCSetOnOff", &Timer::RPCSetOnOff) &&
    engine::RemoteCalls::Register<Timer, void(bool)>("RPCSetIsOnFor", &Timer::RPCSetIsOnFor) &&
    engine::RemoteCalls::Register<Timer, void(bool, float)>("RPCCoroutine", &Timer::RPCCoroutine) &&
    engine::RemoteCalls::Register<Timer, void(bool, bool, float)>("RPCSyncTimer", &Timer::RPCSyncTimer);

InputActivator* Timer::inputActivator() {
  // Looked up on first use and kept; while none is found, each call searches again.
  if (!_inputActivator) _inputActivator = GetComponent<InputActivator>();
  return _inputActivator.get();
}

void Timer::AddMechanism(Mechanism* mechanism) { AppendOnce(mechanisms, mechanism); }

void Timer::RemoveMechanism(Mechanism* mechanism) {
  std::erase_if(mechanisms, [mechanism](const engine::Ref<Mechanism>& m) { return m.get() == mechanism; });
}

// The local value changes in or out of a room. RPCSetTimer writes the field instead of calling
// this setter, so a received delay is not sent on again.
void Timer::SetTimer(float value) {
  timer = value;
  engine::NetworkView* view = networkView();
  if (ConstructionNet::InRoom(view)) view->RPC("RPCSetTimer", engine::RpcTarget::OthersBufferedState, value);
}

void Timer::SetOnOn(bool value) {
  onOn = value;
  engine::NetworkView* view = networkView();
  if (ConstructionNet::InRoom(view)) view->RPC("RPCSetOnOn", engine::RpcTarget::OthersBufferedState, value);
}

void Timer::SetOnOff(bool value) {
  onOff = value;
  engine::NetworkView* view = networkView();
  if (ConstructionNet::InRoom(view)) view->RPC("RPCSetOnOff", engine::RpcTarget::OthersBufferedState, value);
}

void Timer::SetIsOnFor(bool value) {
  isOnFor = value;
  engine::NetworkView* view = networkView();
  if (ConstructionNet::InRoom(view)) view->RPC("RPCSetIsOnFor", engine::RpcTarget::OthersBufferedState, value);
}

void Timer::RPCSetTimer(float value) {
  // A delay that is not a number would stall the switch for ever.
  if (!Finite(value)) {
    engine::Debug::LogWarning("[Timer]: dropped a delay that is not a finite number");
    return;
  }
  timer = value;
}
void Timer::RPCSetOnOn(bool value) { onOn = value; }
void Timer::RPCSetOnOff(bool value) { onOff = value; }

void Timer::RPCSetIsOnFor(bool value) {
  isOnFor = value;
  // Puts the bar at its end position, 0 for on and -3 for off, wherever an animation had left it.
  PlaceMask(value ? 0.f : -3.f);
}

void Timer::RPCCoroutine(bool value, float time) {
  if (!Finite(time)) {
    engine::Debug::LogWarning("[Timer]: dropped a bar animation with a time that is not finite");
    return;
  }
  // Ends the previous bar animation first, since two of them would move the same mask in turns.
  StopRoutine(_animation);
  _animation = StartRoutine(AnimateMask(value, time));
}

void Timer::RPCSyncTimer(bool on, bool onFor, float time) {
  Log("[RPC]: Get Sync");
  getSync = true;
  SetIsOn(on);
  // A delay that is not finite is skipped alone; the input and output states of the message still
  // apply.
  if (Finite(time)) timer = time;
  isOnFor = onFor;
}

void Timer::Sync() {
  engine::NetworkView* view = networkView();
  if (!ConstructionNet::InRoom(view)) return;
  Log("[RPC]: Send Sync");
  view->RPC("RPCSyncTimer", engine::RpcTarget::OthersBufferedState, isOn(), isOnFor, timer);
}

void Timer::SetupFromSave(const MultiblockSave& save) {
  if (!save.timer) {
    engine::Debug::LogError("[Timer]: " + gameObject()->name() + " has no timer record to restore");
    return;
  }
  const TimerSave& record = *save.timer;
  if (Finite(record.timer)) timer = record.timer;
  SetOn(record.isOn);
  onOn = record.onOn;
  onOff = record.onOff;
  isOnFor = record.isOnFor;
  // Sends the input, output and delay, so it has to follow their restoring.
  Sync();
}

void Timer::OnOnAction() {
  if (isMaster() && !isRunning) StartRoutine(SwitchRoutine(true));
}

void Timer::OnOffAction() {
  if (isMaster() && !isRunning) StartRoutine(SwitchRoutine(false));
}

void Timer::PlaceMask(float x) {
  if (!mask) return;
  const engine::Vector3 p = mask->localPosition();
  mask->SetLocalPosition(engine::Vector3(x, p.y, 0.f));
}

engine::Routine Timer::SwitchRoutine(bool value) {
  // The output already has this value. Leaving before isRunning is set means there is nothing to
  // undo.
  if (value == isOnFor) co_return;
  isRunning = true;
  engine::NetworkView* view = networkView();
  if (ConstructionNet::InRoom(view)) view->RPC("RPCCoroutine", engine::RpcTarget::OthersBufferedState, value, timer);
  if (!(timer >= kMinimumDelayMs)) timer = kMinimumDelayMs;  // also a delay that is not a number
  // Milliseconds to seconds: a timer of 1500 waits 1.5 s. An edge whose flag is off takes 0.05 s
  // whatever the timer says.
  double duration = timer / 1000.0;
  if ((value && !onOn) || (!value && !onOff)) duration = kSkippedEdgeSeconds;
  double t = 0.0;
  while (t < duration) {
    t += engine::Time::deltaTime();
    const double k = std::min(1.0, t / duration);
    // Switching on slides the mask from 3 to 0, switching off from 0 to -3. A quarter of the way
    // through, k is 0.25 and x is 2.25 or -0.75.
    PlaceMask(static_cast<float>(value ? 3.0 - 3.0 * k : -3.0 * k));
    co_await engine::NextFrame();
  }
  PlaceMask(value ? 0.f : -3.f);
  // The output is stored before the parts are walked, so whatever reads isOnFor during the walk
  // gets the new state.
  SetIsOnFor(value);
  // A copy: a driven part may leave the list while it switches.
  const std::vector<engine::Ref<Mechanism>> walk = mechanisms;
  for (const engine::Ref<Mechanism>& entry : walk) {
    Mechanism* m = entry.get();
    if (!m) continue;
    // A part that answers true here is not given the plain on or off state.
    if (m->ReevaluateFromInput()) continue;
    m->SetOn(value);
  }
  // Must be cleared before the calls below, because OnOnAction and OnOffAction do nothing while it
  // is set.
  isRunning = false;
  StopRoutine(_animation);
  // Input changes during the switch were ignored; only the final input state counts.
  if (value && !isOn())
    OnOffAction();
  else if (!value && isOn())
    OnOnAction();
}

engine::Routine Timer::AnimateMask(bool value, float time) {
  const double duration = time / 1000.0;
  double t = 0.0;
  // A time of zero or less skips the loop, which also avoids dividing by zero, and the mask goes
  // straight to its end position.
  while (t < duration) {
    t += engine::Time::deltaTime();
    const double k = std::min(1.0, t / duration);
    PlaceMask(static_cast<float>(value ? 3.0 - 3.0 * k : -3.0 * k));
    co_await engine::NextFrame();
  }
  PlaceMask(value ? 0.f : -3.f);
}

}  // namespace game
