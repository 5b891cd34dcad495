/*
 * Mirrors an on-screen control onto a push button: the press switches it on, the release switches
 * it off, and frames without either leave its state alone.
 */
#include "game/logic/ButtonCarUIButton.h"

#include "engine/core/GameObject.h"
#include "engine/input/ControlsKit.h"
#include "game/logic/PushButton.h"

namespace game {

void ButtonCarUIButton::Update() {
  PushButton* button = Button.get();
  if (!button) return;
  const engine::ControlsKit& kit = engine::ControlsKit::Current();
  if (kit.GetButtonDown(gameObject()->name()))
    button->SetOn(true);
  else if (kit.GetButtonUp(gameObject()->name()))
    button->SetOn(false);
}

}  // namespace game
