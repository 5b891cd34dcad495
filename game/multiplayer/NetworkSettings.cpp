/*
 * Copies the scene's network rates once, at start, onto the chosen room client or the current one.
 */
#include "game/multiplayer/NetworkSettings.h"

#include "engine/net/Network.h"

namespace game {

void NetworkSettings::Start() {
  engine::NetworkClient* c = client ? client : engine::Network::Current();
  // With no client yet, the values are not applied later either.
  if (!c) return;
  c->serializationRate = serializationRate;
  c->sendRate = sendRate;
  c->quickResends = quickResends;
  c->keepAliveInBackground = static_cast<float>(keepAliveInBackground);
}

}  // namespace game
