#include "game/construction/MultiplayerConnector.h"

#include "game/construction/Connection.h"
#include "game/logic/ItemsConnector.h"

namespace game {

namespace {
bool Alive(const engine::Ref<Connection>& c) { return c && !c->IsPendingDestroy(); }

template <class Apply>
void Drain(std::vector<MultiplayerConnector::Pair>& queue, Apply apply) {
  const auto pairs = std::move(queue);  // a handler may queue more: those wait for the next frame
  queue.clear();
  for (auto& [a, b] : pairs) {
    if (Alive(a) && Alive(b)) {
      apply(a.get(), b.get());
    } else if (Alive(a)) {
      a->CleanConnections();
    } else if (Alive(b)) {
      b->CleanConnections();
    }
  }
}
}  // namespace

void MultiplayerConnector::Update() {
  ItemsConnector* rules = ItemsConnector::Instance.get();
  if (!rules) return;  // waits until the scene's wire rules exist
  Drain(order, [rules](Connection* a, Connection* b) { rules->Connect(a, b); });
  Drain(orderd, [rules](Connection* a, Connection* b) { rules->Disconnect(a, b); });
}

}  // namespace game
