#pragma once

#include <string>
#include <vector>

namespace game {

// The suspension, driver seat and wheel parts, the vehicle panel's buttons, and what a game scene
// needs for driving: the vehicle panel, its on-screen controls, the camera rig and follow camera.
struct VehicleContent {
  static void Register();
  static const std::vector<std::string>& TemplatePaths();
  // Adds the driving set-up to the game scene being built (after its bootstrap and HUD).
  static void BuildGameScene();
};

}  // namespace game
