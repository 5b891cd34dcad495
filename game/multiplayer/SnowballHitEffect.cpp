/*
 * Counts down a splash's lifetime and then removes it, through the network client in a room and as
 * a plain local object otherwise.
 */
#include "game/multiplayer/SnowballHitEffect.h"

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/net/NetworkClient.h"
#include "engine/net/NetworkView.h"
#include "game/construction/ConstructionNet.h"

namespace game {

void SnowballHitEffect::Start() {
  auto* view = GetComponent<engine::NetworkView>();
  // Another player's splash is removed by its owner through the room.
  if (ConstructionNet::InRoom(view) && !view->IsMine()) return;
  StartRoutine(RemoveLater());
}

engine::Routine SnowballHitEffect::RemoveLater() {
  co_await engine::Seconds(lifetime);
  // The room and the owner are looked up after the wait, because either may have changed
  // meanwhile; in a room, a copy that does not own its view leaves the splash alone.
  auto* view = GetComponent<engine::NetworkView>();
  if (ConstructionNet::InRoom(view)) {
    if (view->IsMine()) view->client()->Destroy(gameObject());
  } else {
    engine::Object::Destroy(gameObject());
  }
}

}  // namespace game
