#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/net/RemoteCalls.h"
#include "game/logic/Mechanism.h"
#include "game/logic/ProgrammeTable.h"

namespace game {

class Bearing;

// One step of a row: the angle its bearing turns to and how long the turn takes, in milliseconds.
struct BearingStep {
  float angle = 0.f;
  float time = 1000.f;
  engine::Ref<Bearing> bearing;
};

// Turns the bearings wired to it through a programme of angles, one row per bearing, each row at
// its own pace. Every copy runs the rows itself; edits and the switch travel to the other players.
class Controller : public Mechanism {
  TINKER_COMPONENT(Controller)
 public:
  static constexpr float kEntryWaitSeconds = 10.f;
  static constexpr float kRestoreWaitSeconds = 30.f;
  // The stiff drive a bearing holds while its row runs.
  static constexpr float kHoldSpring = 50000.f;

  std::vector<engine::Ref<Bearing>> bearings;
  float speed = 1.f;
  std::vector<std::vector<BearingStep>> states;
  std::vector<int> stateSteps;
  bool loop = false;
  bool syncSpeed = false;
  std::vector<engine::RoutineHandle> coroutines;

  int Lenght();
  int rowCount() const { return static_cast<int>(states.size()); }

  void ConnectBearing(Bearing* bearing);
  void DisconnectBearing(Bearing* bearing);
  void StopAll();

  void AddState(int row, const BearingStep& s);
  void SetState(int row, int step, const BearingStep& s);
  void RemoveState(int row, int step);
  void SetSpeed(float value);
  void SetLoop(bool value);
  void SyncStates();
  void Sync() override;
  // The HUD's window on this sequencer, when it is shown, follows the change.
  void AnyUpdate();

  ProgrammeLines Programme() const;
  void ApplyProgramme(const ProgrammeLines& table);

  // The turn of one step: how long it takes and how fast the stored angle moves (degrees a second).
  struct Plan {
    float duration = 0.f;
    float rate = 0.f;
  };
  static Plan PlanStep(float previousAngle, float target, float current, float timeMs, bool sync, float speedMs);

  void SetupFromSave(const MultiblockSave& save) override;

  void RPCAddState(int row, float angle, float time);
  void RPCSetState(int row, int step, float angle, float time);
  void RPCRemoveState(int row, int step);
  void RPCSyncStates(int count, const std::string& json);
  void RPCSyncRotationController(float speed, bool syncSpeed, bool loop, bool on);
  void RPCSetSpeed(float value);
  void RPCSetLoop(bool value);
  void RPCSetSync(bool value);

  static const bool rpcRegistered;

 protected:
  void OnOnAction() override;
  void OnOffAction() override { StopAll(); }
  void OnDisconnected() override { StopAll(); }

 private:
  engine::Routine StepRoutine(int row);
  engine::Routine RestoreStatesRoutine(ProgrammeLines table);
  void Deferred(std::function<bool()> ready, std::function<void()> apply, const char* call);
};

}  // namespace game
