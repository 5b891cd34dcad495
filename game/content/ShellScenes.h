#pragma once

namespace engine {
class Transform;
}

namespace game {

struct ItemsHud;
namespace Brassmoth::Interface {
class InterfaceManager;
}

// The title scene "Menu" (build index 0), the game scene "level1" and the shell's templates.
struct ShellScenes {
  static void Register();
  static void BuildMenu();
  static void BuildLevel1();
  // level1's world, bootstrap and HUD; a room's scene leaves the player to its spawning.
  static void BuildGameScene(bool localPlayer);
  // The persistent services of the title scene: window stack, dialog, loading screen, shortcuts,
  // console and frame-rate display (each keeps its first instance).
  static void BuildPersistentServices();
  // The game scene's HUD over the item windows, with every field wired.
  static Brassmoth::Interface::InterfaceManager* BuildHud(ItemsHud& items);
};

}  // namespace game
