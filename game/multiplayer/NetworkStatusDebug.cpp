/*
 * Writes the room client's state into a label every half second. Start lets a single kept instance
 * through to the Refresh loop, which finds the client anew each round and hands it to StatusText.
 * That function only builds a string, and a null or unconnected client gives one word.
 */
#include "game/multiplayer/NetworkStatusDebug.h"

#include "engine/core/Log.h"
#include "engine/net/Network.h"
#include "engine/scene/Singleton.h"
#include "engine/ui/Text.h"
#include "game/multiplayer/OnlineSession.h"

namespace game {

using namespace engine;

Ref<NetworkStatusDebug> NetworkStatusDebug::Instance;

std::string NetworkStatusDebug::StatusText(const NetworkClient* c, const std::string& region) {
  if (!c || !c->IsConnected()) return "Disconnected";
  return Str("Loggined as: ", c->NickName(), "\nConnection status: ", ClientStateName(c->state()),
             "\nPlayers online: ", c->CountOfPlayers(), "\nRooms: ", c->CountOfRooms(), "\nRegin: ", region,
             "\nLobby: ", c->InLobby() ? "default" : "", "\nPacketLossByCrcCheck: ", 0, "\nSendRate: ", c->sendRate,
             "\nQuickResends: ", c->quickResends);
}

void NetworkStatusDebug::Start() {
  if (!KeepFirstInstance(Instance, this)) return;
  StartRoutine(Refresh());
}

void NetworkStatusDebug::OnDestroy() {
  // Another copy being destroyed must leave the reference to the kept one alone.
  if (Instance.get() == this) Instance = nullptr;
}

Routine NetworkStatusDebug::Refresh() {
  for (;;) {
    // Asked for each round, so a client created or replaced after Start is picked up.
    NetworkClient* c = client ? client : Network::Current();
    if (Text* label = connectionStatusText.get()) {
      // Nicknames are part of the text; with rich text off, tags in them show as plain characters.
      label->supportRichText = false;
      label->SetText(StatusText(c, OnlineSession::region));
    }
    co_await RealSeconds(0.5);
  }
}

}  // namespace game
