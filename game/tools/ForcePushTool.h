#pragma once

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/tools/HandTool.h"

namespace game {

// Pushes what is within arm's reach along the view with the charge of the force slider; a push
// into empty air throws the pusher back instead.
class ForcePushTool : public HandTool {
 public:
  bool charging = false;
  engine::Ref<engine::CanvasGroup> sliderGroup;
  engine::RoutineHandle fadeInRoutine;
  engine::RoutineHandle fadeOutRoutine;
  engine::Ref<engine::Behaviour> routineHost;

  static constexpr float kReach = 5.f;

  void Deselect() override;
  void UpdateControl() override;
  void Select() override;
  void Use() override;

  // The charge step with this frame's press and release; UpdateControl reads them from the input.
  void Charge(bool pressed, bool released);

 private:
  void FadeInSlider();
  void FadeOutSlider();
};

}  // namespace game
