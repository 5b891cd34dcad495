/*
 * Shows one step of a channel and passes changes to its state or time on to the row, which writes
 * them to the sequencer. The state is kept in the label's text and the time in a field that is
 * corrected to at least 10. A change to either sends both values, along with the step number taken
 * from the cell's place in the row.
 */
#include "game/logic/TimerControllerMechanismState.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/logic/SetupPopupScript.h"
#include "game/logic/TimerControllerMechanism.h"
#include "game/logic/TimerControllerSetupPopup.h"
#include "game/shell/Fade.h"

namespace game {

using namespace engine;

namespace {
// None for text that is not one finite number.
std::optional<float> Number(const std::string& text) {
  // The whole text must be used up: "250" gives 250, while "250ms", " 250" and an empty field give
  // nothing.
  float value = 0.f;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}
}  // namespace

Fade* TimerControllerMechanismState::fade() {
  if (!fade_) fade_ = GetComponent<Fade>();
  return fade_.get();
}

// Child 0 is the heading, so child 1 is step 0. The result has no meaning once Delete has moved
// the cell out of the row.
int TimerControllerMechanismState::step() const { return transform()->GetSiblingIndex() - 1; }

// Reads the label back, so the text written by ShowState must stay exactly "ON" for this to work.
bool TimerControllerMechanismState::stateValue() const { return stateText && stateText->text() == "ON"; }

void TimerControllerMechanismState::ShowState(bool value) {
  if (stateText) stateText->SetText(value ? "ON" : "OFF");
  if (stateImage) stateImage->SetColor(value ? Color(0.f, 1.f, 0.f, 1.f) : Color(1.f, 0.f, 0.f, 1.f));
}

void TimerControllerMechanismState::SetState(bool value) {
  if (controllerMechanism) controllerMechanism->SetState(value, time, step());
  ShowState(value);
}

// The label is flipped first, and the flipped value is then read back and sent by SetState.
void TimerControllerMechanismState::ToggleState() {
  ShowState(!stateValue());
  SetState(stateValue());
}

// The field is filled without notifying; CheckTimeIsCorrect then reads it back, applies the floor
// and does the write. SetTime(5) ends with "10" in the field and 10 in `time`.
void TimerControllerMechanismState::SetTime(float value) {
  time = value;
  if (timeInput) timeInput->SetTextWithoutNotify(SetupPopupScript::FormatNumber(value));
  CheckTimeIsCorrect();
}

void TimerControllerMechanismState::CheckTimeIsCorrect() {
  if (!timeInput) return;
  const std::optional<float> typed = Number(timeInput->text());
  if (!typed) return;  // not a number: nothing changes
  // Typing 7 shows and stores 10; typing 250 stores 250 and leaves the text alone.
  if (*typed <= 10.f) timeInput->SetTextWithoutNotify("10");
  time = std::max(*typed, 10.f);
  if (controllerMechanism) controllerMechanism->SetState(stateValue(), time, step());
}

void TimerControllerMechanismState::SetTimeActive(bool value) {
  if (!timeFade) return;
  if (value) {
    timeFade->delayToActive = 0.f;
    timeFade->Open();
  } else {
    timeFade->Close();
  }
}

// The row decides: it refuses its last cell, and otherwise calls Delete on this one and drops it
// from its list.
void TimerControllerMechanismState::RemoveState() {
  if (controllerMechanism) controllerMechanism->RemoveState(step());
}

void TimerControllerMechanismState::Delete() {
  // Out of the row at once, so the other cells' steps count without it; it goes through its fade.
  Transform* popup = controllerMechanism && controllerMechanism->timerControllerSetupPopup
                         ? controllerMechanism->timerControllerSetupPopup->transform()
                         : nullptr;
  // Moved under the window, keeping its place on screen, so it stays visible while it fades.
  transform()->SetParent(popup, true);
  if (Fade* f = fade()) {
    // Set before Close, so that the end of this fade also destroys the cell.
    f->destroyOnFade = true;
    f->Close();
  } else {
    Object::Destroy(gameObject());
  }
}

}  // namespace game
