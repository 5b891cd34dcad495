/*
 * Looks up the build controller below the local player on each call, giving null while no player
 * exists.
 */
#include "game/shell/BuildControllerStandIn.h"

#include "game/player/PlayerController.h"

namespace game {

BuildControllerStandIn* BuildControllerStandIn::Local() {
  PlayerController* p = PlayerController::Instance.get();
  return p ? p->GetComponentInChildren<BuildControllerStandIn>(true) : nullptr;
}

}  // namespace game
