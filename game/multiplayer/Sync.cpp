#include "game/multiplayer/Sync.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/net/NetworkClient.h"
#include "engine/net/NetworkView.h"

namespace game {

void Sync::Start() {
  auto* view = GetComponent<engine::NetworkView>();
  isMaster = !view || view->IsMine();
}

void Sync::SetMaster() {
  auto* view = GetComponent<engine::NetworkView>();
  if (gameObject()->CompareTag("Player") && view && !view->IsMine()) return;
  if (isMaster) return;
  isMaster = true;
  if (view && view->client() && view->client()->InRoom()) view->RequestOwnership();
  engine::Debug::Log("Set master");
}

}  // namespace game
