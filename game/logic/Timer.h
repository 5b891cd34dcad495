#pragma once

#include <vector>

#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "game/logic/Mechanism.h"
#include "game/logic/MechanismList.h"

namespace game {

// A delay line: whatever switches the timer sets its on state, and after the delay the state is
// passed on as the output (isOnFor) to the parts wired to it. Only the deciding copy runs the
// delay; the others mirror it and play the bar.
class Timer : public Mechanism, public IMechanismList {
  TINKER_COMPONENT(Timer)
 public:
  bool onOn = true;    // false: the switch-on edge passes after 0.05 s
  bool onOff = true;   // false: the switch-off edge passes after 0.05 s
  float timer = 10.f;  // the delay in milliseconds
  bool isOnFor = false;
  std::vector<engine::Ref<Mechanism>> mechanisms;
  engine::Ref<engine::Transform> mask;
  bool isRunning = false;

  InputActivator* inputActivator();

  // A part that follows the timer's output joins here.
  void AddMechanism(Mechanism* mechanism);
  void RemoveMechanism(Mechanism* mechanism) override;

  void SetTimer(float value);
  void SetOnOn(bool value);
  void SetOnOff(bool value);
  void SetIsOnFor(bool value);

  void RPCSetTimer(float value);
  void RPCSetOnOn(bool value);
  void RPCSetOnOff(bool value);
  void RPCSetIsOnFor(bool value);
  void RPCCoroutine(bool value, float time);
  void RPCSyncTimer(bool on, bool onFor, float time);

  void Sync() override;
  void SetupFromSave(const MultiblockSave& save) override;

  static const bool rpcRegistered;

 protected:
  void OnOnAction() override;
  void OnOffAction() override;

 private:
  engine::Routine SwitchRoutine(bool value);
  engine::Routine AnimateMask(bool value, float time);
  void PlaceMask(float x);
  engine::Ref<InputActivator> _inputActivator;
  engine::RoutineHandle _animation;
};

}  // namespace game
