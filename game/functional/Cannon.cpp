#include "game/functional/Cannon.h"

#include "game/persistence/SaveRecords.h"

namespace game {

void Cannon::SetupFromSave(const MultiblockSave& save) {
  if (save.Cannon) SetInputConnected(save.Cannon->isInputConnected);
}

}  // namespace game
