#pragma once

namespace engine {
class GameObject;
}

namespace game {

// Builds the player's object tree with the values the game's designers chose. A networked player
// (the "PlayerController" template) carries network views; the single-player one has none.
void BuildPlayerObject(engine::GameObject& root, bool networked);
// The player's template "PlayerController", its layers and the walking test scene "test_walk".
void RegisterPlayerContent();

}  // namespace game
