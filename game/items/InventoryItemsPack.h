#pragma once

#include "game/items/InventoryItem.h"

namespace game {

// An entry that groups other items: counted by the inventory, never made into a tool.
class InventoryItemsPack : public InventoryItem {
  TINKER_COMPONENT(InventoryItemsPack)
};

}  // namespace game
