#pragma once

#include "game/logic/SetupPopupScript.h"

namespace engine {
class Slider;
class Toggle;
}  // namespace engine

namespace game {

class Sensor;

// The sensor's setup window: beam length, mode, and what the beam sees.
class SensorSetupPopup : public SetupPopupScript {
  TINKER_COMPONENT(SensorSetupPopup)
 public:
  engine::Ref<game::Sensor> Sensor;
  engine::Ref<engine::Slider> Slider;
  engine::Ref<engine::Text> DistanceValueText;
  engine::Ref<engine::Toggle> player;
  engine::Ref<engine::Toggle> objects;
  engine::Ref<engine::Toggle> environment;
  engine::Ref<engine::Text> ModeValueText;

  void Open(game::Sensor* sensor);
  // The handlers below leave a sensor that is gone alone; the window's own controls still move.
  void OnSliderValueChanged();
  void OnChangeModeClicked();
  void TogglePlayer();
  void ToggleObjects();
  void ToggleEnviroment();

 private:
  void ShowMode(bool switchMode);
};

}  // namespace game
