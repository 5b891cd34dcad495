#include "engine/net/Network.h"

namespace engine {

NetworkClient& Network::Install(Engine& engine) {
  if (auto* s = engine.GetSystem<NetworkSystem>()) return s->client;
  return engine.AddSystem(std::make_unique<NetworkSystem>())->client;
}

NetworkClient* Network::Main() {
  if (!Engine::HasCurrent()) return nullptr;
  auto* s = Engine::Current().GetSystem<NetworkSystem>();
  return s ? &s->client : nullptr;
}

}  // namespace engine
