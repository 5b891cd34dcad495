#pragma once

namespace engine {
class Transform;
}

namespace game {

namespace Brassmoth::Interface {
class InterfaceManager;
}
class Fade;
class LoadOrNewMenu;

// The blueprints list of the HUD, the save-slot menu and the new-world panel of the title, the
// pause menu's save buttons, and the links that hand a chosen world to the game scene.
struct BlueprintContent {
  static void Register();
  // After the world list: the new-world and load buttons of the start panel and what they open.
  static void BuildTitleMenus(engine::Transform* root, Fade* startPanel, LoadOrNewMenu* newOrLoad);
  // The game scene's rebuilder, the blueprints list in the load panel and the pause menu's row.
  static void BuildHud(Brassmoth::Interface::InterfaceManager* hud);
};

}  // namespace game
