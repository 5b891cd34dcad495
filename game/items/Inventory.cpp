/*
 * Looks an entry up by its indificator in list order, skipping dead references; the first match
 * wins.
 */
#include "game/items/Inventory.h"

namespace game {

InventoryItem* Inventory::Find(const std::string& id) const {
  if (id.empty()) return nullptr;
  for (auto& item : items)
    if (item && item->indificator() == id) return item.get();
  return nullptr;
}

}  // namespace game
