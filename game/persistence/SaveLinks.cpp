/*
 * Defines the storage behind three static callbacks that start empty, plus a reset that empties
 * them all again.
 */
#include "game/persistence/SaveLinks.h"

namespace game {

std::function<std::function<void()>()> SaveLinks::releaseHeldTools;
std::function<std::string()> SaveLinks::currentMap;
std::function<void(const std::string&)> SaveLinks::requestInterstitial;

void SaveLinks::Reset() {
  releaseHeldTools = {};
  currentMap = {};
  requestInterstitial = {};
}

}  // namespace game
