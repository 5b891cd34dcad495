/*
 * Runs a timed programme of on and off steps for each wired part. Add gives a part its own
 * channel; states, stateSteps and isOnFor hold that channel's steps, position and output at the
 * same place, so they must grow and shrink together. Switching on starts one StepRoutine per
 * channel, which waits, calls Step to drive the part and moves on. In a room the owner's copy does
 * the stepping and sends each position to the others. Step edits are applied locally and then
 * sent; received ones go through Deferred, since the channel they name may not exist yet.
 */
#include "game/logic/TimerController.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/net/NetworkClient.h"
#include "engine/net/NetworkView.h"
#include "game/construction/ConstructionNet.h"
#include "game/logic/EntryWait.h"
#include "game/logic/ItemsConnector.h"
#include "game/logic/LogicGate.h"
#include "game/logic/Timer.h"
#include "game/persistence/SaveRecords.h"

namespace game {

using namespace engine;

namespace {
constexpr const char* kLog = "[TimerController]: ";

// Infinities fail as well as NaN. The call name goes into the warning, so the log tells which
// message was dropped.
bool Finite(float value, const char* call) {
  if (std::isfinite(value)) return true;
  Debug::LogWarning(Str(kLog, call, " with a time that is not a number dropped"));
  return false;
}
}  // namespace

// The lambda runs once, when this static is initialised. Its strings must match the names given to
// view->RPC.
const bool TimerController::rpcRegistered = [] {
  using T = TimerController;
  RemoteCalls::Register<T, void(int, bool, float)>("RPCAddState", &T::RPCAddState);
  RemoteCalls::Register<T, void(int, int, bool, float)>("RPCSetState", &T::RPCSetState);
  RemoteCalls::Register<T, void(int, int)>("RPCRemoveState", &T::RPCRemoveState);
  RemoteCalls::Register<T, void(int, const std::string&)>("RPCSyncStates", &T::RPCSyncStates);
  RemoteCalls::Register<T, void(int, int)>("RPCSetNumber", &T::RPCSetNumber);
  RemoteCalls::Register<T, void(int)>("RPCSetTime", &T::RPCSetTime);
  RemoteCalls::Register<T, void(bool)>("RPCSetLoop", &T::RPCSetLoop);
  RemoteCalls::Register<T, void(bool)>("RPCSetSync", &T::RPCSetSync);
  RemoteCalls::Register<T, void(const std::string&, const NetMessageInfo&)>("RPCSetUser", &T::RPCSetUser);
  return true;
}();

void TimerController::Start() {
  inputActivator();
  NetworkView* view = networkView();
  // leftHooked_ keeps a repeated Start from subscribing twice. Without a view or client nothing is
  // hooked and the flag stays false.
  if (NetworkClient* client = view ? view->client() : nullptr; client && !leftHooked_) {
    leftHooked_ = true;
    // The editing lock goes with a player who leaves while holding it.
    client->onPlayerLeftRoom.Subscribe(this, [this](const NetPlayer& p) { OnPlayerLeft(p); });
  }
}

InputActivator* TimerController::inputActivator() {
  if (!_inputActivator) _inputActivator = GetComponent<InputActivator>();
  return _inputActivator.get();
}

// Channels of 2, 5 and 1 steps give 5; no channels give 0.
int TimerController::lenght() const {
  size_t longest = 0;
  for (const auto& channel : states) longest = std::max(longest, channel.size());
  return static_cast<int>(longest);
}

bool TimerController::OutputFor(int index) const {
  // Indexes count from 1, as UpdateIndexes hands them out: index 1 reads channel 0. Index 0 or one
  // past the last channel gives false.
  const int channel = index - 1;
  return channel >= 0 && channel < static_cast<int>(isOnFor.size()) && isOnFor[size_t(channel)];
}

bool TimerController::Decides() {
  NetworkView* view = networkView();
  // Outside a room there is nobody to defer to, so the local copy decides.
  return !ConstructionNet::InRoom(view) || view->IsMine();
}

int TimerController::ChannelOf(const Mechanism* part) const {
  // The first step is enough to identify the part, because the steps of a channel share one
  // mechanism.
  for (size_t i = 0; i < states.size(); ++i)
    if (!states[i].empty() && states[i][0].mechanism.get() == part) return static_cast<int>(i);
  return -1;
}

void TimerController::RemoveChannel(int channel) {
  // Accepts the -1 of ChannelOf, so callers can pass its result on without a check.
  if (channel < 0 || channel >= channelCount()) return;
  const auto at = static_cast<std::ptrdiff_t>(channel);
  // All three lists lose the same position; missing one would shift the outputs or positions of
  // the later channels.
  states.erase(states.begin() + at);
  stateSteps.erase(stateSteps.begin() + at);
  isOnFor.erase(isOnFor.begin() + at);
}

void TimerController::Add(Mechanism* part) {
  // A part has at most one channel, so adding it again changes nothing.
  if (!part || ChannelOf(part) >= 0) return;
  // A new channel starts with one off step of 100 ms. This first step also carries the part that
  // later steps copy.
  states.push_back({TimerState{false, 100.f, part}});
  stateSteps.push_back(0);
  isOnFor.push_back(part->isOn());
  AppendOnce(mechanisms, part);
  UpdateIndexes();
  // Existing channels go back to step 0 too, so that old and new ones start together if the input
  // is on.
  StopAll();
  if (isOn()) OnOnAction();
}

void TimerController::RemoveB(Mechanism* part) {
  // Later channels move down by one, so the parts are renumbered and the routines, which hold
  // channel numbers, are started afresh.
  RemoveChannel(ChannelOf(part));
  std::erase_if(mechanisms, [part](const Ref<Mechanism>& m) { return !m || m.get() == part; });
  UpdateIndexes();
  StopAll();
  if (isOn()) OnOnAction();
}

void TimerController::Remove(Mechanism* part) {
  RemoveChannel(ChannelOf(part));
  std::erase_if(mechanisms, [part](const Ref<Mechanism>& m) { return !m || m.get() == part; });
  ItemsConnector* rules = ItemsConnector::Instance.get();
  Connection* own = GetComponentInChildren<Connection>(true);
  Connection* other = part ? part->GetComponentInChildren<Connection>(true) : nullptr;
  // Unlike RemoveB, this also takes the wire between the two connections away, and it does not
  // restart the channels.
  if (rules && own && other) rules->DisconnectSynced(own, other);
  UpdateIndexes();
}

void TimerController::UpdateIndexes() {
  // After the first of three channels is removed, the parts that had indexes 2 and 3 get 1 and 2.
  for (size_t i = 0; i < states.size(); ++i)
    if (!states[i].empty())
      if (Mechanism* part = states[i][0].mechanism.get()) part->SetIndex(static_cast<int>(i) + 1);
}

void TimerController::OnOnAction() {
  if (!isOn()) return;
  // Clears the routines of an earlier start; otherwise a channel would be stepped by two at once.
  StopAll();
  for (int i = 0; i < channelCount(); ++i) stepRoutines.push_back(StartRoutine(StepRoutine(i)));
}

// Rewinds the channels without ending their routines; Step holds the outputs back while an input
// is connected and off.
void TimerController::OnOffAction() { std::fill(stateSteps.begin(), stateSteps.end(), 0); }

void TimerController::StopAll() {
  std::fill(stateSteps.begin(), stateSteps.end(), 0);
  for (RoutineHandle& h : stepRoutines) StopRoutine(h);
  stepRoutines.clear();
}

Routine TimerController::StepRoutine(int channel) {
  for (;;) {
    if (channel >= channelCount() || states[size_t(channel)].empty()) co_return;
    // A copy that does not decide keeps looping without stepping. If it becomes the decider, it
    // goes on from the position RPCSetNumber last stored.
    if (!Decides()) {
      co_await Seconds(time / 1000.0);
      Log("skip");
      continue;
    }
    const auto& steps = states[size_t(channel)];
    // Steps may have been removed since the position was stored: position 3 with two steps left
    // becomes 1. The emptiness test above keeps the upper bound from falling below 0.
    const int at = std::clamp(stateSteps[size_t(channel)], 0, static_cast<int>(steps.size()) - 1);
    // With syncTime each step takes the common time, otherwise its own: time 500 gives 0.5 s, a
    // step timer of 100 gives 0.1 s.
    double wait = (syncTime ? static_cast<double>(time) : static_cast<double>(steps[size_t(at)].timer)) / 1000.0;
    // A zero wait becomes 0.05 s, so that a looping channel of zero steps does not spin.
    if (wait == 0.0) wait = 0.05;
    co_await Seconds(wait);
    // The channel may have gone during the wait, so it is tested again. The steps reference from
    // before the wait must not be used from here on, as adding or removing channels can invalidate
    // it.
    if (channel >= channelCount() || states[size_t(channel)].empty()) co_return;
    Step(channel);
    const int count = static_cast<int>(states[size_t(channel)].size());
    // Three steps run 0, 1, 2 and then start over at 0 with loop set; without it the routine ends
    // and the position stays at 2.
    if (stateSteps[size_t(channel)] < count - 1) {
      ++stateSteps[size_t(channel)];
    } else if (loop) {
      stateSteps[size_t(channel)] = 0;
    } else {
      co_return;
    }
  }
}

void TimerController::Step(int channel) {
  if (channel < 0 || channel >= channelCount() || states[size_t(channel)].empty()) return;
  // With no input connected the programme drives its parts whatever the on state is.
  if (isInputConnected() && !isOn()) return;
  Log("step " + std::to_string(channel));
  auto& steps = states[size_t(channel)];
  const int at = std::clamp(stateSteps[size_t(channel)], 0, static_cast<int>(steps.size()) - 1);
  // A copy, so its values hold even if the call on the part changes the step lists.
  const TimerState s = steps[size_t(at)];
  // Written before the part is called, so that OutputFor already gives the new state. A LogicGate
  // is asked to update its status instead of being set.
  isOnFor[size_t(channel)] = s.state;
  if (Mechanism* part = s.mechanism.get()) {
    if (auto* gate = dynamic_cast<LogicGate*>(part))
      gate->UpdateStatus();
    else
      part->SetOn(s.state);
  }
  NetworkView* view = networkView();
  // Only the latest position of each channel matters to a late joiner.
  if (ConstructionNet::InRoom(view))
    view->RPC("RPCSetNumber", RpcTarget::OthersBufferedStateAt, int32_t(channel), int32_t(at));
}

void TimerController::AddState(int channel, const TimerState& s) {
  if (channel < 0 || channel >= channelCount() || !std::isfinite(s.timer)) return;
  auto& steps = states[size_t(channel)];
  // The part comes from the first step and the mechanism in s is ignored, which keeps a channel on
  // one part. The new step is complete before the list can reallocate.
  steps.push_back({s.state, s.timer, steps.front().mechanism});
  NetworkView* view = networkView();
  if (ConstructionNet::InRoom(view))
    view->RPC("RPCAddState", RpcTarget::OthersBuffered, int32_t(channel), s.state, s.timer);
}

void TimerController::SetState(int channel, int step, const TimerState& s) {
  if (channel < 0 || channel >= channelCount() || !std::isfinite(s.timer)) return;
  auto& steps = states[size_t(channel)];
  if (step < 0 || step >= static_cast<int>(steps.size())) return;
  // Replaces state and delay together; the part is again taken from the first step.
  steps[size_t(step)] = {s.state, s.timer, steps.front().mechanism};
  NetworkView* view = networkView();
  if (ConstructionNet::InRoom(view))
    view->RPC("RPCSetState", RpcTarget::OthersBuffered, int32_t(channel), int32_t(step), s.state, s.timer);
}

void TimerController::RemoveState(int channel, int step) {
  if (channel < 0 || channel >= channelCount()) return;
  auto& steps = states[size_t(channel)];
  // A channel keeps its first step: the lists are never empty.
  if (step < 1 || step >= static_cast<int>(steps.size())) return;
  // A position past the new end is not corrected here; StepRoutine and Step clamp it when they
  // read it.
  steps.erase(steps.begin() + step);
  NetworkView* view = networkView();
  if (ConstructionNet::InRoom(view))
    view->RPC("RPCRemoveState", RpcTarget::OthersBuffered, int32_t(channel), int32_t(step));
}

void TimerController::SetTime(int value) {
  time = value;
  NetworkView* view = networkView();
  if (ConstructionNet::InRoom(view)) view->RPC("RPCSetTime", RpcTarget::OthersBufferedState, int32_t(value));
}

ProgrammeLines TimerController::Programme() const {
  ProgrammeLines lines;
  for (const auto& channel : states) {
    auto& out = lines.emplace_back();
    // Each step becomes a pair of state and delay: on for 100 and off for 250 give (1, 100) and
    // (0, 250). The part is left out, as ApplyProgramme takes it from the receiving channel.
    for (const TimerState& s : channel) out.emplace_back(s.state ? 1.f : 0.f, s.timer);
  }
  return lines;
}

void TimerController::SyncStates() {
  NetworkView* view = networkView();
  if (!ConstructionNet::InRoom(view)) return;
  // The whole programme: it stands for every edit before it for a late joiner.
  view->RPC("RPCSyncStates", RpcTarget::OthersBufferedState, int32_t(channelCount()),
            ProgrammeTable::Write(Programme()));
}

void TimerController::ApplyProgramme(const ProgrammeLines& table) {
  // Rows without a channel are ignored. Three rows of steps on a channel with one step replace
  // that step and append two; steps beyond the end of the table's row stay as they are.
  for (size_t i = 0; i < table.size() && i < states.size(); ++i) {
    auto& steps = states[i];
    Ref<Mechanism> part = steps.empty() ? Ref<Mechanism>() : steps.front().mechanism;
    for (size_t k = 0; k < table[i].size(); ++k) {
      const TimerState s{table[i][k].first != 0.f, table[i][k].second, part};
      if (k < steps.size())
        steps[k] = s;
      else
        steps.push_back(s);
    }
  }
}

void TimerController::SetUser(bool inUse) {
  NetworkView* view = networkView();
  if (!ConstructionNet::InRoom(view)) return;
  if (inUse) {
    // Sent to all, the sender included, so usingBy changes in RPCSetUser under the same test
    // everywhere and not here.
    view->RPC("RPCSetUser", RpcTarget::AllBufferedState, view->client()->UserId());
  } else {
    view->RPC("RPCSetUser", RpcTarget::AllBufferedState, std::string());
    Sync();
  }
}

void TimerController::SetupFromSave(const MultiblockSave& save) {
  if (!save.timerController) {
    Debug::LogError(std::string(kLog) + gameObject()->name() + " has no timed sequencer record to restore");
    return;
  }
  // These three settings need no channels and are restored at once; they stay restored even if the
  // programme turns out unreadable.
  loop = save.timerController->loop;
  time = save.timerController->time;
  syncTime = save.timerController->syncTime;
  std::optional<ProgrammeLines> table = ProgrammeTable::FromNested(save.timerController->states);
  if (!table) {
    Debug::LogWarning(std::string(kLog) + gameObject()->name() + ": the saved programme is not a table; kept empty");
    return;
  }
  StartRoutine(RestoreRoutine(std::move(*table)));
}

// The table is taken by value because the routine outlives the call that starts it; a reference
// would dangle after the first wait.
Routine TimerController::RestoreRoutine(ProgrammeLines table) {
  if (!table.empty()) {
    // Channels come back as the loader restores the wires, in the order they were saved.
    float waited = 0.f;
    while (channelCount() < static_cast<int>(table.size())) {
      // Stops waiting after kRestoreWaitSeconds. With three channels saved and two wired by then,
      // the first two rows are applied.
      if (waited > kRestoreWaitSeconds) {
        Debug::LogWarning(Str(kLog, gameObject()->name(), ": ", table.size(), " channels saved, ", channelCount(),
                              " wired again; the programme is applied to those"));
        break;
      }
      co_await NextFrame();
      // Unscaled time lets the limit run out even when game time is slowed or stopped.
      waited += Time::unscaledDeltaTime();
    }
  }
  ApplyProgramme(table);
  SyncStates();
  Sync();
}

void TimerController::Deferred(std::function<bool()> ready, std::function<void()> apply, const char* call) {
  // ready tests whether the target exists and apply makes the change. Both may run after the
  // caller has returned, so they must capture values and not references to locals.
  ApplyWhenReady(*this, std::move(ready), std::move(apply), std::string(kLog) + call, kEntryWaitSeconds);
}

void TimerController::RPCAddState(int channel, bool state, float timer) {
  if (channel < 0 || !Finite(timer, "RPCAddState")) return;
  // The steps are looked up inside apply, since the lists may have moved between arrival and use.
  Deferred([this, channel] { return channel < channelCount(); },
           [this, channel, state, timer] {
             auto& steps = states[size_t(channel)];
             steps.push_back({state, timer, steps.front().mechanism});
           },
           "RPCAddState");
}

void TimerController::RPCSetState(int channel, int step, bool state, float timer) {
  if (channel < 0 || step < 0 || !Finite(timer, "RPCSetState")) return;
  // Waits for the step as well as the channel, as the message that adds the step may still be
  // pending.
  Deferred([this, channel, step] { return channel < channelCount() && step < int(states[size_t(channel)].size()); },
           [this, channel, step, state, timer] {
             auto& steps = states[size_t(channel)];
             steps[size_t(step)] = {state, timer, steps.front().mechanism};
           },
           "RPCSetState");
}

void TimerController::RPCRemoveState(int channel, int step) {
  // Step 0 is refused as in RemoveState, because the other methods read the part from
  // steps.front().
  if (channel < 0 || step < 1) {
    Debug::LogWarning(Str(kLog, "RPCRemoveState of channel ", channel, " step ", step, " dropped"));
    return;
  }
  Deferred([this, channel, step] { return channel < channelCount() && step < int(states[size_t(channel)].size()); },
           [this, channel, step] {
             auto& steps = states[size_t(channel)];
             steps.erase(steps.begin() + step);
           },
           "RPCRemoveState");
}

void TimerController::RPCSyncStates(int count, const std::string& json) {
  std::string error;
  std::optional<ProgrammeLines> table = ProgrammeTable::Read(json, &error);
  // The count is sent beside the table as a cross-check: a count of 3 with two rows drops the
  // message.
  if (!table || count < 0 || static_cast<size_t>(count) != table->size()) {
    Debug::LogWarning(Str(kLog, "RPCSyncStates dropped: ", table ? "the count does not match the table" : error));
    return;
  }
  // Waits for exactly this many channels, so that rows and channels pair up. The table is copied
  // into the lambda because the local one ends with this call.
  Deferred([this, count] { return channelCount() == count; }, [this, t = *table] { ApplyProgramme(t); },
           "RPCSyncStates");
}

void TimerController::RPCSetNumber(int channel, int step) {
  // Positions are not deferred: one for a channel that is not there yet is dropped without a
  // warning.
  if (channel < 0 || channel >= channelCount()) return;
  if (step < 0 || step >= static_cast<int>(states[size_t(channel)].size())) {
    Debug::LogWarning(Str(kLog, "RPCSetNumber with step ", step, " out of range dropped"));
    return;
  }
  stateSteps[size_t(channel)] = step;
}

void TimerController::RPCSetTime(int value) { time = value; }

void TimerController::RPCSetLoop(bool value) { loop = value; }

void TimerController::RPCSetSync(bool value) { syncTime = value; }

void TimerController::RPCSetUser(const std::string& user, const NetMessageInfo& info) {
  NetworkView* view = networkView();
  NetworkClient* client = view ? view->client() : nullptr;
  const CurrentRoom* room = client ? client->room() : nullptr;
  // The player is looked up from the message's sender, so the user named in the text can be
  // checked against who sent it.
  const NetPlayer* sender = room ? room->Player(info.sender) : nullptr;
  if (!sender) return void(Debug::LogWarning(Str(kLog, "RPCSetUser from a player not in the room dropped")));
  // A player takes the lock for themself only, and only the holder gives it back.
  const bool take = !user.empty() && user == sender->userId && (usingBy.empty() || usingBy == user);
  // While one player holds the lock, a take or a release from another is refused; the holder may
  // take it again without effect.
  const bool release = user.empty() && (usingBy.empty() || usingBy == sender->userId);
  if (!take && !release) {
    Debug::LogWarning(Str(kLog, "RPCSetUser from ", sender->nickName, " refused: the lock is not theirs"));
    return;
  }
  usingBy = user;
}

void TimerController::OnPlayerLeft(const NetPlayer& player) {
  // Each subscribed copy clears its own usingBy, so no message is needed.
  if (!usingBy.empty() && player.userId == usingBy) usingBy.clear();
}

}  // namespace game
