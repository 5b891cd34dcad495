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
  // The map's name as the map list shows it; empty for an unknown id.
  std::string name;
  std::shared_ptr<engine::Sprite> icon;
  bool downloadable = false;
  bool cached = true;
  bool battle = false;
};

// The online menu's calls into services that are built elsewhere: the reachability check, adverts
// and the content download. An empty link is skipped the way a call to an absent object is; the
// defaults say what happens meanwhile.
struct OnlineLinks {
  // InternetConnection: unset, the device's reachability answers.
  static std::function<bool()> internetConnected;
  // AdsManager: the interstitial with a placement, and hiding the banner.
  static std::function<void(const std::string& placement)> showInterstitial;
  static std::function<void()> hideBanner;
  // A map by id (without redirects); unset, the map list of `MapsManager` answers.
  static std::function<OnlineMapInfo(const std::string& id)> findMap;
  // AssetBundlesManager.Init for a downloadable map.
  static std::function<void()> downloadMap;

  static bool InternetConnected();
  static OnlineMapInfo FindMap(const std::string& id);
  static void Reset();
};

}  // namespace game
