#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Sprite;
}

namespace game {

// What the world menus show of a map: the fields of the maps list that they read.
struct MapEntry {
  std::string id;
  std::string name;
  std::shared_ptr<engine::Sprite> icon;
  int price = 0;
  // 0 paid for with money (always owned), 1 bought for gears.
  int currency = 0;
  // Stands for another map (its redirect is set): such a map gets no button.
  bool redirected = false;
  bool downloadable = false;
  // The snowball battle mode: offered only while connected.
  bool battle = false;
};

// The world menus' calls into the maps list, its selection and the download, which arrive with
// the maps service. Each is empty until its owner registers; an empty link is skipped the way a
// call to an absent object is. Delete a link in the change that builds its owner.
struct MapMenuLinks {
  // MapsManager.Instance's maps, in list order.
  static std::function<std::vector<MapEntry>()> maps;
  // Map.isBought (following the redirect); unset: a gears map is owned at price 0 or when
  // "map_" + id is exactly 1, any other map is owned.
  static std::function<bool(const MapEntry&)> isBought;
  // MapsManager.SelectMap with the map.
  static std::function<void(const MapEntry&)> selectMap;
  // MenuMultiPlayerManager.SelectMap with the map (the room panel's choice).
  static std::function<void(const MapEntry&)> onlineSelectMap;
  // AssetBundlesManager.Init on the content manager's instance.
  static std::function<void()> startDownload;

  static bool IsBought(const MapEntry& map);
  static void Reset();
};

}  // namespace game
