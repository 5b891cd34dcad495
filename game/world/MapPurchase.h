#pragma once

#include <string>

namespace game {

// Buying a map for gears: the gears leave and "map_" + id becomes 1 in one committed write. When
// the balance is short nothing happens; when the write fails neither value changes.
struct MapPurchase {
  // True when the map was bought.
  static bool Buy(const std::string& id, int price);
};

}  // namespace game
