#pragma once

#include <functional>
#include <string>

namespace engine {
class Transform;
}

namespace game {

// The first-person stack's calls into the world save service and the scene bootstrap: each makes
// the real call unless a test replaces it, and Reset puts the real call back.
struct FirstPersonLinks {
  // LevelSaveService.SaveGame of the pause menu: saves the world at once; false with `error` set
  // when the save failed.
  static std::function<bool(std::string& error)> saveGame;
  // LevelSaveService.saveName: the current world's name.
  static std::function<std::string()> saveName;
  // LevelSaveService.playerTransform: the player a world save records.
  static std::function<void(engine::Transform*)> setPlayerTransform;
  // DependencyInjector.RespawnPlayer; false when the scene has no bootstrap.
  static std::function<bool()> respawnPlayer;

  // Drops every link (tests).
  static void Reset();
};

}  // namespace game
