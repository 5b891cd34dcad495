#pragma once

namespace engine {
class GameObject;
}

namespace game {

// The layers the player moves its objects to, named on first use in free slots when the game has
// not named them yet.
struct PlayerLayers {
  static int Player();
  static int Safe();
  static int Customisation();
  static int HiddenForMaster();
  static int Default() { return 0; }
  // Layers the player's own probes must not see.
  static int OwnMask();
};

void SetLayerRecursively(engine::GameObject* go, int layer);

}  // namespace game
