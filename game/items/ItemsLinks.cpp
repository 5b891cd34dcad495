#include "game/items/ItemsLinks.h"

#include "engine/core/GameObject.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/items/InventoryPopup.h"
#include "game/services/Tutorial.h"
#include "game/shell/InterfaceManager.h"

namespace game {

namespace {
// The HUD's inventory popup holds the scene's bar; a popup on its own (tests, the showcase) too.
QuickAccessSlots* HudQuickAccess() {
  InventoryPopup* popup = nullptr;
  if (InterfaceManager* hud = InterfaceManager::Instance.get()) popup = hud->InventoryPopup.get();
  if (!popup) popup = engine::FindObjectOfType<InventoryPopup>(true);
  return popup ? popup->QuickAccess.get() : nullptr;
}
}  // namespace

std::function<QuickAccessSlots*()> ItemsLinks::sceneQuickAccess = HudQuickAccess;
std::function<std::vector<std::string>()> ItemsLinks::tutorialItems;
std::function<bool()> ItemsLinks::savePreferences;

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
  sceneQuickAccess = HudQuickAccess;
  tutorialItems = {};
  savePreferences = {};
}

}  // namespace game
