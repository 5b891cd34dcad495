#pragma once

namespace game {

// Registers the game's layers, scenes and templates with the engine. Safe to call more than once.
void RegisterGameContent();

}  // namespace game
