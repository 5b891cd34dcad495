#pragma once

#include <functional>

namespace engine {
class Component;
class GameObject;
}  // namespace engine

namespace game {

// What the wire relay calls of the wiring until the wire ends and the wire-rule table land: the
// wire end of an object, its clean-up, and the game scene's table. Each is empty until the wiring
// registers it; an empty link answers "absent".
struct WireRelayLinks {
  // The object's wire end (its Connection), or null.
  static std::function<engine::Component*(engine::GameObject*)> findWireEnd;
  // Connection.CleanConnections: the end drops partners that are gone.
  static std::function<void(engine::Component*)> cleanConnections;
  // DependencyInjector.Instance exists; its _itemsConnector is set.
  static std::function<bool()> injectorExists;
  static std::function<bool()> itemsConnectorReady;
  // ItemsConnector.Connect and Disconnect (first end, second end): the wire rule, sending nothing.
  static std::function<void(engine::Component*, engine::Component*)> connect;
  static std::function<void(engine::Component*, engine::Component*)> disconnect;

  static engine::Component* FindWireEnd(engine::GameObject* object) {
    return findWireEnd && object ? findWireEnd(object) : nullptr;
  }
  static void CleanConnections(engine::Component* end) {
    if (cleanConnections && end) cleanConnections(end);
  }
  // Drops every link (tests).
  static void Reset();
};

}  // namespace game
