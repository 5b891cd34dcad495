#include "game/content/PersistenceContent.h"

#include "engine/core/GameObject.h"
#include "game/items/InventoryPopup.h"
#include "game/items/ItemsLinks.h"
#include "game/persistence/LevelSaveService.h"

namespace game {

void RegisterPersistenceContent() {
  // The HUD's model when the scene has one, else the model the save service carries.
  ItemsLinks::sceneQuickAccess = []() -> QuickAccessSlots* {
    if (auto* popup = engine::FindObjectOfType<InventoryPopup>(true))
      if (popup->QuickAccess) return popup->QuickAccess.get();
    return LevelSaveService::Instance().quickAccessSlots.get();
  };
}

}  // namespace game
