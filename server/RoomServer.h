#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/net/NetProtocol.h"
#include "engine/net/Transport.h"
#include "server/Room.h"
#include "server/lobby/LobbyList.h"

namespace server {

struct ServerOptions {
  std::string address = "127.0.0.1";
  uint16_t port = 0;  // 0: a free port, read back with port()
  int maxPeers = 256;
  // Bigger messages are dropped and counted; the connection stays.
  size_t maxMessageSize = 256 * 1024;
  // A peer that sends nothing (not even a ping) for this long is dropped with ServerTimeout.
  double peerTimeout = 10.0;
  // Token bucket per peer; messages over it are dropped and counted. 0 switches it off.
  double rateLimitPerSecond = 2000.0;
  double rateLimitBurst = 20000.0;
  // Networked views a room may hold at once (scene views not counted).
  int maxViewsPerRoom = 1000;
  int maxRooms = 0;  // 0: no limit

  // A room's memory budget. The cache (instantiations and buffered calls a joiner is sent) and the
  // room's properties each have a byte and an entry limit; the defaults hold a machine of 10,000
  // parts with room to spare. A change over a limit is refused to its sender (RoomError::OverBudget).
  size_t maxCacheBytes = 48u * 1024 * 1024;
  size_t maxCacheEntries = 200000;
  size_t maxPropertyBytes = 128 * 1024;
  size_t maxPropertyKeys = 1000;
  // The encoded arguments of one call.
  size_t maxCallArgumentBytes = 128 * 1024;
  // What one room lists in the lobby (the properties named for it).
  size_t maxLobbyListedBytes = 2048;

  // A connection that has not said hello in this long is dropped; until it does, it does not count
  // against maxPeers, and past maxUngreeted connections the oldest ungreeted one makes room.
  double helloTimeout = 2.0;
  int maxUngreeted = 256;
  // Players one address may hold (a household, a school); only those who said hello count, and
  // the transport gives unfinished handshakes a small limit of their own (0: no limit).
  int peersPerAddress = 64;

  // Wrong room passwords: a connection may try this many at once, then waits passwordBackoff
  // seconds, doubled with each further miss up to passwordBackoffMax; a room takes at most
  // roomPasswordAttempts guesses in roomPasswordWindow seconds from everyone together.
  int passwordAttempts = 3;
  double passwordBackoff = 0.5;
  double passwordBackoffMax = 30.0;
  int roomPasswordAttempts = 20;
  double roomPasswordWindow = 10.0;
  // Key derivations (password checks and password rooms created) the whole server does a second,
  // so fresh connections cannot add up to a stall either. 0 switches it off.
  double passwordHashesPerSecond = 100.0;
  double lobbyInterval = 5.0;  // seconds between room list changes sent to one lobby member
  // Seconds; the steady clock when unset.
  std::function<double()> clock;
};

struct ServerStats {
  std::atomic<uint64_t> received{0};
  std::atomic<uint64_t> malformed{0};
  std::atomic<uint64_t> oversized{0};
  std::atomic<uint64_t> rateLimited{0};
  std::atomic<uint64_t> refused{0};  // well formed, but not allowed for that sender
  std::atomic<uint64_t> relayedCalls{0};
  std::atomic<uint64_t> timedOut{0};
};

// The room server: rooms, the buffered cache, ownership and view ids. It runs in-process, pumped by
// Service() or by a thread of its own, over any transport.
class RoomServer {
 public:
  // An ENet transport when none is given.
  explicit RoomServer(std::unique_ptr<engine::Transport> transport = nullptr);
  ~RoomServer();
  RoomServer(const RoomServer&) = delete;
  RoomServer& operator=(const RoomServer&) = delete;

  bool Start(const ServerOptions& options = {});
  // Ends every connection with DisconnectByServerLogic and stops the thread, if any.
  void Stop();
  bool running() const { return running_; }
  uint16_t port() const { return port_; }
  // Why the last Start failed, or empty.
  const std::string& startError() const { return startError_; }

  // One pass: receive, handle, time out; waits up to timeoutMs for traffic.
  void Service(int timeoutMs = 0);
  // Start, then Service on a thread of its own until Stop.
  bool StartThread(const ServerOptions& options = {});

  const ServerStats& stats() const { return stats_; }
  int RoomCount() const;
  int PeerCount() const;
  // Live cache entries of a room (instantiations and buffered calls); -1 when there is no such room.
  int CacheSize(const std::string& room) const;
  // Rough bytes held for peers, rooms and caches (dead cache entries included), to watch for growth.
  size_t ApproxMemoryBytes() const;
  double Now() const;

  // For the chat server, which trusts a user id only with the ticket this server gave that
  // connection in its welcome.
  bool VerifyChatTicket(const std::string& userId, const std::string& ticket) const;
  // Whether a connected player has this UserId (its private chat channel is then its own).
  bool HasUser(const std::string& userId) const;
  // Whether the player with that UserId is in the room; nullopt when no room has that name.
  std::optional<bool> IsRoomMember(const std::string& room, const std::string& userId) const;

