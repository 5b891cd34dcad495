/*
 * Runs a programme of timed turns for a set of bearings, one row of steps per bearing.
 * ConnectBearing creates a row, and while the controller is on, one coroutine per row steps
 * through it and turns the joint. The lists bearings, states and stateSteps are read with the same
 * row number, so their order has to match. Local edits change the row and then tell the other
 * players; the RPC methods apply such edits when they arrive, waiting for rows that do not exist
 * yet. A saved programme likewise waits until a bearing is wired.
 */
#include "game/logic/Controller.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/net/NetworkView.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Rigidbody.h"
#include "game/construction/Bearing.h"
#include "game/construction/Block.h"
#include "game/construction/ConstructionNet.h"
#include "game/logic/ControllerSetupPopup.h"
#include "game/logic/EntryWait.h"
#include "game/logic/MechanismList.h"
#include "game/persistence/SaveRecords.h"
#include "game/shell/InterfaceManager.h"

namespace game {

using namespace engine;

namespace {
constexpr const char* kLog = "[Controller]: ";

// Null when the bearing is null, has no parent block, or the block has no joint on that side;
// callers must handle each case.
ConfigurableJoint* JointOf(const Bearing* bearing) {
  Block* block = bearing ? bearing->ParentBlock.get() : nullptr;
  return block ? block->GetJointBySide(bearing->Side) : nullptr;
}

float StoredAngle(const Bearing& bearing) {
  Block* block = bearing.ParentBlock.get();
  return block ? block->GetBearingRotation(bearing.Side) : 0.f;
}

bool Finite(float a, float b, const char* call) {
  if (std::isfinite(a) && std::isfinite(b)) return true;
  Debug::LogWarning(Str(kLog, call, " with a number that is not finite dropped"));
  return false;
}

// Zero counts as positive, so the result is never 0 and cannot cancel a rate.
float SignOf(float x) { return x >= 0.f ? 1.f : -1.f; }
}  // namespace

// Runs during static initialisation to register the calls. The names must equal the strings passed
// to view->RPC, and the argument types must match what is sent there, which is why the senders
// cast rows and steps to int32_t.
const bool Controller::rpcRegistered = [] {
  using C = Controller;
  RemoteCalls::Register<C, void(int, float, float)>("RPCAddState", &C::RPCAddState);
  RemoteCalls::Register<C, void(int, int, float, float)>("RPCSetState", &C::RPCSetState);
  RemoteCalls::Register<C, void(int, int)>("RPCRemoveState", &C::RPCRemoveState);
  RemoteCalls::Register<C, void(int, const std::string&)>("RPCSyncStates", &C::RPCSyncStates);
  RemoteCalls::Register<C, void(float, bool, bool, bool)>("RPCSyncRotationController", &C::RPCSyncRotationController);
  RemoteCalls::Register<C, void(float)>("RPCSetSpeed", &C::RPCSetSpeed);
  RemoteCalls::Register<C, void(bool)>("RPCSetLoop", &C::RPCSetLoop);
  RemoteCalls::Register<C, void(bool)>("RPCSetSync", &C::RPCSetSync);
  return true;
}();

// The number of steps in the longest row: rows of 3, 5 and 2 steps give 5, and no rows give 0.
int Controller::Lenght() {
  size_t longest = 0;
  for (const auto& row : states) longest = std::max(longest, row.size());
  Log("Max: " + std::to_string(longest));
  return static_cast<int>(longest);
}

void Controller::ConnectBearing(Bearing* bearing) {
  if (!bearing || !AppendOnce(bearings, bearing)) return;
  stateSteps.push_back(0);
  // A new row starts with one step, angle 0 over 1000 ms. This first step also carries the bearing
  // reference that later steps in the row copy, so a row must not be empty.
  states.push_back({BearingStep{0.f, 1000.f, bearing}});
  bearing->IsNeutral = false;
  // Indices shown on bearings start at 1: the first bearing wired gets 1, although its row is 0.
  // Disconnecting sets -1.
  bearing->SetIndex(static_cast<int>(bearings.size()));
}

void Controller::DisconnectBearing(Bearing* bearing) {
  if (!bearing) return;
  std::erase_if(bearings, [bearing](const Ref<Bearing>& b) { return !b || b.get() == bearing; });
  bearing->SetIndex(-1);
  bearing->IsNeutral = true;
  for (size_t r = 0; r < states.size(); ++r)
    if (!states[r].empty() && states[r][0].bearing.get() == bearing) {
      states.erase(states.begin() + static_cast<std::ptrdiff_t>(r));
      stateSteps.erase(stateSteps.begin() + static_cast<std::ptrdiff_t>(r));
      break;
    }
  // Closes the gap in the numbering: when the second of three bearings leaves, the third changes
  // from 3 to 2.
  for (size_t i = 0; i < bearings.size(); ++i) bearings[i]->SetIndex(static_cast<int>(i) + 1);
  AnyUpdate();
  // Nothing hangs on a bearing without a joint: the other rows go on as they were.
  ConfigurableJoint* joint = JointOf(bearing);
  if (!joint) return;
  // Zero spring and damping let the joint swing freely again, undoing the hold that StepRoutine
  // set.
  const JointDrive free{0.f, 0.f, Mathf::Infinity};
  joint->SetAngularXDrive(free);
  joint->SetAngularYZDrive(free);
  // Routines know their row by number, and the rows after the removed one have moved down, so all
  // of them are started afresh.
  if (isOn()) OnOnAction();
}

void Controller::OnOnAction() {
  if (!isOn()) return;
  // Stopping first keeps a second call from leaving two routines on one row; it also sends every
  // row back to its first step.
  StopAll();
  for (int r = 0; r < rowCount(); ++r) coroutines.push_back(StartRoutine(StepRoutine(r)));
}

void Controller::StopAll() {
  std::fill(stateSteps.begin(), stateSteps.end(), 0);
  for (RoutineHandle& h : coroutines) StopRoutine(h);
  coroutines.clear();
}

// Works out how long a step lasts and how many degrees per second it turns. From 0 to 90 in 1000
// ms with the bearing at 0, it gives 1 s at 90 degrees per second; with the bearing already at 45,
// it still takes 1 s, at 45 degrees per second.
Controller::Plan Controller::PlanStep(float previousAngle, float target, float current, float timeMs, bool sync,
                                      float speedMs) {
  const float span = Mathf::DeltaAngle(previousAngle, target);
  const float remaining = Mathf::DeltaAngle(current, target);
  // The common time stands for the step's own in every use, so a common time holds for every step.
  const float base = std::fabs((sync ? speedMs : timeMs) / 1000.f);
  float duration = base;
  const float fraction = span != 0.f ? remaining / span : 0.f;
  // Compares the share of the turn still left with the time in seconds and stretches the time if
  // the share is larger. With 250 ms and half the turn left, 0.5 exceeds 0.25, so the step lasts
  // 0.25 / 0.5 = 0.5 s.
  if (fraction > duration) duration = fraction != 0.f ? std::fabs(base / fraction) : 0.f;
  if (remaining > 0.f && duration == 0.f) duration = base;
  // A turn of no time still takes a moment, and the rate is worked out from that moment.
  if (!(duration > 0.f)) duration = 0.05f;
  // A step planned from where the last one ended has no span: it turns the short way to its angle.
  const float direction = span != 0.f ? SignOf(span) : SignOf(remaining);
  float rate = std::fabs(remaining / duration) * direction;
  if (!std::isfinite(rate)) rate = 0.f;
  return {duration, rate};
}

Routine Controller::StepRoutine(int row) {
  for (;;) {
    // Checked again for every step, because rows and bearings can be removed while the routine is
    // suspended.
    if (row >= rowCount() || states[size_t(row)].empty() || row >= static_cast<int>(bearings.size())) co_return;
    Ref<Bearing> bearing = bearings[size_t(row)];
    ConfigurableJoint* joint = JointOf(bearing.get());
    // A bearing can be wired before its joint exists, so the routine waits frame by frame and
    // gives up if the bearing goes away.
    while (bearing && !joint) {
      co_await NextFrame();
      joint = JointOf(bearing.get());
    }
    if (!bearing || row >= rowCount() || states[size_t(row)].empty()) co_return;
    // This reference may be used only up to the next co_await: other code can change states while
    // the routine sleeps, so the code after the turn indexes states again.
    const auto& steps = states[size_t(row)];
    const int count = static_cast<int>(steps.size());
    // Removing steps can leave the stored position past the end of the row, so it is clamped to
    // the last step.
    const int k = std::clamp(stateSteps[size_t(row)], 0, count - 1);
    // The angle the turn is measured from. For step 0 of a looping row with four steps this is
    // step 3; without looping it is step 0 itself, which gives PlanStep a span of zero.
    const int previous = k > 0 ? k - 1 : (loop ? count - 1 : 0);
    const Plan plan = PlanStep(steps[size_t(previous)].angle, steps[size_t(k)].angle, StoredAngle(*bearing),
                               steps[size_t(k)].time, syncSpeed, speed);
    const JointDrive hold{kHoldSpring, 0.f, Mathf::Infinity};
    joint->SetAngularXDrive(hold);
    joint->SetAngularYZDrive(hold);
    if (Rigidbody* body = joint->GetComponent<Rigidbody>()) body->AddForce(Vector3::up * 0.01f);
    // PlanStep's duration is above zero, so the body runs and yields at least once per step;
    // otherwise a looping row could spin forever within one frame. A 0.05 s turn at 0.02 s frames
    // advances by 0.02, 0.02 and 0.01.
    for (float t = 0.f; t < plan.duration;) {
      // The last frame moves only for the time left, so the turn ends on its angle.
      const float dt = std::min(Time::deltaTime(), plan.duration - t);
      t += dt;
      if (bearing && bearing->ParentBlock)
        bearing->ParentBlock->SetBearingRotation(bearing->Side, StoredAngle(*bearing) + dt * plan.rate);
      co_await NextFrame();
    }
    if (row >= rowCount()) co_return;
    // The length is read anew, since steps may have been added or removed during the turn. After
    // the last step a looping row returns to step 0, and any other ends its routine with the joint
    // still held.
    const int now = static_cast<int>(states[size_t(row)].size());
    if (k < now - 1) {
      stateSteps[size_t(row)] = k + 1;
    } else if (loop) {
      stateSteps[size_t(row)] = 0;
    } else {
      Log("break");
      co_return;
    }
  }
}

// Takes only the angle and time from the argument; the bearing comes from the row's first step.
// Additions build on one another, so they are sent as OthersBuffered and not as the replaceable
// state used for settings.
void Controller::AddState(int row, const BearingStep& s) {
  if (row < 0 || row >= rowCount() || !std::isfinite(s.angle) || !std::isfinite(s.time)) return;
  auto& steps = states[size_t(row)];
  steps.push_back({s.angle, s.time, steps.front().bearing});
  if (NetworkView* view = networkView(); ConstructionNet::InRoom(view))
    view->RPC("RPCAddState", RpcTarget::OthersBuffered, int32_t(row), s.angle, s.time);
}

// A turn already under way keeps its plan; a changed step counts the next time the row reaches it.
void Controller::SetState(int row, int step, const BearingStep& s) {
  if (row < 0 || row >= rowCount() || !std::isfinite(s.angle) || !std::isfinite(s.time)) return;
  auto& steps = states[size_t(row)];
  if (step < 0 || step >= static_cast<int>(steps.size())) return;
  steps[size_t(step)] = {s.angle, s.time, steps.front().bearing};
  if (NetworkView* view = networkView(); ConstructionNet::InRoom(view))
    view->RPC("RPCSetState", RpcTarget::OthersBuffered, int32_t(row), int32_t(step), s.angle, s.time);
}

void Controller::RemoveState(int row, int step) {
  if (row < 0 || row >= rowCount()) return;
  auto& steps = states[size_t(row)];
  // A row keeps its first step: the lists are never empty.
  if (step < 1 || step >= static_cast<int>(steps.size())) return;
  // stateSteps is left as it is, because StepRoutine clamps the position before using it.
  steps.erase(steps.begin() + step);
  if (NetworkView* view = networkView(); ConstructionNet::InRoom(view))
    view->RPC("RPCRemoveState", RpcTarget::OthersBuffered, int32_t(row), int32_t(step));
}

// Despite the name, the value is a time in milliseconds, used for every step while syncSpeed is
// on: 2000 makes each step last about two seconds, so a larger number turns more slowly.
void Controller::SetSpeed(float value) {
  if (!std::isfinite(value)) return;
  speed = value;
  if (NetworkView* view = networkView(); ConstructionNet::InRoom(view))
    view->RPC("RPCSetSpeed", RpcTarget::OthersBufferedState, value);
}

void Controller::SetLoop(bool value) {
  // Setting the same value again must not restart the rows, which the OnOnAction call below does
  // when the controller is on.
  if (value == loop) return;
  loop = value;
  if (NetworkView* view = networkView(); ConstructionNet::InRoom(view))
    view->RPC("RPCSetLoop", RpcTarget::OthersBufferedState, value);
  OnOnAction();
  AnyUpdate();
}

// Copies the angles and times without the bearing references, which mean nothing to a save or
// another player; rows are matched by position.
ProgrammeLines Controller::Programme() const {
  ProgrammeLines lines;
  for (const auto& row : states) {
    auto& out = lines.emplace_back();
    for (const BearingStep& s : row) out.emplace_back(s.angle, s.time);
  }
  return lines;
}

void Controller::SyncStates() {
  NetworkView* view = networkView();
  if (!ConstructionNet::InRoom(view)) return;
  // The row count travels with the table so the receiver can check one against the other and wait
  // for that many rows.
  view->RPC("RPCSyncStates", RpcTarget::OthersBufferedState, int32_t(rowCount()), ProgrammeTable::Write(Programme()));
}

void Controller::Sync() {
  NetworkView* view = networkView();
  if (!ConstructionNet::InRoom(view)) return;
  // The switch and the settings in one state call: a late joiner needs only the last.
  view->RPC("RPCSyncRotationController", RpcTarget::OthersBufferedState, speed, syncSpeed, loop, isOn());
}

void Controller::AnyUpdate() {
  InterfaceManager* hud = InterfaceManager::Instance.get();
  ControllerSetupPopup* popup = hud ? hud->controllerSetupPopup.get() : nullptr;
  // Reopens the setup popup only if it is showing this controller, so edits elsewhere do not
  // disturb it.
  if (popup && popup->controller.get() == this) popup->Reopen();
}

// Overwrites steps that exist and appends the rest: a freshly wired row with one step, given
// three, has its first replaced and two added. Table rows without a matching bearing row are
// ignored.
void Controller::ApplyProgramme(const ProgrammeLines& table) {
  for (size_t r = 0; r < table.size() && r < states.size(); ++r) {
    auto& steps = states[r];
    Ref<Bearing> bearing = steps.empty() ? Ref<Bearing>() : steps.front().bearing;
    for (size_t k = 0; k < table[r].size(); ++k) {
      const BearingStep s{table[r][k].first, table[r][k].second, bearing};
      if (k < steps.size())
        steps[k] = s;
      else
        steps.push_back(s);
    }
  }
}

// The settings apply at once, but the programme needs rows, which exist only after bearings are
// wired, so it is handed to a routine. If the table is refused, the settings stay restored.
void Controller::SetupFromSave(const MultiblockSave& save) {
  if (!save.controller) {
    Debug::LogError(std::string(kLog) + gameObject()->name() + " has no bearing sequencer record to restore");
    return;
  }
  loop = save.controller->loop;
  speed = std::isfinite(save.controller->speed) ? save.controller->speed : 1.f;
  syncSpeed = save.controller->syncSpeed;
  std::string error;
  std::optional<ProgrammeLines> table = ProgrammeTable::FromNested(save.controller->states, &error);
  if (!table) {
    Debug::LogWarning(Str(kLog, gameObject()->name(), ": the saved programme is refused (", error, ")"));
    return;
  }
  if (!table->empty()) StartRoutine(RestoreStatesRoutine(std::move(*table)));
}

// The table is taken by value so that it lives in the coroutine while it is suspended.
Routine Controller::RestoreStatesRoutine(ProgrammeLines table) {
  // Rows come back as the loader restores the wires, in the order they were saved.
  float waited = 0.f;
  while (rowCount() == 0) {
    if (waited > kRestoreWaitSeconds) {
      Debug::LogWarning(Str(kLog, gameObject()->name(), ": no bearing was wired again; the programme is dropped"));
      co_return;
    }
    co_await NextFrame();
    // Unscaled time lets the limit run out even while game time is paused or slowed.
    waited += Time::unscaledDeltaTime();
  }
  ApplyProgramme(table);
  SyncStates();
  Sync();
}

// A remote call can arrive before this side has wired the bearing it names. The check and the
// change are therefore passed on as functions with a time limit, and the call name goes into the
// log text.
void Controller::Deferred(std::function<bool()> ready, std::function<void()> apply, const char* call) {
  ApplyWhenReady(*this, std::move(ready), std::move(apply), std::string(kLog) + call, kEntryWaitSeconds);
}

void Controller::RPCAddState(int row, float angle, float time) {
  // A negative row or a number that is not finite can never become valid, so it is dropped at
  // once; a row that is merely too high may still appear and is waited for.
  if (row < 0 || !Finite(angle, time, "RPCAddState")) return;
  Deferred([this, row] { return row < rowCount(); },
           [this, row, angle, time] {
             // The row is looked up when the change is applied, not captured beforehand, since the
             // lists may have grown or moved during the wait.
             auto& steps = states[size_t(row)];
             steps.push_back({angle, time, steps.front().bearing});
             AnyUpdate();
           },
           "RPCAddState");
}

void Controller::RPCSetState(int row, int step, float angle, float time) {
  if (row < 0 || step < 0 || !Finite(angle, time, "RPCSetState")) return;
  Deferred([this, row, step] { return row < rowCount() && step < static_cast<int>(states[size_t(row)].size()); },
           [this, row, step, angle, time] {
             auto& steps = states[size_t(row)];
             steps[size_t(step)] = {angle, time, steps.front().bearing};
           },
           "RPCSetState");
  AnyUpdate();
}

void Controller::RPCRemoveState(int row, int step) {
  // Step 0 is refused here as in RemoveState, because the row's bearing reference is read from it.
  if (row < 0 || step < 1) {
    Debug::LogWarning(Str(kLog, "RPCRemoveState of row ", row, " step ", step, " dropped"));
    return;
  }
  Deferred([this, row, step] { return row < rowCount() && step < static_cast<int>(states[size_t(row)].size()); },
           [this, row, step] {
             auto& steps = states[size_t(row)];
             steps.erase(steps.begin() + step);
             AnyUpdate();
           },
           "RPCRemoveState");
}

void Controller::RPCSyncStates(int count, const std::string& json) {
  std::string error;
  std::optional<ProgrammeLines> table = ProgrammeTable::Read(json, &error);
  if (!table || count < 0 || static_cast<size_t>(count) != table->size()) {
    Debug::LogWarning(Str(kLog, "RPCSyncStates dropped: ", table ? "the count does not match the table" : error));
    return;
  }
  // Waits for exactly as many rows as the sender had: a table of three rows is held until three
  // bearings are wired here. The table is copied into the lambda because the local one ends with
  // this call.
  Deferred([this, count] { return rowCount() == count; },
           [this, t = *table] {
             ApplyProgramme(t);
             AnyUpdate();
           },
           "RPCSyncStates");
}

void Controller::RPCSyncRotationController(float value, bool sync, bool loops, bool on) {
  // One bad number drops the whole call, including the switch, so the settings are not applied in
  // part.
  if (!std::isfinite(value)) return void(Debug::LogWarning(Str(kLog, "RPCSyncRotationController dropped")));
  SetIsOn(on);
  syncSpeed = sync;
  speed = value;
  loop = loops;
  AnyUpdate();
}

// The handlers set the field directly instead of calling SetSpeed, which would send the value out
// again.
void Controller::RPCSetSpeed(float value) {
  if (!std::isfinite(value)) return void(Debug::LogWarning(Str(kLog, "RPCSetSpeed dropped")));
  speed = value;
  AnyUpdate();
}

void Controller::RPCSetLoop(bool value) {
  loop = value;
  AnyUpdate();
}

// Steps planned from now on use the common time or their own; a turn in progress finishes at its
// old rate.
void Controller::RPCSetSync(bool value) {
  syncSpeed = value;
  AnyUpdate();
}

}  // namespace game
