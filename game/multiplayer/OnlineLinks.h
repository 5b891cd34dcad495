#pragma once

#include <functional>
#include <memory>
#include <string>

namespace engine {
class Sprite;
}

namespace game {

// What a map row needs to know of a map id.
struct OnlineMapInfo {
  bool known = false;
  std::shared_ptr<engine::Sprite> icon;
  bool downloadable = false;
  bool cached = true;
  bool battle = false;
};

// The online menu's calls into services and the world subsystem that are built elsewhere: the
// reachability check, adverts, the map list and the map load. An empty link is skipped the way a
// call to an absent object is; the defaults say what happens meanwhile.
struct OnlineLinks {
  // InternetConnection: unset, the device's reachability answers.
  static std::function<bool()> internetConnected;
  // AdsManager: the interstitial with a placement, and hiding the banner.
  static std::function<void(const std::string& placement)> showInterstitial;
  static std::function<void()> hideBanner;
  // MapsManager: a map by id (without redirects); unset, no map is known.
  static std::function<OnlineMapInfo(const std::string& id)> findMap;
  // MapsManager.currentMap is a Battle map.
  static std::function<bool()> currentMapIsBattle;
  // MapsManager.SetMap + LoadMap for a room's start; unset, the room loads its shared scene.
  static std::function<void(const std::string& mapId)> loadMap;
  // AssetBundlesManager.Init for a downloadable map.
  static std::function<void()> downloadMap;
  // The world-select menu for a room (its `multiplayer` flag).
  static std::function<void()> openWorldSelectForRoom;

  static bool InternetConnected();
  static OnlineMapInfo FindMap(const std::string& id);
  static void Reset();
};

}  // namespace game
