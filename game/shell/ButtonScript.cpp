/*
 * Turns pointer and key input into polled presses, button clicks and a radio group's value, and
 * shows the pressed state by colour. A group marks one SettingsButton pressed, and that button
 * then eases its own image towards the matching colour in Update.
 */
#include "game/shell/ButtonScript.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "game/shell/Fade.h"

namespace game {

using namespace engine;

void ButtonScript::OnPointerDown(PointerEventData&) { hold = true; }
void ButtonScript::OnPointerUp(PointerEventData&) { hold = false; }

bool ButtonScript::Down() {
  // hold follows the pointer and downReported what the poller was told, so holding for ten polls
  // still gives one Down.
  if (hold && !downReported) {
    downReported = true;
    return true;
  }
  return false;
}

bool ButtonScript::Up() {
  if (!hold && downReported) {
    downReported = false;
    return true;
  }
  return false;
}

void ButtonKeyboard::Update() {
  if (!Input::GetKeyDown(KeyCode)) return;
  if (auto* b = GetComponent<Button>()) b->onClick.Invoke();
}

void SettingsButton::Start() {
  image = GetComponent<Image>();
  if (image) normalColor = image->color();
}

void SettingsButton::Update() {
  if (!image) return;
  // Unscaled time keeps the colour moving while the game's time scale is 0.
  image->SetColor(Color::Lerp(image->color(), pressed ? pressedColor : normalColor, 10.f * Time::unscaledDeltaTime()));
}

void ButtonsGroup::Collect() {
  buttons.clear();
  for (SettingsButton* b : GetComponentsInChildren<SettingsButton>(false)) buttons.push_back(Ref<SettingsButton>(b));
}

void ButtonsGroup::Start() { Collect(); }

void ButtonsGroup::ReleaseAll(SettingsButton* keep) {
  for (auto& b : buttons)
    if (b && b.get() != keep) b->SetPressed(false);
}

void ButtonsGroup::SetButton(int v) {
  if (buttons.empty()) Collect();
  // Sets the value without raising OnValueChanged; a value that no button has is stored and leaves
  // the pressed states alone.
  value = v;
  for (auto& b : buttons) {
    if (!b || b->value != v) continue;
    ReleaseAll(b.get());
    b->SetPressed(true);
  }
}

void ButtonsGroup::OnButtonClicked(SettingsButton* member) {
  ReleaseAll(member);
  if (member) member->SetPressed(true);
  const int old = value;
  value = member ? member->value : value;
  // Clicking the current button presses it again but raises no event, as the value is unchanged.
  if (old != value) OnValueChanged.Invoke(value);
}

void ActionClickButtonScript::Start() { fade = GetComponent<Fade>(); }

void ActionClickButtonScript::Show(const ActionClickContent& content) {
  if (icon) icon->sprite = content.icon;
  if (text) text->SetText(content.text);
  if (fade) fade->Open();
}

void ActionClickButtonScript::Close() {
  if (fade) fade->Close();
}

}  // namespace game
