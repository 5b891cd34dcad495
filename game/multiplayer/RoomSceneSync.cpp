/*
 * Creates the LevelSync on first use, so client must be set before Sync is called.
 */
#include "game/multiplayer/RoomSceneSync.h"

#include "engine/net/lobby/LevelSync.h"

namespace game {

RoomSceneSync::~RoomSceneSync() = default;

engine::LevelSync& RoomSceneSync::Sync() {
  if (!sync_) sync_ = std::make_unique<engine::LevelSync>(*client);
  return *sync_;
}

void RoomSceneSync::OnDestroy() { sync_.reset(); }

}  // namespace game
