#pragma once

#include <string>

namespace game {

// Reads the text of a settings resource ("InputSettings" -> assets/InputSettings.json). One place
// to swap for the engine's resource loader once it exists.
bool LoadSettingsText(const std::string& name, std::string& text, std::string* error = nullptr);

}  // namespace game
