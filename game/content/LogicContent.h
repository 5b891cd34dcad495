#pragma once

#include <string>
#include <vector>

namespace game {

// Every template path RegisterLogicContent registers.
const std::vector<std::string>& LogicTemplatePaths();
// The logic gate and timer templates and their save records.
void RegisterLogicContent();
// The item templates of the logic gate's window (an input and its line); built with the popups.
void RegisterLogicPopupTemplates();

}  // namespace game
