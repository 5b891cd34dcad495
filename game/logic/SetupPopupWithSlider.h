#pragma once

#include "game/logic/SetupPopupScript.h"

namespace engine {
class Slider;
}

namespace game {

// A setup window with a main slider and an optional second one, each with a label and a value.
// Opening it drops the listeners the last opening added, so an earlier part is never moved again;
// the listeners the window was built with stay.
class SetupPopupWithSlider : public SetupPopupScript {
  TINKER_COMPONENT(SetupPopupWithSlider)
 public:
  engine::Ref<engine::Slider> slider;
  engine::Ref<engine::Text> labelText;
  engine::Ref<engine::Text> value;
  engine::Ref<engine::Slider> secondarySlider;
  engine::Ref<engine::Text> secondaryLabelText;
  engine::Ref<engine::Text> secondaryValue;  // its parent is the box shown with the second slider

  void Open(MultiBlock* part) override;
  virtual void UpdateValue();
  void UpdateValueWithouNotify();
};

}  // namespace game
