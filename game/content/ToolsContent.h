#pragma once

#include <string>
#include <vector>

namespace game {

// Every template path RegisterToolsContent registers.
const std::vector<std::string>& ToolsTemplatePaths();
// The hand tools' own templates: the snowball.
void RegisterToolsContent();

}  // namespace game
