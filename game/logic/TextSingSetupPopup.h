#pragma once

#include "game/logic/SetupPopupScript.h"

namespace engine {
class Image;
class InputField;
class Slider;
}  // namespace engine

namespace game {

class TextSign;

// The text sign's setup window: its text, and for signs with the extra settings the scrolling
// speed and the colour. With the sign gone, the controls change only themselves.
class TextSingSetupPopup : public SetupPopupScript {
  TINKER_COMPONENT(TextSingSetupPopup)
 public:
  engine::Ref<TextSign> textSign;
  engine::Ref<engine::InputField> inputField;
  engine::Ref<engine::GameObject> adavcedSection;
  engine::Ref<engine::Image> colorImage;
  engine::Ref<engine::Slider> speed;
  engine::Ref<engine::Text> value;

  void Open(TextSign* sign);
  void UpdateText();
  void UpdateSpeed();
  void OnSpeedChange();
  void UpdateColor(engine::Image* swatch);

 private:
  TextSign* sign() const;
};

}  // namespace game
