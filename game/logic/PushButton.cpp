#include "game/logic/PushButton.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/persistence/SaveRecords.h"

namespace game {

void PushButton::PlayerRelease() {
  SetOn(false);
  Sync();
}

void PushButton::SetupFromSave(const MultiblockSave& save) {
  if (!save.PushButton) {
    engine::Debug::LogError("[PushButton]: " + gameObject()->name() + " has no button record to restore");
    return;
  }
  SetOn(save.PushButton->isOn);
  SetIndex(save.PushButton->index);
  // Always: the restored state and number reach the room even when neither changed.
  Sync();
}

}  // namespace game