 private:
  std::string startError_;
  struct Peer {
    engine::PeerId id = engine::kNoPeer;
    bool greeted = false;
    std::string userId;
    std::string chatTicket;  // sent to this peer alone; never logged
    std::string nickname;
    double lastHeard = 0;
    double tokens = 0;
    double lastRefill = 0;
    bool inLobby = false;
    std::string room;
    int actor = 0;
    uint32_t lastStreamSequence = 0;
    double connectedAt = 0;
    std::string address;  // without the port
    // Wrong passwords since the last right one, and when the next try is allowed.
    int wrongPasswords = 0;
    double nextPasswordTry = 0;
    // Refused and malformed messages are logged at most once a second per connection.
    double lastProblemLog = -1e9;
    uint64_t problemsUnlogged = 0;
    std::string lastProblem;
    // Received and accepted, not handled yet.
    std::deque<std::vector<uint8_t>> backlog;
    size_t backlogBytes = 0;
  };

  void ServiceLocked(int timeoutMs);
  // Checks size and rate and queues the message on its peer; HandleMessage handles it later.
  void OnReceive(Peer& peer, engine::NetChannel channel, std::vector<uint8_t>&& data);
  void HandleMessage(Peer& peer, const std::vector<uint8_t>& data);
  void DrainBacklog(engine::PeerId id, size_t most);
  static constexpr size_t kHandledPerPass = 256;
  // What one peer may have waiting; past it a message is dropped as if over the rate limit.
  static constexpr size_t kMaxBacklog = 65536;
  static constexpr size_t kMaxBacklogBytes = 8u * 1024 * 1024;
  void Handle(Peer& peer, engine::proto::Op op, engine::NetReader& r);
  void DropPeer(engine::PeerId id, engine::DisconnectCause cause);
  void RemoveFromRoom(Peer& peer);

  engine::NetWriter Begin(engine::proto::Op op, int sender) const;
  void SendTo(const Peer& peer, const std::vector<uint8_t>& bytes,
              engine::NetChannel channel = engine::NetChannel::Reliable);
  void SendToRoom(Room& room, const std::vector<uint8_t>& bytes, int exceptActor = 0,
                  engine::NetChannel channel = engine::NetChannel::Reliable);
  void Fail(const Peer& peer, engine::proto::Op op, engine::RoomError code, const std::string& message);
  void Refuse(const Peer& peer, const std::string& why);
  // Logs one refused or malformed message, or counts it for the next summary line.
  void NoteProblem(const Peer& peer, const std::string& what);
  void FlushProblemLogs(double now, bool all);
  // Drops ungreeted connections past the hello time-out, and the oldest past maxUngreeted.
  void LimitUngreeted(double now);
  int GreetedCount() const;
  // Players from one address who said hello.
  int GreetedFrom(const std::string& address) const;
  // Holds the size limits to what a client accepts.
  void ClampToProtocol();
  std::string NewUserId() const;
  // Whether this connection and the room may try a password now; sends the refusal otherwise.
  bool PasswordTryAllowed(Peer& peer, Room& room, engine::proto::Op op, double now);
  void NotePasswordResult(Peer& peer, Room& room, bool admitted, double now);
  // One more derivation for this connection's back-off (a miss, or a password room created).
  void CountPasswordCost(Peer& peer, double now);
  // Takes one derivation from the server-wide allowance; false when it is spent for now.
  bool TakeHashToken(double now);
  double hashTokens_ = 0;
  double hashRefill_ = 0;
  // Room budget (RoomBudget.cpp). Each check sends OverBudget to the peer and logs when it refuses.
  bool CacheAdmits(const Peer& peer, const Room& room, size_t bytes, engine::proto::Op op);
  bool CallArgumentsAdmitted(const Peer& peer, size_t bytes);
  bool PropertiesAdmit(const Peer& peer, const Room& room, const engine::NetProperties& changes, engine::proto::Op op);
  void ApplyProperties(Room& room, const engine::NetProperties& changes);
  const Peer* PeerOfUser(const std::string& userId) const;

  void HandleCreate(Peer& peer, engine::NetReader& r);
  void Enter(Peer& peer, Room& room, bool created);
  void HandleInstantiate(Peer& peer, Room& room, engine::NetReader& r);
  void HandleDestroy(Peer& peer, Room& room, int viewId);
  void HandleRpc(Peer& peer, Room& room, engine::NetReader& r);
  void HandleStream(Peer& peer, Room& room, engine::NetReader& r);
  void ChangeOwner(Room& room, int viewId, int newOwner, int sender);
  void WritePlayer(engine::NetWriter& w, const Peer& p) const;
  // Lobby (RoomServerLobby.cpp).
  void EnterLobby(Peer& peer);
  void TickLobby(double now);
  std::vector<LobbyEntry> LobbyEntries() const;
  LobbyCounts Counts() const;
  void SendLobbyUpdate(const LobbyUpdate& update);
  void FilterRoomProperties(const Peer& peer, const Room& room, engine::NetProperties& props);
  Peer* PeerOfActor(const Room& room, int actor);

  // A kicked player still in its room when the grace time is over is taken out.
  struct PendingKick {
    std::string room;
    std::string userId;
    double due = 0;
  };
  void HandleKick(Peer& peer, Room& room, const std::string& userId);
  void EnforceKicks(double now);
  std::vector<PendingKick> kicks_;

  std::unique_ptr<engine::Transport> transport_;
  ServerOptions options_;
  bool running_ = false;
  uint16_t port_ = 0;
  std::unordered_map<engine::PeerId, Peer> peers_;
  std::deque<engine::PeerId> waiting_;  // peers with a backlog, in the order to serve them
  std::map<std::string, Room> rooms_;
  bool roomListDirty_ = false;
  LobbyList lobby_;
  double startTime_ = 0;
  ServerStats stats_;
  mutable std::recursive_mutex mutex_;
  std::thread thread_;
  std::atomic<bool> threadRun_{false};
};

}  // namespace server
