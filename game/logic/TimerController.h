#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/net/RemoteCalls.h"
#include "game/logic/InputActivator.h"
#include "game/logic/Mechanism.h"
#include "game/logic/ProgrammeTable.h"

namespace engine {
struct NetPlayer;
}

namespace game {

struct TimerControllerSave;

// One step of a channel: the state its part takes and the wait before it, in milliseconds.
struct TimerState {
  bool state = false;
  float timer = 100.f;
  engine::Ref<Mechanism> mechanism;
};

// Plays a programme of on/off steps on the parts wired to its output, one channel per part, each
// channel at its own pace. Only the deciding copy steps; the others mirror the programme and follow
// the step positions.
class TimerController : public Mechanism {
  TINKER_COMPONENT(TimerController)
 public:
  // How long a received edit waits for its channel or step to be wired on this copy.
  static constexpr float kEntryWaitSeconds = 10.f;
  // How long a restored programme waits for its parts to be wired again.
  static constexpr float kRestoreWaitSeconds = 30.f;

  std::vector<std::vector<TimerState>> states;
  std::vector<int> stateSteps;
  std::vector<bool> isOnFor;
  std::vector<engine::Ref<Mechanism>> mechanisms;
  std::string usingBy;
  int time = 0;
  bool loop = false;
  bool syncTime = false;
  std::vector<engine::RoutineHandle> stepRoutines;

  InputActivator* inputActivator();
  // The longest channel's number of steps.
  int lenght() const;
  int channelCount() const { return static_cast<int>(states.size()); }
  // The output of the channel numbered `index` (from 1); off for a number it does not have.
  bool OutputFor(int index) const;

  // Channels.
  void Add(Mechanism* part);
  void RemoveB(Mechanism* part);
  void Remove(Mechanism* part);
  void UpdateIndexes();

  void StopAll();
  void Step(int channel);

  // Programme edits, sent to the other players.
  void AddState(int channel, const TimerState& s);
  void SetState(int channel, int step, const TimerState& s);
  void RemoveState(int channel, int step);
  void SetTime(int value);
  void SyncStates();
  void SetUser(bool inUse);

  ProgrammeLines Programme() const;
  // Replaces or appends the steps the table names; the rest stay.
  void ApplyProgramme(const ProgrammeLines& table);

  void SetupFromSave(const MultiblockSave& save) override;

  void RPCAddState(int channel, bool state, float timer);
  void RPCSetState(int channel, int step, bool state, float timer);
  void RPCRemoveState(int channel, int step);
  void RPCSyncStates(int count, const std::string& json);
  void RPCSetNumber(int channel, int step);
  void RPCSetTime(int value);
  void RPCSetLoop(bool value);
  void RPCSetSync(bool value);
  void RPCSetUser(const std::string& user, const engine::NetMessageInfo& info);

  void Start() override;

  static const bool rpcRegistered;

 protected:
  void OnOnAction() override;
  void OnOffAction() override;

 private:
  engine::Routine StepRoutine(int channel);
  engine::Routine RestoreRoutine(ProgrammeLines table);
  void Deferred(std::function<bool()> ready, std::function<void()> apply, const char* call);
  bool Decides();
  int ChannelOf(const Mechanism* part) const;
  void RemoveChannel(int channel);
  void OnPlayerLeft(const engine::NetPlayer& player);
  engine::Ref<InputActivator> _inputActivator;
  bool leftHooked_ = false;
};

}  // namespace game
