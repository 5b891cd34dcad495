#pragma once

#include "engine/core/Engine.h"
#include "engine/net/NetworkClient.h"

namespace engine {

// Pumps the game's own client at step 1 of every frame; network views a scene registered with
// SceneViews join the client before its traffic is handled.
class NetworkSystem : public EngineSystem {
 public:
  void ReadInput() override;
  NetworkClient client;
};

// The game's client, reached from anywhere; every query answers "offline" when there is none.
struct Network {
  // Adds the system to the engine when it has none yet.
  static NetworkClient& Install(Engine& engine);
  static NetworkClient* Current();

  static bool IsConnected() { return Current() && Current()->IsConnected(); }
  static bool InRoom() { return Current() && Current()->InRoom(); }
  static bool InLobby() { return Current() && Current()->InLobby(); }
  static bool IsMasterClient() { return Current() && Current()->IsMasterClient(); }
  // Scene loads hold incoming room traffic and let it go once the scene is built.
  static void PauseDispatch() {
    if (Current()) Current()->PauseDispatch();
  }
  static void ResumeDispatch() {
    if (Current()) Current()->ResumeDispatch();
  }
  // Binds the views scenes registered with SceneViews that `client` does not have yet.
  static void AdoptSceneViews(NetworkClient& client);
  static bool RegisterSceneView(NetworkView* view, int viewId) {
    return Current() && Current()->RegisterSceneView(view, viewId);
  }
};

}  // namespace engine
