/*
 * Clears what the previous part left behind before the base class opens the window, and writes the
 * slider readings into their value texts.
 */
#include "game/logic/SetupPopupWithSlider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace game {

void SetupPopupWithSlider::Open(MultiBlock* part) {
  if (slider) slider->onValueChanged.RemoveAllListeners();
  if (secondarySlider) {
    secondarySlider->onValueChanged.RemoveAllListeners();
    // The second slider and its box start hidden at each opening, so code that needs them has to
    // show them after this call.
    secondarySlider->gameObject()->SetActive(false);
  }
  if (secondaryValue)
    if (engine::Transform* box = secondaryValue->transform()->parent()) box->gameObject()->SetActive(false);
  SetupPopupScript::Open(part);
}

void SetupPopupWithSlider::UpdateValue() {
  UpdateValueWithouNotify();
  OnValueChanged();
}

void SetupPopupWithSlider::UpdateValueWithouNotify() {
  if (slider && value) value->SetText(FormatNumber(slider->value()));
  // While the second slider is switched off, its text keeps the last number written.
  if (secondarySlider && secondaryValue && secondarySlider->gameObject()->activeSelf())
    secondaryValue->SetText(FormatNumber(secondarySlider->value()));
}

}  // namespace game
