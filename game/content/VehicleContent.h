#pragma once

#include <string>
#include <vector>

namespace engine {
class GameObject;
}

namespace game {

class RyCameraController;

// The suspension, driver seat and wheel parts, the vehicle panel's buttons, and what a game scene
// needs for driving: the vehicle panel, its on-screen controls, the camera rig and follow camera.
struct VehicleContent {
  static void Register();
  static const std::vector<std::string>& TemplatePaths();
  // Adds the driving set-up to the game scene being built (after its bootstrap and HUD).
  static void BuildGameScene();
  // The follow camera (holding `carCamera`) and the seat camera rig on `carCameraTarget`; either
  // may be null and is then made.
  static RyCameraController* BuildCameraRig(engine::GameObject* carCamera, engine::GameObject* carCameraTarget);
  // "test_car": a car on suspensions on open ground, the player seated in it as it starts.
  static void BuildTestCarScene();
};

}  // namespace game
