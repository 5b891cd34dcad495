/*
 * Copies a sign's text, speed and colour into the controls on opening, and writes later changes of
 * the controls back through sign(), which yields null once the sign is no longer alive.
 */
#include "game/logic/TextSingSetupPopup.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/functional/TextSign.h"
#include "game/logic/PartLookup.h"

namespace game {

TextSign* TextSingSetupPopup::sign() const { return PartLookup::Alive(textSign.get()) ? textSign.get() : nullptr; }

void TextSingSetupPopup::Open(TextSign* s) {
  if (!s) return;
  textSign = s;
  if (adavcedSection) adavcedSection->SetActive(s->advaced);
  // Without notifying: filling the window must not send the sign's settings back.
  if (inputField) inputField->SetTextWithoutNotify(s->text);
  if (speed) speed->SetValueWithoutNotify(s->speed);
  // The slider was set without notifying, so the number beside it has to be refreshed by hand.
  OnSpeedChange();
  if (colorImage) colorImage->SetColor(s->color);
  SetupPopupScript::Open(s->multiblock());
}

void TextSingSetupPopup::UpdateText() {
  TextSign* s = sign();
  if (!s || !inputField) return;
  // The text is stored before UpdateText, which takes no argument and so cannot be handed the new
  // text.
  s->text = inputField->text();
  s->UpdateText();
}

void TextSingSetupPopup::UpdateSpeed() {
  // Runs before the sign is looked up, so the number follows the slider even without a sign.
  OnSpeedChange();
  if (TextSign* s = sign(); s && speed) s->SetSpeed(speed->value());
}

void TextSingSetupPopup::OnSpeedChange() {
  if (speed && value) value->SetText(FormatNumber(speed->value()));
}

void TextSingSetupPopup::UpdateColor(engine::Image* swatch) {
  if (!swatch) return;
  if (colorImage) colorImage->SetColor(swatch->color());
  if (TextSign* s = sign()) s->SetColor(swatch->color());
}

}  // namespace game
