#pragma once

namespace engine {
class GameObject;
}

namespace game {

// The values an editor would set on the player's build controller.
struct BuildContent {
  // Adds the build controller (off until the player enables it) and its empty-hand item.
  static void SetupBuildController(engine::GameObject& go);
};

}  // namespace game
