#pragma once

#include <string>

namespace engine {
class GameObject;
}

namespace game {

// The map list ("world/maps" under assets) as the template "world/MapsManager", and the links
// of the world save to the map's ground.
void RegisterWorldContent();
void UnregisterWorldContent();

// Adds one child with a Map per entry of a map list text to `parent`; false, with the reason in
// `error`, when the text is not a map list (entries already added stay).
bool BuildMapList(engine::GameObject& parent, const std::string& text, std::string* error);

}  // namespace game
