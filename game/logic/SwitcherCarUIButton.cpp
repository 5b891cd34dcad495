/*
 * Flips the wired switch on a click, then tints a status image from the state the switch ends up
 * in.
 */
#include "game/logic/SwitcherCarUIButton.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "game/logic/Switcher.h"

namespace game {

engine::Image* SwitcherCarUIButton::status() {
  if (!Status) {
    // Stops at the first child that yields an Image; if none does, Status stays empty and the next
    // call searches again.
    for (int i = 0; i < transform()->childCount() && !Status; ++i)
      Status = transform()->GetChild(i)->GetComponentInChildren<engine::Image>(true);
  }
  return Status.get();
}

void SwitcherCarUIButton::OnButtonClicked() {
  if (game::Switcher* s = Switcher.get()) s->ToggleIsOn();
  UpdateStatus();
}

void SwitcherCarUIButton::UpdateStatus() {
  game::Switcher* s = Switcher.get();
  engine::Image* image = status();
  if (!s || !image) return;
  image->SetColor(s->isOn() ? engine::Color(0, 1, 0, 1) : engine::Color(1, 0, 0, 1));
}

}  // namespace game
