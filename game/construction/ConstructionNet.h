#pragma once

#include <string>

#include "engine/net/NetworkView.h"

namespace engine {
class Component;
class GameObject;
}  // namespace engine

namespace game {

// What the construction components ask of the room: each view answers for its own client, so the
// same code serves the game's one client and a test's several.
struct ConstructionNet {
  static bool InRoom(const engine::NetworkView* view);
  // The view with that id among those of `from`'s client; null when absent or offline.
  static engine::NetworkView* FindView(const engine::NetworkView* from, int viewId);
  static int ViewId(const engine::GameObject* object);
  // Destroys a spawned object for every player: offline at once; in a room the controller of its
  // view destroys it through the room, anyone else asks the controller with "RPCDestroy".
  static void DestroyForEveryone(engine::GameObject* object);
  // Removes one component (a bearing's joint) for every player through the game manager; locally
  // in a scene without one.
  static void DestroyComponentForEveryone(engine::Component* component);
  // Drops a peer's call with a log line; returns false so receivers can `return Reject(...)`.
  static bool Reject(const std::string& prefix, const std::string& why);
};

}  // namespace game
