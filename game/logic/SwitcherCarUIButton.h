#pragma once

#include "engine/core/Component.h"

namespace engine {
class Image;
}

namespace game {

class Switcher;

// An on-screen button of the vehicle panel that flips a switch wired to the seat.
class SwitcherCarUIButton : public engine::Behaviour {
  TINKER_COMPONENT(SwitcherCarUIButton)
 public:
  engine::Ref<game::Switcher> Switcher;
  engine::Ref<engine::Image> Status;  // the first child image when not set

  void OnButtonClicked();
  // Green while the switch is on, red while off.
  void UpdateStatus();

 private:
  engine::Image* status();
};

}  // namespace game
