/*
 * Moves a suspension's force and height between the leg and the text fields of its setup window.
 * Open binds the window to one leg, fills both fields and shows the one that applies. The update
 * handlers then parse the typed text and hand the clamped integer to the leg, while U and UH only
 * rewrite a field's text to its clamped value. Text that is not an integer leaves both leg and
 * field as they were.
 */
#include "game/propulsion/SuspensionSetupPopup.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "game/propulsion/Suspension.h"

namespace game {

namespace {
// The container of a field: the object that is shown or hidden with it.
engine::GameObject* Holder(engine::InputField* field) {
  if (!field) return nullptr;
  engine::Transform* parent = field->transform()->parent();
  return parent ? parent->gameObject() : field->gameObject();
}
}  // namespace

bool SuspensionSetupPopup::ParseClamped(const std::string& text, int min, int max, int& out) {
  if (text.empty()) return false;
  // strtoll sets errno only on failure, so a stale ERANGE from an earlier call would pass for an
  // overflow here.
  errno = 0;
  char* end = nullptr;
  const long long v = std::strtoll(text.c_str(), &end, 10);
  // The number must use up the whole text: "12a" is refused and out stays untouched, while "12000"
  // with the range 0..9999 goes on and gives 9999.
  if (end == text.c_str() || *end != '\0') return false;
  // Out of the integer range: the nearer bound.
  const long long clamped = errno == ERANGE ? (text[0] == '-' ? min : max) : std::clamp<long long>(v, min, max);
  out = static_cast<int>(clamped);
  return true;
}

void SuspensionSetupPopup::Open(Suspension* suspension) {
  if (!suspension) return;
  spring = suspension;
  suspension->suspensionSetupPopup = this;
  if (inputField) inputField->SetTextWithoutNotify(std::to_string(static_cast<int>(suspension->force)));
  // A leg with a damper is set by height and one without by force, so only one of the two holders
  // is shown.
  const bool byHeight = suspension->damper > 0.f;
  if (heightInputField) heightInputField->SetTextWithoutNotify(std::to_string(suspension->height));
  if (engine::GameObject* h = Holder(heightInputField.get())) h->SetActive(byHeight);
  if (engine::GameObject* f = Holder(inputField.get())) f->SetActive(!byHeight);
  UpdateButtonUp();
  SetupPopupScript::Open(suspension->multiblock());
}

void SuspensionSetupPopup::UpdateButtonUp() {
  if (spring && buttonUp) buttonUp->SetInteractable(!spring->connected());
}

void SuspensionSetupPopup::UpdateValue() {
  int v = 0;
  if (spring && inputField && ParseClamped(inputField->text(), 0, 9999, v)) spring->SetForce(static_cast<float>(v));
}

void SuspensionSetupPopup::UpdateHeight() {
  int v = 0;
  if (spring && heightInputField && ParseClamped(heightInputField->text(), 1, 5, v)) spring->SetHeight(v);
}

void SuspensionSetupPopup::U() {
  int v = 0;
  if (inputField && ParseClamped(inputField->text(), 0, 9999, v)) inputField->SetTextWithoutNotify(std::to_string(v));
}

void SuspensionSetupPopup::UH() {
  int v = 0;
  if (heightInputField && ParseClamped(heightInputField->text(), 1, 5, v))
    heightInputField->SetTextWithoutNotify(std::to_string(v));
}

void SuspensionSetupPopup::ConnectUpside() {
  if (spring) spring->ConnectUpside();
}

}  // namespace game
