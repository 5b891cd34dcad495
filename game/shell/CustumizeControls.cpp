/*
 * Stores and restores the position and size of on-screen controls through the preferences. A dummy
 * is the edited copy: saving writes its rectangle and copies it to the real controls, while
 * loading fills the dummy first and then copies. Keys ending in "_d" hold the default layout and
 * keys without a suffix the player's. Start has to capture the defaults before it loads anything.
 */
#include "game/shell/CustumizeControls.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "game/shell/Fade.h"

namespace game::Brassmoth::Interface {

using namespace engine;

Ref<CustumizeControls> CustumizeControls::Instance;

void CustumizeControls::Log(const std::string& message) const {
  if (debugLog) Debug::Log(message);
}

std::string CustumizeControls::Key(RectTransform* dummy, const char* field, const std::string& suffix) const {
  // Prefix "P", dummy "Jump", field "_x" and suffix "_d" give "PJump_x_d". Renaming a dummy object
  // therefore detaches it from its stored layout.
  return prefix + dummy->gameObject()->name() + field + suffix;
}

void CustumizeControls::CopyTo(RectTransform* dummy, const std::vector<Ref<RectTransform>>& controls) {
  for (const auto& c : controls) {
    if (!c) continue;
    c->SetAnchoredPosition(dummy->anchoredPosition());
    c->SetSizeDelta(dummy->sizeDelta());
  }
}

void CustumizeControls::SaveDummy(RectTransform* dummy, const std::vector<Ref<RectTransform>>& controls,
                                  const std::string& suffix) {
  if (!dummy) return;
  Log("Save " + dummy->gameObject()->name() + suffix);
  PlayerPrefs::SetFloat(Key(dummy, "_x", suffix), dummy->anchoredPosition().x);
  PlayerPrefs::SetFloat(Key(dummy, "_y", suffix), dummy->anchoredPosition().y);
  // One number is enough for the size because Load makes the control square.
  PlayerPrefs::SetFloat(Key(dummy, "_s", suffix), dummy->sizeDelta().y);
  CopyTo(dummy, controls);
}

Vector2 CustumizeControls::GetPosition(RectTransform* dummy, const std::string& suffix) const {
  if (!dummy) return Vector2::zero;
  return Vector2(PlayerPrefs::GetFloat(Key(dummy, "_x", suffix), 0.f),
                 PlayerPrefs::GetFloat(Key(dummy, "_y", suffix), 0.f));
}

void CustumizeControls::Load(RectTransform* dummy, const std::vector<Ref<RectTransform>>& controls,
                             const std::string& suffix, bool saveIfMissing) {
  if (!dummy) return;
  Log("Load " + dummy->gameObject()->name() + suffix);
  const Vector2 position = GetPosition(dummy, suffix);
  const float s = PlayerPrefs::GetFloat(Key(dummy, "_s", suffix), 0.f);
  // Missing values read as 0, so a position of exactly (0, 0) counts as nothing stored.
  if (position.magnitude() > 0.f) {
    dummy->SetAnchoredPosition(position);
    const float size = s == 0.f ? kDefaultSize : s;
    dummy->SetSizeDelta(Vector2(size, size));
  } else {
    Log("Load " + dummy->gameObject()->name() + suffix + " is null");
    // Stores the dummy's present rectangle as the player's layout, so the next load finds one.
    if (saveIfMissing) SaveDummy(dummy, controls, "");
  }
  CopyTo(dummy, controls);
}

void CustumizeControls::SetCustomButtons() {
  for (auto& b : buttons) Load(b.dummy.get(), b.buttons, "", true);
}

void CustumizeControls::Apply() {
  Log("Apply");
  for (auto& b : buttons) SaveDummy(b.dummy.get(), b.buttons, "");
}

void CustumizeControls::Discard() {
  Log("Discard");
  for (auto& b : buttons) Load(b.dummy.get(), b.buttons, "_d", false);
  // Writes the restored defaults over the player's keys; without it the next start would bring the
  // discarded layout back.
  Apply();
}

void CustumizeControls::SetSize(RectTransform* dummy) {
  if (!dummy) return;
  selectedDummy = dummy;
  if (sliderTransform) sliderTransform->SetAnchoredPosition(dummy->anchoredPosition());
  // Set without notifying, so that showing the current size does not count as a change by the
  // player.
  if (slider) slider->SetValueWithoutNotify(dummy->sizeDelta().y);
  if (sliderFade) sliderFade->Open();
}

void CustumizeControls::OnSliderChange() {
  if (!selectedDummy || !slider) return;
  // Only the dummy is resized here; the real controls follow when Apply copies it.
  selectedDummy->SetSizeDelta(Vector2(slider->value(), slider->value()));
}

void CustumizeControls::HideSlider() {
  if (sliderFade) sliderFade->Close();
}

void CustumizeControls::Awake() { Instance = this; }

void CustumizeControls::Start() {
  // Runs once per prefix, while the dummies still have their scene layout. Done after a load, it
  // would record the player's layout as the default.
  if (PlayerPrefs::GetInt(prefix + "customizeControlsDefault", 0) == 0) {
    for (auto& b : buttons) SaveDummy(b.dummy.get(), b.buttons, "_d");
    PlayerPrefs::SetInt(prefix + "customizeControlsDefault", 1);
  }
  // The first start under this object name restores the defaults and sets the marker; later starts
  // load the player's layout.
  const std::string marker = gameObject()->name() + "_par1";
  if (PlayerPrefs::GetInt(marker, 0) != 0) {
    SetCustomButtons();
  } else {
    Discard();
    PlayerPrefs::SetInt(marker, 1);
  }
}

}  // namespace game::Brassmoth::Interface
