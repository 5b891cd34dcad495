#include "game/multiplayer/Sync.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/net/NetworkClient.h"
#include "engine/net/NetworkView.h"

namespace game {

void Sync::Start() {
  auto* view = GetComponent<engine::NetworkView>();
  isMaster = !view || view->IsMine();
  if (!view || listening_) return;
  listening_ = true;
  // Whoever takes the object over from here on, this copy follows the room's word on it.
  view->onControllerChanged.Subscribe(this, [this, view](int, int) { isMaster = view->IsMine(); });
}

void Sync::SetMaster() {
  auto* view = GetComponent<engine::NetworkView>();
  if (gameObject()->CompareTag("Player") && view && !view->IsMine()) return;
  if (isMaster) return;
  engine::NetworkClient* client = view ? view->client() : nullptr;
  if (client && client->InRoom()) {
    // A view its owner keeps is not this client's to stream, whatever it asks.
    if (view->ownershipRule == engine::OwnershipRule::Fixed && !view->IsMine() && !client->IsMasterClient()) return;
    view->RequestOwnership();
  }
  isMaster = true;
  engine::Debug::Log("Set master");
}

}  // namespace game
