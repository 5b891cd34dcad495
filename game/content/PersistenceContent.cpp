#include "game/content/PersistenceContent.h"

#include "engine/core/GameObject.h"
#include "game/items/InventoryPopup.h"
#include "game/items/ItemsLinks.h"
#include "game/persistence/LevelSaveService.h"
#include "game/player/FirstPersonLinks.h"
#include "game/shell/DependencyInjector.h"

namespace game {

void RegisterPersistenceContent() {
  // The HUD's model when the scene has one, else the model the save service carries.
  ItemsLinks::sceneQuickAccess = []() -> QuickAccessSlots* {
    if (auto* popup = engine::FindObjectOfType<InventoryPopup>(true))
      if (popup->QuickAccess) return popup->QuickAccess.get();
    return LevelSaveService::Instance().quickAccessSlots.get();
  };
  // The first-person pause menu saves through the world save service.
  FirstPersonLinks::saveGame = [](std::string& error) {
    switch (LevelSaveService::Instance().SaveGame()) {
      case LevelSaveService::SaveOutcome::Saved:
        return true;
      case LevelSaveService::SaveOutcome::AwaitingConfirmation:
        error = "waiting for your answer";
        return false;
      case LevelSaveService::SaveOutcome::Failed:
        break;
    }
    error = "see the message";
    return false;
  };
  FirstPersonLinks::saveName = [] { return LevelSaveService::Instance().saveName; };
  FirstPersonLinks::setPlayerTransform = [](engine::Transform* t) { LevelSaveService::Instance().playerTransform = t; };
  FirstPersonLinks::respawnPlayer = [] {
    DependencyInjector* injector = DependencyInjector::Instance.get();
    if (!injector) return false;
    injector->RespawnPlayer();
    return true;
  };
}

}  // namespace game
