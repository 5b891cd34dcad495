/*
 * Builds the driving panel for a seat and turns number keys into presses of its buttons. Init
 * shows the arrows the seat can use, clears the old buttons and makes one per usable seat entry,
 * filling two lists that run in step. PressButton and ReleaseButton take a number counted from 1
 * and look it up in those lists, and Update feeds them from the keyboard. Init has to run again
 * whenever the seat or its entries change.
 */
#include "game/propulsion/CarUI.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/ControlsKit.h"
#include "engine/input/Input.h"
#include "engine/ui/Text.h"
#include "game/logic/ButtonCarUIButton.h"
#include "game/logic/PushButton.h"
#include "game/logic/Switcher.h"
#include "game/logic/SwitcherCarUIButton.h"
#include "game/propulsion/DriverSeat.h"

namespace game {

namespace {
void Show(engine::GameObject* go, bool on) {
  if (go) go->SetActive(on);
}

void Label(engine::GameObject& button, int index) {
  // A prefab without a Text child simply stays unlabelled.
  auto labels = button.GetComponentsInChildren<engine::Text>(true);
  if (!labels.empty()) labels.front()->SetText(std::to_string(index));
}
}  // namespace

void CarUI::Init(game::DriverSeat* seat) {
  DriverSeat = seat;
  if (!seat) return;
  // Steering arrows need at least one bearing, and drive arrows at least one mechanism.
  Show(leftArrow.get(), !seat->Bearings.empty());
  Show(rightArrow.get(), !seat->Bearings.empty());
  Show(forwardArrow.get(), !seat->mechanisms.empty());
  Show(backwardArrow.get(), !seat->mechanisms.empty());
  buttonActivators.clear();
  switcherButtons.clear();
  // Off the panel at once; the objects themselves go at the end of the frame.
  if (engine::Transform* root = ButtonsRoot.get())
    for (int i = root->childCount() - 1; i >= 0; --i) {
      engine::GameObject* old = root->GetChild(i)->gameObject();
      old->transform()->SetParent(nullptr, false);
      old->SetActive(false);
      engine::Object::Destroy(old);
    }
  engine::ControlsKit& kit = engine::ControlsKit::Current();
  int p = 0;
  for (auto& entry : seat->Buttons) {
    // Counts empty entries too, so the third entry is always "PushButton3" and answers to key 3.
    ++p;
    // Position i of both lists stays the seat's entry i, so number keys and actions keep their
    // buttons: a button deleted since it was wired keeps its place, empty.
    const size_t before = buttonActivators.size();
    Switcher* sw = entry ? entry->GetComponent<Switcher>() : nullptr;
    // An entry with both components is treated as a switcher.
    PushButton* push = entry && !sw ? entry->GetComponent<PushButton>() : nullptr;
    if (sw) {
      engine::GameObject* copy = engine::Instantiate(SwitcherButtonPrefab, engine::Vector3::zero,
                                                     engine::Quaternion::identity, ButtonsRoot.get());
      auto* button = copy ? copy->GetComponent<SwitcherCarUIButton>() : nullptr;
      if (button) {
        button->Switcher = sw;
        switcherButtons.emplace_back(button);
        Label(*copy, sw->index());
        button->UpdateStatus();
        buttonActivators.emplace_back(sw);
      }
    } else if (push) {
      engine::GameObject* copy = engine::Instantiate(ButtonButtonPrefab, engine::Vector3::zero,
                                                     engine::Quaternion::identity, ButtonsRoot.get());
      auto* button = copy ? copy->GetComponent<ButtonCarUIButton>() : nullptr;
      if (button) {
        const std::string action = "PushButton" + std::to_string(p);
        // The action may remain from an earlier Init, so it is added only once.
        if (!kit.Exists(action)) kit.Add(action, engine::KitControlType::Button);
        copy->SetName(action);
        // A push button has no status to refresh; the empty reference keeps both lists the same
        // length.
        switcherButtons.emplace_back();
        Label(*copy, push->index());
        button->Button = push;
        buttonActivators.emplace_back(push);
      }
    }
    // No growth means the entry was empty, had neither component, or its copy could not be made or
    // lacked the button component. An empty pair then holds the place.
    if (buttonActivators.size() == before) {
      buttonActivators.emplace_back();
      switcherButtons.emplace_back();
    }
  }
  kit.Refresh();
}

void CarUI::PressButton(int number) {
  const int i = number - 1;
  if (i < 0 || i >= static_cast<int>(buttonActivators.size())) return;
  InputActivator* entry = buttonActivators[i].get();
  if (!entry) return;
  auto* sw = dynamic_cast<Switcher*>(entry);
  // Anything other than a switcher is just turned on, and a push button stays on until
  // ReleaseButton; a switcher flips and has its panel button updated.
  if (!sw) return entry->SetOn(true);
  sw->SetOn(!sw->isOn());
  if (i < static_cast<int>(switcherButtons.size()))
    if (SwitcherCarUIButton* b = switcherButtons[i].get()) b->UpdateStatus();
}

void CarUI::ReleaseButton(int number) {
  const int i = number - 1;
  if (i < 0 || i >= static_cast<int>(buttonActivators.size())) return;
  // Switchers are left alone here, otherwise letting go of the key would undo the flip made by the
  // press.
  if (auto* push = dynamic_cast<PushButton*>(buttonActivators[i].get())) push->SetOn(false);
}

void CarUI::Update() {
  using engine::Input;
  using engine::KeyCode;
  // Left Shift reaches the second group: key 3 is button 3, and with Shift it is button 13.
  const int shift = Input::GetKey(KeyCode::LeftShift) ? 10 : 0;
  static constexpr KeyCode kDigits[] = {KeyCode::Alpha1, KeyCode::Alpha2, KeyCode::Alpha3,
                                        KeyCode::Alpha4, KeyCode::Alpha5, KeyCode::Alpha6,
                                        KeyCode::Alpha7, KeyCode::Alpha8, KeyCode::Alpha9};
  for (int d = 1; d <= 9; ++d) {
    if (Input::GetKeyDown(kDigits[d - 1])) PressButton(d + shift);
    if (Input::GetKeyUp(kDigits[d - 1])) ReleaseButton(d + shift);
  }
}

}  // namespace game
