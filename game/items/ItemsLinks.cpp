/*
 * Routes item code to the quick-access bar, the preference store and the tutorial. The two static
 * hooks are consulted on each call, so setting or clearing one takes effect at once.
 */
#include "game/items/ItemsLinks.h"

#include "engine/core/GameObject.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/items/InventoryPopup.h"
#include "game/persistence/LevelSaveService.h"
#include "game/services/Tutorial.h"
#include "game/shell/InterfaceManager.h"

namespace game {

std::function<std::vector<std::string>()> ItemsLinks::tutorialItems;
std::function<bool()> ItemsLinks::savePreferences;

QuickAccessSlots* ItemsLinks::SceneQuickAccess() {
  // A popup on its own (the showcase) holds the bar too; before any popup, the save service does.
  InventoryPopup* popup = nullptr;
  if (InterfaceManager* hud = InterfaceManager::Instance.get()) popup = hud->InventoryPopup.get();
  // Also searches when the HUD's popup exists but has no bar. If the popup found lacks one too,
  // the save service answers, and its pointer may be null, so callers check.
  if (!popup || !popup->QuickAccess) popup = engine::FindObjectOfType<InventoryPopup>(true);
  if (popup && popup->QuickAccess) return popup->QuickAccess.get();
  return LevelSaveService::Instance().quickAccessSlots.get();
}

bool ItemsLinks::SavePreferences() {
  if (savePreferences) return savePreferences();
  return engine::PlayerPrefs::Save();
}

std::vector<std::string> ItemsLinks::TutorialItems() {
  if (tutorialItems) return tutorialItems();
  Tutorial* tutorial = Tutorial::Instance.get();
  return tutorial ? tutorial->items : std::vector<std::string>{};
}

void ItemsLinks::Reset() {
  // An empty function tests false, which brings back the real calls.
  tutorialItems = {};
  savePreferences = {};
}

}  // namespace game
