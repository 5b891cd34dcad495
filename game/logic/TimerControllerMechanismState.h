#pragma once

#include "engine/core/Component.h"

namespace engine {
class Image;
class InputField;
class Text;
}  // namespace engine

namespace game {

class Fade;
class TimerControllerMechanism;

// One step of a row: its state button and its time field. Its place among the row's children,
// minus the row's heading, is the step.
class TimerControllerMechanismState : public engine::Behaviour {
  TINKER_COMPONENT(TimerControllerMechanismState)
 public:
  engine::Ref<Fade> timeFade;
  float time = 0.f;
  engine::Ref<engine::Text> stateText;
  engine::Ref<engine::Image> stateImage;
  engine::Ref<engine::InputField> timeInput;
  engine::Ref<Fade> closeButton;
  engine::Ref<TimerControllerMechanism> controllerMechanism;

  int step() const;
  bool stateValue() const;
  void SetState(bool value);
  void ToggleState();
  void SetTime(float value);
  void CheckTimeIsCorrect();
  void SetTimeActive(bool value);
  void RemoveState();
  void Delete();
  Fade* fade();

 private:
  void ShowState(bool value);
  engine::Ref<Fade> fade_;
};

}  // namespace game
