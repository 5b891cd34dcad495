#pragma once

#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "game/items/InventoryItem.h"

namespace game {

// The entries the player can take in this scene: the tools, then the items that are not hidden.
class Inventory {
 public:
  std::vector<engine::Ref<InventoryItem>> items;

  void Add(InventoryItem* item) {
    if (item) items.emplace_back(item);
  }
  // The live entry whose indificator is `id`, or null.
  InventoryItem* Find(const std::string& id) const;
};

}  // namespace game
