#pragma once

namespace game {

namespace Brassmoth::Interface {
class InterfaceManager;
}

// The world's environment content: the sound source and effect templates, and each game scene's
// day/night cycle, atmosphere, sounds, music, decorations and the HUD's graphics panel.
struct EnvironmentContent {
  static void Register();
  // Adds the environment to the game scene being built; `hud` gets its graphics panel.
  static void BuildGameScene(Brassmoth::Interface::InterfaceManager* hud);
};

}  // namespace game
