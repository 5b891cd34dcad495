#pragma once

#include <string>
#include <vector>

#include "engine/core/Event.h"

namespace game {

// The ten slots of the quick-access bar, each an item id or "" when empty. Saved with the world.
class QuickAccessSlots {
 public:
  static constexpr int kSlotCount = 10;

  QuickAccessSlots() : slots(kSlotCount) {}

  // May be replaced as a whole (a restored world); keep it at kSlotCount entries.
  std::vector<std::string> slots;

  void SetItem(const std::string& id, int index);
  void RemoveAt(int index);

  engine::Event<int, std::string> onItemAdded;
  engine::Event<int> onItemRemoved;

  // The bar a new player starts with outside the tutorial.
  static std::vector<std::string> DefaultBar();
};

}  // namespace game
