/*
 * Ties one client to the engine: each input step first adopts scene views and then services the
 * client.
 */
#include "engine/net/Network.h"

#include "engine/net/NetworkView.h"
#include "engine/scene/SceneViews.h"

namespace engine {

void NetworkSystem::ReadInput() {
  Network::AdoptSceneViews(client);
  client.Service();
}

void Network::AdoptSceneViews(NetworkClient& client) {
  for (auto& [id, component] : SceneViews::All()) {
    auto* view = dynamic_cast<NetworkView*>(component);
    // A view already bound to this client, or an id the client already knows, is skipped, which
    // lets this run every frame.
    if (view && view->client() != &client && !client.FindView(id)) client.RegisterSceneView(view, id);
  }
}

NetworkClient& Network::Install(Engine& engine) {
  if (auto* s = engine.GetSystem<NetworkSystem>()) return s->client;
  return engine.AddSystem(std::make_unique<NetworkSystem>(), SystemOrder::Network)->client;
}

NetworkClient* Network::Current() {
  if (!Engine::HasCurrent()) return nullptr;
  auto* s = Engine::Current().GetSystem<NetworkSystem>();
  return s ? &s->client : nullptr;
}

}  // namespace engine
