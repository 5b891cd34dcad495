/*
 * Relays a row's button clicks to its menu with the row's own SaveName and SaverVersion, and
 * switches the row's cover and warning. Targets are checked first, so a call on an unset one does
 * nothing.
 */
#include "game/persistence/SlotUI.h"

#include "engine/core/GameObject.h"
#include "game/persistence/SlotsMenu.h"
#include "game/shell/Fade.h"
#include "game/world/Map.h"

namespace game {

void SlotUI::OnSlotClicked() {
  if (SlotsMenu) SlotsMenu->OnSlotClicked(SaveName, SaverVersion);
}

void SlotUI::OnDeleteClicked() {
  // The row's own object goes along so that DeleteSlot can remove it later.
  if (SlotsMenu) SlotsMenu->OnDeleteClicked(SaveName, SaverVersion, gameObject());
}

void SlotUI::OnShareClicked() {
  if (SlotsMenu) SlotsMenu->OnShareClicked(SaveName, SaverVersion);
}

void SlotUI::ShowWarning() {
  if (SlotsMenu) SlotsMenu->ShowWarning(map.get());
}

void SlotUI::Block(const std::string& text) {
  if (block) block->SetActive(true);
  if (blockText) blockText->SetText(text);
}

void SlotUI::SetWarningActive(bool active) {
  if (!warning) return;
  if (active)
    warning->Open();
  else
    warning->Close();
}

}  // namespace game
