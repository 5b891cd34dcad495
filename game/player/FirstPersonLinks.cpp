#include "game/player/FirstPersonLinks.h"

namespace game {

std::function<bool(std::string&)> FirstPersonLinks::saveGame;
std::function<std::string()> FirstPersonLinks::saveName;
std::function<void(engine::Transform*)> FirstPersonLinks::setPlayerTransform;
std::function<bool()> FirstPersonLinks::respawnPlayer;

void FirstPersonLinks::Reset() {
  saveGame = nullptr;
  saveName = nullptr;
  setPlayerTransform = nullptr;
  respawnPlayer = nullptr;
}

}  // namespace game
