#pragma once

#include <vector>

#include "engine/core/Routine.h"
#include "game/logic/Mechanism.h"

namespace game {

class MultiBlock;
class Root;

// Holds the machine it sits on still in the air: switched on it takes the machine (splitting it
// off the ground first when it is built on it) and makes it kinematic; switched off it lets go.
class GravitySwitch : public Mechanism {
  TINKER_COMPONENT(GravitySwitch)
 public:
  bool startOn = false;  // editor value: a placed switch takes its machine at once
  bool waitForSeparate = false;

  MultiBlock* multiBlock() { return multiblock(); }
  // The machine it holds, or null.
  Root* held() const;

  // Takes the top Root of its part: ownership, a kinematic body, and the Root's list of holders.
  void UpdateTarget();
  // On when it holds nothing, off when it holds a machine.
  void Toggle();
  // Off, dropping what it holds (the part is being deleted).
  void TurnOff();
  // After placement: takes the machine, or joins the one it holds; an off switch ends off.
  void SetRoot();

  // The first switch waiting for a separation takes the Root it made; false when none waits.
  static bool HandOver();

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 protected:
  void OnOnAction() override;
  void OnOffAction() override;

 private:
  // A player's own action on this copy: it acts whoever owns the part.
  void SwitchLocally(bool on);
  // Acts on the machine: a local action, or the owner's copy when an input switched it.
  bool ActsHere();
  bool Holding();
  void Grab();
  void Release();
  // The Root that lists this switch among its holders (a copy that did not grab it itself).
  Root* ListedRoot();
  engine::Routine GrabWhenLoaded();
  engine::Routine JoinWhenLoaded();
  static std::vector<engine::Ref<GravitySwitch>>& All();

  engine::Ref<Root> target_;
  engine::RoutineHandle grabLater_;
  bool local_ = false;
};

}  // namespace game
