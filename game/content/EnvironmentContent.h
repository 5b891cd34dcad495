#pragma once

namespace engine {
class Transform;
}

namespace game {

class SelectWorldMenu;

namespace Brassmoth::Interface {
class InterfaceManager;
}

// The world's environment content: the sound source and effect templates, and each game scene's
// day/night cycle, atmosphere, sounds, music, decorations and the HUD's graphics panel.
struct EnvironmentContent {
  static void Register();
  // Adds the environment to the game scene being built; `hud` gets its graphics panel.
  // One ground per map that plays in this scene, named after the map: the ground of the chosen
  // map stays, lights the scene, starts the day and night and brings its air.
  static void BuildGrounds();
  // The grounds' scene views, in the order of BuildGrounds' maps (island, superflat, forest).
  static constexpr int kFirstGroundViewId = 910;
  static void BuildGameScene(Brassmoth::Interface::InterfaceManager* hud);
  // The title scene's world list and its buying window under `root`, hidden until shown.
  static SelectWorldMenu* BuildWorldMenu(engine::Transform* root);
};

}  // namespace game
