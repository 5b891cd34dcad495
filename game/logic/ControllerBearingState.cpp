/*
 * Holds the angle and time of one step and hands accepted changes to its row, which forwards them
 * to the sequencer. Typed text that is not a number leaves the stored values alone. Times take a
 * detour through the field: SetTime writes the text, then CheckTimeIsCorrect reads it back,
 * applies the minimum of 10 and passes the pair on.
 */
#include "game/logic/ControllerBearingState.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/InputField.h"
#include "game/logic/ControllerBearing.h"
#include "game/logic/ControllerSetupPopup.h"
#include "game/logic/SetupPopupScript.h"
#include "game/shell/Fade.h"

namespace game {

using namespace engine;

namespace {
// The whole text must be one finite number: "2.5" passes, while "", "12a", "1,5" and "inf" give no
// value.
std::optional<float> Number(const std::string& text) {
  float value = 0.f;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}
}  // namespace

void ControllerBearingState::Start() {
  if (!fade) fade = GetComponent<Fade>();
}

int ControllerBearingState::step() const { return transform()->GetSiblingIndex() - 1; }

void ControllerBearingState::SetAngle(float value) {
  angle = value;
  // Set without notify, so filling the field does not raise its change event and lead back here.
  if (angleInput) angleInput->SetTextWithoutNotify(SetupPopupScript::FormatNumber(value));
  if (controllerBearing) controllerBearing->SetBearingState(angle, time, step());
}

void ControllerBearingState::SetAngle() {
  if (!angleInput) return;
  if (std::optional<float> typed = Number(angleInput->text())) SetAngle(*typed);
}

void ControllerBearingState::SetTime(float value) {
  time = value;
  if (timeInput) timeInput->SetTextWithoutNotify(SetupPopupScript::FormatNumber(value));
  CheckTimeIsCorrect();
}

void ControllerBearingState::CheckTimeIsCorrect() {
  if (!timeInput) return;
  const std::optional<float> typed = Number(timeInput->text());
  if (!typed) return;  // not a number: nothing changes
  if (*typed <= 10.f) timeInput->SetTextWithoutNotify("10");
  // A typed 3 becomes 10 in both the field and the value, while 250 stays as it is.
  time = std::max(*typed, 10.f);
  if (controllerBearing) controllerBearing->SetBearingState(angle, time, step());
}

void ControllerBearingState::SetTimeActive(bool value) {
  if (!timeFade) return;
  if (value) {
    timeFade->delayToActive = 0.f;
    timeFade->Open();
  } else {
    timeFade->Close();
  }
}

void ControllerBearingState::SubBearingState() {
  if (controllerBearing) controllerBearing->SubBearingState(step());
}

void ControllerBearingState::Delete() {
  Transform* popup = controllerBearing && controllerBearing->controllerSetupPopup
                         ? controllerBearing->controllerSetupPopup->transform()
                         : nullptr;
  // Leaving the row now, not when the fade ends, keeps the step numbers of the remaining cells
  // right.
  transform()->SetParent(popup, true);
  // Delete can come before Start has run, so the fade is looked up here too.
  if (!fade) fade = GetComponent<Fade>();
  if (fade) {
    fade->destroyOnFade = true;
    fade->Close();
  } else {
    Object::Destroy(gameObject());
  }
}

}  // namespace game
