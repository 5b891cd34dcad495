#pragma once

#include <functional>
#include <optional>
#include <string>

#include "game/persistence/SaveRecords.h"

namespace game {

class MultiBlock;
class Root;

// The world save's calls into parts of the game that arrive later: the held tools, the
// day/night cycle, the scene bootstrap's map and the adverts. Each is empty until its owner
// registers, and an empty link is skipped the way a call to an absent object is. Delete a link in
// the change that builds its owner.
struct SaveLinks {
  // Drops what the controller tool and the gravity tool hold (ControllerTool.Drop,
  // GravityGunTool.Drop) and returns what takes it again (UpdateTarget on each).
  static std::function<std::function<void()>()> releaseHeldTools;
  // ControllerTool.UpdateTarget through the local build controller: the tool takes a placed
  // blueprint. Unset while the controller tool is not built; the copy then stays where it lands.
  static std::function<void(Root* root)> pickUp;
  // The day/night manager's time and whether it stands still; false when the scene has none.
  static std::function<bool(float& time, bool& daylock)> dayNight;
  // DependencyInjector.currentMap: the name of the map's ground object.
  static std::function<std::string()> currentMap;
  // An interstitial advert for a placement.
  static std::function<void(const std::string& placement)> requestInterstitial;

  // The restore side; a world or blueprint is rebuilt without these too.
  // DayNightManager.SetTime, then ToggleDayLock(false) when the day was locked.
  static std::function<void(float time, bool daylock)> restoreDayNight;
  // The scene bootstrap and the day/night manager exist and the inventory is built; the rebuild
  // waits for it. Unset, the scene counts as ready.
  static std::function<bool()> sceneReady;
  // The suspensions, TV walls and other parts that hold back while the world loads: their
  // working-off after the loading flag clears.
  static std::function<void()> afterLoad;

  // Drops every link (tests).
  static void Reset();
};

}  // namespace game
