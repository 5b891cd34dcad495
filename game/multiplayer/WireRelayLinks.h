#pragma once

#include <functional>

namespace engine {
class Component;
class GameObject;
}  // namespace engine

namespace game {

// What the wire relay calls of the wiring: the wire end of an object, its clean-up, and the game
// scene's table. A test may replace each with a link of its own.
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

  // Each answers through its link when one is set (tests), else through the game's wire ends and the
  // scene's wire-rule table.
  static engine::Component* FindWireEnd(engine::GameObject* object);
  static void CleanConnections(engine::Component* end);
  static bool InjectorExists();
  static bool ItemsConnectorReady();
  static void Connect(engine::Component* first, engine::Component* second);
  static void Disconnect(engine::Component* first, engine::Component* second);
  // Drops every link (tests).
  static void Reset();
};

}  // namespace game
