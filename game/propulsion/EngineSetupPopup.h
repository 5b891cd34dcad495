#pragma once

#include "game/logic/SetupPopupWithSlider.h"

namespace game {

class EngineMechanism;

// The one-slider setup window of the powered parts: the engine's speed, the thruster's thrust and
// the hover engine's force, with the hover engine's height on the second slider.
class EngineSetupPopup : public SetupPopupWithSlider {
  TINKER_COMPONENT(EngineSetupPopup)
 public:
  static constexpr float kMaxHeight = 15.f;

  engine::Ref<EngineMechanism> engineMechanism;

  void Open(EngineMechanism* part);
  // Bound to the main slider's value change in the window's template.
  void OnSliderValueChanged();
  void OnHeightSliderChanged(float value);
};

}  // namespace game
