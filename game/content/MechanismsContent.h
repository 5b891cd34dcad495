#pragma once

#include <string>
#include <vector>

namespace game {

namespace Brassmoth::Interface {
class InterfaceManager;
}

// Every template path RegisterMechanismsContent registers.
const std::vector<std::string>& MechanismsTemplatePaths();
// The push button, switch and sensor templates, their save records, and the setup windows of the
// sensor, lamp and text sign on the game scene's HUD.
void RegisterMechanismsContent();
// The three setup windows under the HUD, wired into its fields (once per HUD).
void BuildMechanismPopups(Brassmoth::Interface::InterfaceManager& hud);
// The same for the scene's HUD, when it has one.
void BuildMechanismPopupsForSceneHud();

}  // namespace game
