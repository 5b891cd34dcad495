/*
 * Passes an entry's drag events to the picture shared through the popup, and on a drop writes the
 * item's id into a quick-access slot.
 */
#include "game/items/InventoryItemShortcut.h"

#include "game/items/DraggedItem.h"
#include "game/items/InventoryPopup.h"
#include "game/shell/ShellLinks.h"

namespace game {

void InventoryItemShortcut::OnBeginDrag(engine::PointerEventData& e) {
  if (popup && popup->dragItem && item) popup->dragItem->Begin(item->icon, e.position);
}

void InventoryItemShortcut::OnDrag(engine::PointerEventData& e) {
  if (popup && popup->dragItem) popup->dragItem->Move(e.position);
}

void InventoryItemShortcut::OnEndDrag(engine::PointerEventData&) {
  if (popup && popup->dragItem) popup->dragItem->End();
}

void InventoryItemShortcut::DropOn(int index) {
  if (!item || !popup || !popup->QuickAccess) return;
  // An entry without an id goes by its kind's name, so a plain block is stored as "block" and
  // reported as "AddToQA_block".
  const std::string id = item->indificator();
  popup->QuickAccess->SetItem(id, index);
  ShellLinks::TutorialAction("AddToQA_" + id);
}

}  // namespace game
