#include "game/multiplayer/WireRelayLinks.h"

namespace game {

std::function<engine::Component*(engine::GameObject*)> WireRelayLinks::findWireEnd;
std::function<void(engine::Component*)> WireRelayLinks::cleanConnections;
std::function<bool()> WireRelayLinks::injectorExists;
std::function<bool()> WireRelayLinks::itemsConnectorReady;
std::function<void(engine::Component*, engine::Component*)> WireRelayLinks::connect;
std::function<void(engine::Component*, engine::Component*)> WireRelayLinks::disconnect;

void WireRelayLinks::Reset() {
  findWireEnd = nullptr;
  cleanConnections = nullptr;
  injectorExists = nullptr;
  itemsConnectorReady = nullptr;
  connect = nullptr;
  disconnect = nullptr;
}

}  // namespace game
