#pragma once

#include "engine/core/Component.h"
#include "game/logic/SetupPopupScript.h"

namespace engine {
class Button;
class InputField;
}  // namespace engine

namespace game {

class Suspension;

// The suspension's setup window: spring force (0..9999) or ride height (1..5), and the button
// that joins the leg to what stands above it.
class SuspensionSetupPopup : public SetupPopupScript {
  TINKER_COMPONENT(SuspensionSetupPopup)
 public:
  engine::Ref<Suspension> spring;
  engine::Ref<engine::InputField> inputField;
  engine::Ref<engine::InputField> heightInputField;
  engine::Ref<engine::Button> buttonUp;

  void Open(Suspension* suspension);
  void UpdateButtonUp();
  void UpdateValue();
  void UpdateHeight();
  void U();
  void UH();
  void ConnectUpside();

  // The field's integer clamped to the range; false for text that is not an integer.
  static bool ParseClamped(const std::string& text, int min, int max, int& out);
};

}  // namespace game
