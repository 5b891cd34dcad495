#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/ui/Image.h"

namespace game {

// Makes a HUD control pulse under a translucent white overlay so the player notices it. While the
// tutorial runs a control carrying it pulses whenever it is shown.
class HighlightOnEnable : public engine::Behaviour {
  TINKER_COMPONENT(HighlightOnEnable)
 public:
  engine::Ref<engine::Image> image;
  // One pulse, in seconds.
  float duration = 1.0f;
  engine::RoutineHandle pulseRoutine;

  // Starts the pulse again from the overlay's current colour.
  void HighLight();
  void StopHighLight();
  bool pulsing() const { return pulseRoutine.running(); }

  void OnEnable() override;

 private:
  engine::Routine Pulse();
  void MakeOverlay();
};

}  // namespace game
