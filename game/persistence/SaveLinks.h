#pragma once

#include <functional>
#include <string>

namespace game {

// The world save's calls into the tools, the scene bootstrap and the adverts, each set by its
// owner when the game scene is built. An unset one is skipped: a scene without that owner (a
// map preview, the title) saves without it.
struct SaveLinks {
  // Drops what the controller tool and the gravity tool hold (ControllerTool.Drop,
  // GravityGunTool.Drop) and returns what takes it again (UpdateTarget on each).
  static std::function<std::function<void()>()> releaseHeldTools;
  // DependencyInjector.currentMap: the name of the map's ground object.
  static std::function<std::string()> currentMap;
  // An interstitial advert for a placement.
  static std::function<void(const std::string& placement)> requestInterstitial;

  // Drops every link (tests).
  static void Reset();
};

}  // namespace game
