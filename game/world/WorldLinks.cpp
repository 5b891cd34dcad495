/*
 * Only the game-scene link starts filled, with a check for the bootstrap instance; the other two
 * start empty, which stands for their real call.
 */
#include "game/world/WorldLinks.h"

#include "game/shell/DependencyInjector.h"

namespace game {

namespace {
bool HasBootstrap() { return static_cast<bool>(DependencyInjector::Instance); }
}  // namespace

std::function<bool()> WorldLinks::gameScene = HasBootstrap;
std::function<void(engine::Transform*)> WorldLinks::initDayNight;
std::function<bool(engine::GameObject&)> WorldLinks::isAtmosphere;

void WorldLinks::Reset() {
  gameScene = HasBootstrap;
  initDayNight = {};
  isAtmosphere = {};
}

}  // namespace game
