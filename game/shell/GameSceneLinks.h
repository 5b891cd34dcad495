#pragma once

#include <functional>
#include <string>

#include "engine/core/Color.h"
#include "engine/core/Transform.h"

namespace game {

// Test seams of the game scene (the maps list, the room's release of a waiting player, the held
// machine), each making the real call while unset; and the HUD's colour buttons, which the colour
// changer tool answers.
struct GameSceneLinks {
  // MapsManager.SelectMap and the current map's id; the maps manager's unless a test replaces them.
  static std::function<void(const std::string&)> selectMap;
  static std::function<std::string()> currentMapId;
  // Replaces clearing MultiplayerGameManager.waiting (tests); unset, the room's manager is told.
  static std::function<void()> releaseWaitingPlayer;
  // The transform held for a blueprint save in place of the local controller tool's (tests).
  static std::function<engine::Transform*()> controllerToolHeld;
  // The colour changer takes a colour.
  static std::function<void(const engine::Color&)> setPaintToolColor;

  // Drops every link (tests).
  static void Reset();
};

}  // namespace game
