#pragma once

namespace engine {
class GameObject;
}

namespace game {

// The templates of the room: the networked player "multiplayer/player" and the held block models
// "inhands/" + item id.
void RegisterMultiplayerContent();
// The game scene's wire relay on its scene view.
engine::GameObject* BuildMultiplayerConnector(int sceneViewId);

}  // namespace game
