/*
 * Copies a timer's delay and two switches into the window, and sends each later edit back to that
 * timer. Open fills the fields and remembers the timer; the other handlers look it up again on
 * every call, so edits made after it is gone do nothing.
 */
#include "game/logic/TimerSetupPopup.h"

#include <charconv>
#include <cmath>
#include <string>

#include "engine/ui/InputField.h"
#include "engine/ui/Toggle.h"
#include "game/logic/PartLookup.h"
#include "game/logic/Timer.h"

namespace game {

namespace {
// Filters the stored reference through PartLookup::Alive, so the handlers see null for a timer
// that no longer counts as alive.
Timer* Live(const engine::Ref<Timer>& t) { return PartLookup::Alive(t.get()) ? t.get() : nullptr; }
}  // namespace

void TimerSetupPopup::Open(Timer* t) {
  if (!t) return;
  timer = t;
  // Without notifying: opening the window must not send the settings again.
  if (inputField) inputField->SetTextWithoutNotify(FormatNumber(t->timer));
  if (onOn) onOn->SetIsOnWithoutNotify(t->onOn);
  if (onOff) onOff->SetIsOnWithoutNotify(t->onOff);
  SetupPopupScript::Open(t->multiblock());
}

void TimerSetupPopup::UpdateTimer() {
  Timer* t = Live(timer);
  if (!t || !inputField) return;
  const std::string& text = inputField->text();
  float value = 0.f;
  const char* begin = text.data();
  const char* end = begin + text.size();
  const auto [ptr, ec] = std::from_chars(begin, end, value);
  // Partly numeric text such as "5s" is refused whole, so the timer keeps its delay.
  if (ec != std::errc() || ptr != end || !std::isfinite(value)) return;
  t->SetTimer(value);
}

void TimerSetupPopup::ToggleOnOn() {
  if (Timer* t = Live(timer); t && onOn) t->SetOnOn(onOn->isOn());
}

void TimerSetupPopup::ToggleOnOff() {
  if (Timer* t = Live(timer); t && onOff) t->SetOnOff(onOff->isOn());
}

}  // namespace game
