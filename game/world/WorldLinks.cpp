#include "game/world/WorldLinks.h"

namespace game {

std::function<bool()> WorldLinks::gameScene;
std::function<void(engine::Transform*)> WorldLinks::initDayNight;
std::function<bool(engine::GameObject&)> WorldLinks::isAtmosphere;

void WorldLinks::Reset() {
  gameScene = {};
  initDayNight = {};
  isAtmosphere = {};
}

}  // namespace game
