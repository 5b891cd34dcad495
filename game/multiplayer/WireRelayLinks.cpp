/*
 * Answers the wire relay's calls about wiring, through a replaceable static function when one is
 * set and through Connection or ItemsConnector otherwise. The links are shared by the whole
 * process, so one that is set keeps answering until it is replaced or Reset clears it.
 */
#include "game/multiplayer/WireRelayLinks.h"

#include "engine/core/GameObject.h"
#include "game/construction/Connection.h"
#include "game/logic/ItemsConnector.h"

namespace game {

// An empty link selects the game's own path in the method of the same name.
std::function<engine::Component*(engine::GameObject*)> WireRelayLinks::findWireEnd;
std::function<void(engine::Component*)> WireRelayLinks::cleanConnections;
std::function<bool()> WireRelayLinks::injectorExists;
std::function<bool()> WireRelayLinks::itemsConnectorReady;
std::function<void(engine::Component*, engine::Component*)> WireRelayLinks::connect;
std::function<void(engine::Component*, engine::Component*)> WireRelayLinks::disconnect;

engine::Component* WireRelayLinks::FindWireEnd(engine::GameObject* object) {
  if (!object) return nullptr;
  return findWireEnd ? findWireEnd(object) : object->GetComponent<Connection>();
}

void WireRelayLinks::CleanConnections(engine::Component* end) {
  if (!end) return;
  if (cleanConnections) return cleanConnections(end);
  if (auto* c = dynamic_cast<Connection*>(end)) c->CleanConnections();
}

bool WireRelayLinks::InjectorExists() {
  // Without links, this and ItemsConnectorReady test the same instance, so their answers can
  // differ only when a link is set.
  return injectorExists ? injectorExists() : static_cast<bool>(ItemsConnector::Instance);
}

bool WireRelayLinks::ItemsConnectorReady() {
  return itemsConnectorReady ? itemsConnectorReady() : static_cast<bool>(ItemsConnector::Instance);
}

void WireRelayLinks::Connect(engine::Component* first, engine::Component* second) {
  // A link receives both ends as they come, nulls included. The game's path does nothing unless
  // both are Connections and the table exists; Disconnect follows the same rule.
  if (connect) return connect(first, second);
  auto* a = dynamic_cast<Connection*>(first);
  auto* b = dynamic_cast<Connection*>(second);
  if (ItemsConnector* rules = ItemsConnector::Instance.get(); rules && a && b) rules->Connect(a, b);
}

void WireRelayLinks::Disconnect(engine::Component* first, engine::Component* second) {
  if (disconnect) return disconnect(first, second);
  auto* a = dynamic_cast<Connection*>(first);
  auto* b = dynamic_cast<Connection*>(second);
  if (ItemsConnector* rules = ItemsConnector::Instance.get(); rules && a && b) rules->Disconnect(a, b);
}

void WireRelayLinks::Reset() {
  findWireEnd = nullptr;
  cleanConnections = nullptr;
  injectorExists = nullptr;
  itemsConnectorReady = nullptr;
  connect = nullptr;
  disconnect = nullptr;
}

}  // namespace game
