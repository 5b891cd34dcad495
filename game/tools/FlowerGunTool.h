#pragma once

#include "game/tools/HandTool.h"

namespace game {

// Sprays its model's particle effect: the longer the charge, the narrower and faster the spray.
// In a room the others replay the same spray, seed included.
class FlowerGunTool : public HandTool {
 public:
  ChargeGauge gauge;

  void Deselect() override;
  void UpdateControl() override { gauge.OnUpdate(); }
  void Select() override;
  void Use() override;
};

}  // namespace game
