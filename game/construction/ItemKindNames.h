#pragma once

#include <string>

#include "game/items/ItemKind.h"

namespace game {

// The text key of an item kind under which a control is registered ("nothing" for the empty hand).
struct ItemKindNames {
  static std::string GetToolKey(ItemKind kind);
};

}  // namespace game
