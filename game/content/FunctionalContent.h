#pragma once

#include <string>
#include <vector>

namespace engine {
class GameObject;
}

namespace game {

// Every template path RegisterFunctionalContent registers.
const std::vector<std::string>& FunctionalTemplatePaths();
// The templates and save records of the lamp, sign, weapons, screens, cameras, radio,
// teleporter and dice.
void RegisterFunctionalContent();
// The sign's template; the game's sign is the advanced one, with speed and colour settings.
void BuildTextSign(engine::GameObject& root, bool advanced);

}  // namespace game
