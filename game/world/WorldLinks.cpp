#include "game/world/WorldLinks.h"

namespace game {

std::function<void()> WorldLinks::hideBanner;
std::function<void(const std::string&)> WorldLinks::showInterstitial;
std::function<void(const std::string&, int, const std::string&)> WorldLinks::levelStart;
std::function<void(const std::string&, int, const std::string&, int)> WorldLinks::levelFinish;
std::function<void(const std::string&)> WorldLinks::roomLoadLevel;
std::function<bool()> WorldLinks::gameScene;
std::function<void(engine::Transform*)> WorldLinks::initDayNight;
std::function<bool(engine::GameObject&)> WorldLinks::isAtmosphere;

void WorldLinks::Reset() {
  hideBanner = {};
  showInterstitial = {};
  levelStart = {};
  levelFinish = {};
  roomLoadLevel = {};
  gameScene = {};
  initDayNight = {};
  isAtmosphere = {};
}

}  // namespace game
