#pragma once

#include <string>

#include "game/items/Item.h"
#include "game/items/ItemKind.h"

namespace game {

// A placeable entry of the inventory (and the base of the hand tools' entries).
class InventoryItem : public Item {
  TINKER_COMPONENT(InventoryItem)
 public:
  ItemKind itemType = ItemKind::block;
  // The id this entry had in older saves.
  std::string oldID;

  // `id` when set, else the lower-case name of the kind.
  std::string indificator() const { return id.empty() ? ItemKindLowerName(itemType) : id; }
  // Builds or reuses the item's placement ghost (the scene bootstrap keeps the ghosts).
  void InitPreview();
};

}  // namespace game
