#pragma once

#include <string>
#include <vector>

namespace engine {
class GameObject;
}

namespace game {

// Every template path RegisterDestructiveContent registers.
const std::vector<std::string>& DestructiveTemplatePaths();
// The pad trigger a teleporter part moves things with, as a child of its root.
void AddTeleporterTransport(engine::GameObject& teleporterRoot);
// The explosive, the saw, the gravity switch, the blast's effect, and the teleporter's pad.
void RegisterDestructiveContent();

}  // namespace game
