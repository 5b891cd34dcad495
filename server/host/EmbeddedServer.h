#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/net/lobby/RegionSettings.h"
#include "server/host/ServerHost.h"

namespace server {

// The server the game runs inside itself when no server address is set. It listens on fixed
// loopback ports so that a second copy of the game on the same machine finds it: when the room
// port is taken, the second copy uses the running server instead of starting one.
class EmbeddedServer {
 public:
  static constexpr uint16_t kDefaultPort = 41050;
  static constexpr uint16_t kDefaultChatPort = 41051;

  // The address to play on: the configured one ("host:port[:chatPort]") when set and valid, else
  // the embedded server's (started here when needed). False when neither can be had.
  static bool AddressFor(const std::string& configured, engine::ServerAddress& out,
                         const HostOptions& options = DefaultOptions());
  // Starts the embedded server, or takes the one another copy runs on the same ports (and
  // starts its own on a later call once that copy has gone).
  static bool Start(const HostOptions& options = DefaultOptions());
  // Stops it when this process runs it; called when the game quits.
  static void Stop();

  static bool running();
  // True when this process runs the server, false when it uses another copy's.
  static bool owned();
  static engine::ServerAddress address();
  static HostOptions DefaultOptions();
};

}  // namespace server
