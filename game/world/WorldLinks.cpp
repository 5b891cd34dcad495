#include "game/world/WorldLinks.h"

namespace game {

std::function<void(const std::string&)> WorldLinks::roomLoadLevel;
std::function<bool()> WorldLinks::gameScene;
std::function<void(engine::Transform*)> WorldLinks::initDayNight;
std::function<bool(engine::GameObject&)> WorldLinks::isAtmosphere;

void WorldLinks::Reset() {
  roomLoadLevel = {};
  gameScene = {};
  initDayNight = {};
  isAtmosphere = {};
}

}  // namespace game
