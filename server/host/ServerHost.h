#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "engine/net/Transport.h"
#include "server/RoomServer.h"
#include "server/chat/ChatServer.h"

namespace server {

struct HostOptions {
  std::string bind = "127.0.0.1";
  uint16_t port = 0;      // 0: a free port
  uint16_t chatPort = 0;  // 0: a free port
  int maxPeers = 256;
  int maxRooms = 0;  // 0: no limit
  double lobbyInterval = 5.0;
  // A room's memory budget (ServerOptions explains each); 0 lifts that limit.
  size_t maxCacheBytes = ServerOptions{}.maxCacheBytes;
  size_t maxCacheEntries = ServerOptions{}.maxCacheEntries;
  size_t maxPropertyBytes = ServerOptions{}.maxPropertyBytes;
  size_t maxPropertyKeys = ServerOptions{}.maxPropertyKeys;
  size_t maxCallArgumentBytes = ServerOptions{}.maxCallArgumentBytes;
  std::string wordList;  // chat word list file; empty: no masking
  std::string chatApplicationId;
};

// Chat identities as the room server knows them: a user id needs the ticket of its room
// connection, a player's id names its private channel, and a room's channel is for its members.
ChatIdentityCheck RoomIdentityCheck(const RoomServer& rooms);

// The room server and the chat server together, each serviced on a thread of its own: the body
// of tinker-server and of the server the game runs inside itself.
class ServerHost {
 public:
  using TransportFactory = std::function<std::unique_ptr<engine::Transport>()>;
  // ENet unless a factory is given (tests use the in-memory network).
  explicit ServerHost(TransportFactory factory = nullptr);
  ~ServerHost();
  ServerHost(const ServerHost&) = delete;
  ServerHost& operator=(const ServerHost&) = delete;

  // False (and nothing left running) when a port cannot be bound or the word list cannot be read.
  bool Start(const HostOptions& options);
  void Stop();
  bool running() const { return running_; }
  uint16_t port() const { return port_; }
  // Why the last Start failed, or empty; Start logs nothing about it, its caller decides.
  const std::string& startError() const { return startError_; }
  uint16_t chatPort() const { return chatPort_; }

  RoomServer* rooms() { return rooms_.get(); }
  size_t chatConnections() const;
  size_t chatChannels() const;

 private:
  std::string startError_;
  TransportFactory factory_;
  std::unique_ptr<RoomServer> rooms_;
  std::unique_ptr<ChatServer> chat_;
  mutable std::mutex chatMutex_;
  std::thread chatThread_;
  std::atomic<bool> threadsRun_{false};
  bool running_ = false;
  uint16_t port_ = 0, chatPort_ = 0;
};

}  // namespace server
