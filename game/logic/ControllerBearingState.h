#pragma once

#include "engine/core/Component.h"

namespace engine {
class InputField;
}

namespace game {

class ControllerBearing;
class Fade;

// One step of a bearing row: its angle and time fields and its remove button. Its place among the
// row's children, minus the row's heading, is the step.
class ControllerBearingState : public engine::Behaviour {
  TINKER_COMPONENT(ControllerBearingState)
 public:
  engine::Ref<Fade> fade;
  engine::Ref<Fade> timeFade;
  float angle = 0.f;
  float time = 0.f;
  engine::Ref<engine::InputField> angleInput;
  engine::Ref<engine::InputField> timeInput;
  engine::Ref<Fade> closeButton;
  engine::Ref<ControllerBearing> controllerBearing;

  int step() const;
  void SetAngle(float value);
  void SetAngle();
  void SetTime(float value);
  void CheckTimeIsCorrect();
  void SetTimeActive(bool value);
  void SubBearingState();
  void Delete();

  void Start() override;
};

}  // namespace game
