#include "game/items/ItemsLinks.h"

#include "engine/platform/PlayerPrefs.h"

namespace game {

std::function<QuickAccessSlots*()> ItemsLinks::sceneQuickAccess;
std::function<std::vector<std::string>()> ItemsLinks::tutorialItems;
std::function<void(InventoryItem*)> ItemsLinks::initPreview;
std::function<bool()> ItemsLinks::savePreferences;

bool ItemsLinks::SavePreferences() {
  if (savePreferences) return savePreferences();
  return engine::PlayerPrefs::Save();
}

void ItemsLinks::Reset() {
  sceneQuickAccess = {};
  tutorialItems = {};
  initPreview = {};
  savePreferences = {};
}

}  // namespace game
