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

// The online menu's calls into services that are built elsewhere: the reachability check, the map
// list: test seams whose unset form is the real call.
struct OnlineLinks {
  // InternetConnection: unset, the device's reachability answers.
  static std::function<bool()> internetConnected;
  // A map by id (without redirects); unset, the map list of `MapsManager` answers.
  static std::function<OnlineMapInfo(const std::string& id)> findMap;

  static bool InternetConnected();
  static OnlineMapInfo FindMap(const std::string& id);
  static void Reset();
};

}  // namespace game
