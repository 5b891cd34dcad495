#pragma once

#include "game/logic/SetupPopupScript.h"

namespace engine {
class InputField;
class Toggle;
}  // namespace engine

namespace game {

class Timer;

// The timer's setup window: the delay in milliseconds and the two edge switches.
class TimerSetupPopup : public SetupPopupScript {
  TINKER_COMPONENT(TimerSetupPopup)
 public:
  engine::Ref<Timer> timer;
  engine::Ref<engine::InputField> inputField;
  engine::Ref<engine::Toggle> onOn;
  engine::Ref<engine::Toggle> onOff;

  void Open(Timer* t);
  // Text that is not a finite number changes nothing.
  void UpdateTimer();
  void ToggleOnOn();
  void ToggleOnOff();
};

}  // namespace game
