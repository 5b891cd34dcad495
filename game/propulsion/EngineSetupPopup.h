#pragma once

#include "game/logic/SetupPopupWithSlider.h"

namespace game {

class EngineMechanism;
class PlasmaGun;
class TVCamera;

// The one-slider setup window of the powered parts (the engine's speed, the thruster's thrust and
// the hover engine's force, with the hover engine's height on the second slider), of the camera
// part's field of view and of the plasma gun's beam length. The slider serves the last opening.
class EngineSetupPopup : public SetupPopupWithSlider {
  TINKER_COMPONENT(EngineSetupPopup)
 public:
  static constexpr float kMaxHeight = 15.f;

  engine::Ref<EngineMechanism> engineMechanism;
  engine::Ref<TVCamera> tVCamera;
  engine::Ref<PlasmaGun> plasmaGun;

  void Open(EngineMechanism* part);
  void Open(TVCamera* camera);
  void Open(PlasmaGun* gun);
  // Bound to the main slider's value change in the window's template.
  void OnSliderValueChanged();
  void OnHeightSliderChanged(float value);
};

}  // namespace game
