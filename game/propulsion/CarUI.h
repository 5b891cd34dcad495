#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/scene/TemplateRegistry.h"

namespace game {

class DriverSeat;
class InputActivator;
class SwitcherCarUIButton;

// The vehicle panel: the arrows that do something for the seat being driven, and one button for
// every push button or switch wired to the seat, numbered as on the seat. Keys 1-9 press them too.
class CarUI : public engine::Behaviour {
  TINKER_COMPONENT(CarUI)
 public:
  engine::Ref<game::DriverSeat> DriverSeat;
  engine::Ref<engine::Transform> ButtonsRoot;
  engine::Template SwitcherButtonPrefab;
  engine::Template ButtonButtonPrefab;
  engine::Ref<engine::GameObject> leftArrow, rightArrow, forwardArrow, backwardArrow;
  std::vector<engine::Ref<InputActivator>> buttonActivators;
  std::vector<engine::Ref<SwitcherCarUIButton>> switcherButtons;

  void Init(game::DriverSeat* seat);
  void PressButton(int number);
  void ReleaseButton(int number);
  void Update() override;
};

}  // namespace game
