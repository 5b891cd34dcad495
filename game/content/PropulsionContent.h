#pragma once

#include <string>
#include <vector>

namespace game {

namespace Brassmoth::Interface {
class InterfaceManager;
}

// Every template path RegisterPropulsionContent registers.
const std::vector<std::string>& PropulsionTemplatePaths();
// The engine, thruster, hover engine, the two tank tracks and the track wheel, their sounds and
// effects, their save records, and the engine setup window on the game scene's HUD.
void RegisterPropulsionContent();
// The engine setup window under the HUD, wired into its field (once per HUD).
void BuildEngineSetupPopup(Brassmoth::Interface::InterfaceManager& hud);

}  // namespace game
