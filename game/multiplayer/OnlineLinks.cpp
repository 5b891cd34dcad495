/*
 * Answers the online menu's questions about reachability and maps. Each query goes to a
 * replaceable function if one is set, else to the device or the map list.
 */
#include "game/multiplayer/OnlineLinks.h"

#include "engine/platform/Platform.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/world/MapsManager.h"

namespace game {

std::function<bool()> OnlineLinks::internetConnected;
std::function<OnlineMapInfo(const std::string&)> OnlineLinks::findMap;

bool OnlineLinks::InternetConnected() {
  if (internetConnected) return internetConnected();
  return engine::Device::internetReachability() != engine::NetworkReachability::NotReachable;
}

OnlineMapInfo OnlineLinks::FindMap(const std::string& id) {
  if (findMap) return findMap(id);
  OnlineMapInfo info;
  MapsManager* maps = MapsManager::Instance.get();
  Map* map = nullptr;
  if (maps)
    for (const engine::Ref<Map>& m : maps->maps)
      if (m && m->id == id) {
        // The first map with the id wins if the list holds duplicates.
        map = m.get();
        break;
      }
  // An unknown id returns the defaults, where cached is true, so callers must look at known first.
  if (!map) return info;
  info.known = true;
  info.name = map->name;
  info.icon = map->icon;
  info.downloadable = map->downloadable;
  // For a map "abc" this reads "abc_cache"; a missing entry counts as 0, not cached.
  info.cached = engine::PlayerPrefs::GetInt(map->id + "_cache", 0) != 0;
  info.battle = map->gamemode == GameMode::Battle;
  return info;
}

void OnlineLinks::Reset() {
  // An empty function makes the query fall back to its built-in answer.
  internetConnected = nullptr;
  findMap = nullptr;
}

}  // namespace game
