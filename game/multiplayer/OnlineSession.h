#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/net/lobby/RegionSettings.h"

namespace engine {
class LevelSync;
class NetworkClient;
}  // namespace engine

namespace game {

// What outlives the title scene of an online session: where the servers are, the region the
// client is on, and the room's scene synchronisation.
struct OnlineSession {
  // The server the player named ("host:port:chatPort", from `tinker --server` or the data folder's
  // settings); it comes before the region table. Empty: the region's, else the one the game runs
  // inside itself.
  static std::string configuredServer;
  // The region the room client last connected to, as the region buttons name it.
  static std::string region;
  // The chat server of the room server the client last connected to.
  static engine::ServerAddress chatServer;
  // The scene the room loads for a map that is not a battle map.
  static constexpr const char* kRoomScene = "level1 (multiplayer)";

  // The region table from "net/regions" (lines "EU = host:port[:chatPort]").
  static engine::RegionSettings& Regions();
  // The servers for a region code: the configured server, else the region's own, else the
  // table's default, else the embedded one (started here when needed). False when none can be had.
  static bool Resolve(const std::string& regionCode, engine::ServerAddress& out);
  // The scene synchronisation of a client, made on first use.
  static engine::LevelSync& SyncFor(engine::NetworkClient& client);
  // The scene a room loads: the shared online scene when it is registered, else "level1".
  static std::string RoomScene();
  // Drops every synchronisation (before their clients go).
  static void Reset();
};

}  // namespace game
