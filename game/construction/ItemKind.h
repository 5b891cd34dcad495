#pragma once

#include <string>

namespace game {

// The kinds of items, tools and parts, numbered in this order everywhere (saves, calls).
enum class ItemKind : int32_t {
  block = 0,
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

}  // namespace game
