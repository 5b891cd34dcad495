#pragma once

#include <string>
#include <vector>

namespace game {

// Every template path RegisterFunctionalContent registers.
const std::vector<std::string>& FunctionalTemplatePaths();
// The templates and save records of the lamp, sign, weapons, screens, cameras, radio,
// teleporter and dice.
void RegisterFunctionalContent();

}  // namespace game
