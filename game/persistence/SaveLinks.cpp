#include "game/persistence/SaveLinks.h"

namespace game {

std::function<std::function<void()>()> SaveLinks::releaseHeldTools;
std::function<void(Root*)> SaveLinks::pickUp;
std::function<bool(float&, bool&)> SaveLinks::dayNight;
std::function<std::string()> SaveLinks::currentMap;
std::function<void(const std::string&)> SaveLinks::requestInterstitial;
std::function<void(float, bool)> SaveLinks::restoreDayNight;
std::function<bool()> SaveLinks::sceneReady;
std::function<void()> SaveLinks::afterLoad;

void SaveLinks::Reset() {
  releaseHeldTools = {};
  pickUp = {};
  dayNight = {};
  currentMap = {};
  requestInterstitial = {};
  restoreDayNight = {};
  sceneReady = {};
  afterLoad = {};
}

}  // namespace game
