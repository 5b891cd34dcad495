#pragma once

namespace game {

namespace Brassmoth::Interface {
class InterfaceManager;
}

// The tutorial of the game scene: its steps, its task and praise banners, and the HUD controls it
// shows and makes pulse.
struct TutorialContent {
  static void BuildGameScene(Brassmoth::Interface::InterfaceManager* hud);
};

}  // namespace game
