#pragma once

#include "engine/scene/TemplateRegistry.h"
#include "game/tools/HandTool.h"

namespace game {

// Throws snowballs: hold "Action" to charge the force slider, release to push a snowball along
// the view with a force that grows with the square of the charge.
class SnowballThrowTool : public HandTool {
 public:
  engine::Ref<engine::GameObject> hitFX;
  engine::Template snowballPrefab;
  ChargeGauge gauge;

  void Deselect() override;
  void UpdateControl() override;
  void Select() override;
  void Use() override;

  // The charge step with this frame's press and release; UpdateControl reads them from the input.
  void Charge(bool pressed, bool released);
  // The snowball thrown, or null when none could be made.
  engine::GameObject* Throw();
};

}  // namespace game
