#pragma once

#include <string>
#include <string_view>

namespace game {

// What an item is; stored in saves as its integer, so the order never changes.
enum class ItemKind {
  block,
  cornerblock,
  bearing,
  Wheel,
  DriverSeat,
  Engine,
  Connectiontool,
  Nothing,
  Hammer,
  JetEngine,
  Switch,
  Button,
  Toy,
  Sensor,
  Controller,
  Weapon,
  Controllertool,
  GravityDestroyertool,
  tank_track,
  SnowConversortool,
  suspension,
  flowergun,
  logicgate,
  flashlight,
  hoverengine,
  timer,
  timerController,
  tv,
  camera,
  dices,
  d20,
  textSign,
  mechanism,
  realcornerblock,
  tube,
  Firework,
  teleporter,
  thundergod,
  tool,
  colorChanger,
};

inline constexpr int kItemKindCount = 40;

// The kind's name as declared ("DriverSeat"); empty for a value outside the enumeration.
std::string_view ItemKindName(ItemKind kind);
// The declared name in lower case ("driverseat"): the id of the kind's base item.
std::string ItemKindLowerName(ItemKind kind);
// Exact, case-sensitive match of a declared name.
bool TryParseItemKind(std::string_view name, ItemKind& out);
// A stored integer; false outside 0..39.
bool ItemKindFromInt(int value, ItemKind& out);

}  // namespace game
