/*
 * Checks the balance, writes ownership and the new balance together, and undoes both if saving
 * fails.
 */
#include "game/world/MapPurchase.h"

#include "engine/core/Log.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/items/GearsManager.h"

namespace game {

using engine::PlayerPrefs;

bool MapPurchase::Buy(const std::string& id, int price) {
  const int gears = GearsManager::GetGearsQuantity();
  // A negative price would add gears.
  if (price < 0 || gears < price) return false;
  const std::string key = "map_" + id;
  // Tells a missing key from a stored 0, so the undo can restore either state.
  const bool had = PlayerPrefs::HasKey(key);
  const int before = PlayerPrefs::GetInt(key, 0);
  PlayerPrefs::SetInt(key, 1);
  PlayerPrefs::SetInt("Gears", gears - price);
  if (!PlayerPrefs::Save()) {
    // Neither the map nor the gears change hands unless both are on disk.
    PlayerPrefs::SetInt("Gears", gears);
    if (had)
      PlayerPrefs::SetInt(key, before);
    else
      PlayerPrefs::DeleteKey(key);
    engine::Debug::LogError("[Maps]: buying " + id + " failed: the preferences could not be written");
    return false;
  }
  // The change is announced only after the save has succeeded.
  GearsManager::RaiseChange();
  return true;
}

}  // namespace game
