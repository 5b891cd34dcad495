#include "game/persistence/SaveLinks.h"

namespace game {

std::function<std::optional<TankTrackScriptSave>(MultiBlock&)> SaveLinks::tankTrack;
std::function<std::function<void()>()> SaveLinks::releaseHeldTools;
std::function<bool(float&, bool&)> SaveLinks::dayNight;
std::function<std::string()> SaveLinks::currentMap;
std::function<void(const std::string&)> SaveLinks::requestInterstitial;

void SaveLinks::Reset() {
  tankTrack = {};
  releaseHeldTools = {};
  dayNight = {};
  currentMap = {};
  requestInterstitial = {};
}

}  // namespace game
