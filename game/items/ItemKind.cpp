/*
 * Converts item kinds to and from text and integers through one table indexed by the enumeration's
 * value. The conversions to a kind report failure by returning false and leave the output
 * untouched.
 */
#include "game/items/ItemKind.h"

#include <cctype>

namespace game {

namespace {

// Must follow the enumeration's order entry for entry: Wheel is 3, so kNames[3] has to be "Wheel".
// A swap here would misname kinds in both directions without a compile error.
constexpr std::string_view kNames[kItemKindCount] = {
    "block",
    "cornerblock",
    "bearing",
    "Wheel",
    "DriverSeat",
    "Engine",
    "Connectiontool",
    "Nothing",
    "Hammer",
    "JetEngine",
    "Switch",
    "Button",
    "Toy",
    "Sensor",
    "Controller",
    "Weapon",
    "Controllertool",
    "GravityDestroyertool",
    "tank_track",
    "SnowConversortool",
    "suspension",
    "flowergun",
    "logicgate",
    "flashlight",
    "hoverengine",
    "timer",
    "timerController",
    "tv",
    "camera",
    "dices",
    "d20",
    "textSign",
    "mechanism",
    "realcornerblock",
    "tube",
    "Firework",
    "teleporter",
    "thundergod",
    "tool",
    "colorChanger",
};

}  // namespace

std::string_view ItemKindName(ItemKind kind) {
  const int i = static_cast<int>(kind);
  if (i < 0 || i >= kItemKindCount) return {};
  return kNames[i];
}

std::string ItemKindLowerName(ItemKind kind) {
  std::string s(ItemKindName(kind));
  // tolower is undefined for negative values, which a plain char may hold.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

bool TryParseItemKind(std::string_view name, ItemKind& out) {
  for (int i = 0; i < kItemKindCount; ++i)
    if (kNames[i] == name) {
      out = static_cast<ItemKind>(i);
      return true;
    }
  return false;
}

bool ItemKindFromInt(int value, ItemKind& out) {
  // Checked before the cast, so 39 passes and 40 is refused.
  if (value < 0 || value >= kItemKindCount) return false;
  out = static_cast<ItemKind>(value);
  return true;
}

}  // namespace game
