#pragma once

#include <string>

namespace game {

// Reads the text of a settings resource by name through `Resources` ("InputSettings" is
// InputSettings.json under the assets folder).
bool LoadSettingsText(const std::string& name, std::string& text, std::string* error = nullptr);

}  // namespace game
