#include "game/world/MapMenuLinks.h"

#include "engine/platform/PlayerPrefs.h"

namespace game {

std::function<std::vector<MapEntry>()> MapMenuLinks::maps;
std::function<bool(const MapEntry&)> MapMenuLinks::isBought;
std::function<void(const MapEntry&)> MapMenuLinks::selectMap;
std::function<void(const MapEntry&)> MapMenuLinks::onlineSelectMap;
std::function<void()> MapMenuLinks::startDownload;

bool MapMenuLinks::IsBought(const MapEntry& map) {
  if (isBought) return isBought(map);
  if (map.currency != 1) return true;
  return map.price == 0 || engine::PlayerPrefs::GetInt("map_" + map.id, 0) == 1;
}

void MapMenuLinks::Reset() {
  maps = {};
  isBought = {};
  selectMap = {};
  onlineSelectMap = {};
  startDownload = {};
}

}  // namespace game
