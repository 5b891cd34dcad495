/*
 * Runs the room server under one mutex. Service takes transport events, passes received bytes
 * through OnReceive's limits into a backlog for each peer, drains the backlogs in turns through
 * HandleMessage and Handle, then runs timeouts, kicks, delayed logs and lobby work. Before its
 * hello a peer may only ping. Refuse counts and logs a bad request, while Fail answers the client.
 * Handling a message can drop its own sender and erase the Peer, so code that goes on afterwards
 * must look the peer up again by id.
 */
#include "server/RoomServer.h"

#include <openssl/crypto.h>
#include <openssl/rand.h>

#include <algorithm>
#include <chrono>
#include <random>

#include "engine/core/Log.h"
#include "engine/net/EnetTransport.h"

namespace server {

using engine::DisconnectCause;
using engine::NetChannel;
using engine::NetReader;
using engine::NetWriter;
using engine::RoomError;
using engine::proto::Op;

namespace {
constexpr size_t kMaxPathLength = 256;
constexpr size_t kMaxCallName = 128;

std::string Clip(std::string s, size_t n) {
  if (s.size() > n) s.resize(n);
  return s;
}

// 128 random bits as hex: what a player proves its UserId with to the chat server.
std::string NewChatTicket() {
  uint8_t bytes[16];
  // RAND_bytes reports success with 1; on any other result the bytes come from std::random_device.
  if (RAND_bytes(bytes, sizeof bytes) != 1) {
    std::random_device rd;
    for (auto& b : bytes) b = static_cast<uint8_t>(rd());
  }
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  for (uint8_t b : bytes) {
    // High half first: byte 0x3F gives 3f, so 16 bytes make 32 characters.
    out += kHex[b >> 4];
    out += kHex[b & 15];
  }
  return out;
}

// Nicknames are single lines of plain text: a control or line-break character would let a name
// draw a line that looks like another player's, so each becomes a space.
std::string PlainText(const std::string& in) {
  std::string out;
  out.reserve(in.size());
  for (size_t i = 0; i < in.size(); ++i) {
    const auto c = static_cast<unsigned char>(in[i]);
    // Positions past the end read as 0, which fits none of the patterns below, so a sequence cut
    // short at the end is copied as it stands.
    const auto next = i + 1 < in.size() ? static_cast<unsigned char>(in[i + 1]) : 0;
    const auto third = i + 2 < in.size() ? static_cast<unsigned char>(in[i + 2]) : 0;
    if (c < 0x20 || c == 0x7F) {
      out += ' ';
    } else if (c == 0xC2 && next >= 0x80 && next <= 0x9F) {
      out += ' ';  // C1 controls, such as the next-line character
      ++i;
    } else if (c == 0xE2 && next == 0x80 && (third == 0xA8 || third == 0xA9)) {
      out += ' ';  // line and paragraph separators
      i += 2;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

// A well-formed message is read to its last byte.
bool Complete(NetReader& r) {
  // The cases that Handle reads itself call this after their last read and before they change
  // anything, so a message with leftover bytes has no effect. An earlier read error is kept, as
  // Fail is called only while the reader is still good.
  if (r.ok() && !r.AtEnd()) r.Fail(engine::Str(r.remaining(), " trailing bytes"));
  return r.ok();
}
}  // namespace

// Takes over the given transport; null selects ENet.
RoomServer::RoomServer(std::unique_ptr<engine::Transport> transport) : transport_(std::move(transport)) {
  if (!transport_) transport_ = std::make_unique<engine::EnetTransport>();
}

// 64 random bits: one player's id says nothing about the next one's.
std::string RoomServer::NewUserId() const {
  for (;;) {
    uint8_t bytes[8];
    if (RAND_bytes(bytes, sizeof bytes) != 1) {
      std::random_device rd;
      for (auto& b : bytes) b = static_cast<uint8_t>(rd());
    }
    static constexpr char kHex[] = "0123456789abcdef";
    std::string id;
    for (uint8_t b : bytes) {
      id += kHex[b >> 4];
      id += kHex[b & 15];
    }
    // Draws again if a greeted peer already has this id. PeerOfUser takes no lock, so this can run
    // inside a handler that holds it.
    if (!PeerOfUser(id)) return id;
  }
}

RoomServer::~RoomServer() { Stop(); }

// Seconds since Start. The steady clock keeps timeouts and refills unaffected by changes to the
// system time; options_.clock can stand in for it.
double RoomServer::Now() const {
  if (options_.clock) return options_.clock() - startTime_;
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count() - startTime_;
}

bool RoomServer::Start(const ServerOptions& options) {
  std::lock_guard lock(mutex_);
  if (running_) return false;
  startError_.clear();
  options_ = options;
  // Has to come before the listen limits, which are worked out from the clamped values.
  ClampToProtocol();
  // Now subtracts startTime_, so it is zeroed to make the next line store the raw clock reading.
  // If the clock stands at 500, startTime_ becomes 500 and a call at 507 returns 7.
  startTime_ = 0;
  startTime_ = Now();
  // Slack over the limit so a peer past it can still be told why it is turned away, and room for
  // connections that have not said hello yet (they are held to maxUngreeted).
  // The transport's packet limit holds both ways: a joiner's room entry carries every property.
  transport_->SetListenLimits(std::max(options_.maxMessageSize, options_.maxPropertyBytes + 64 * 1024) + 1024,
                              options_.peersPerAddress);
  // With maxPeers 16 and maxUngreeted 8 the transport is asked for 16 + 8 + 8 = 32 connections.
  if (!transport_->Listen(options_.address, options_.port,
                          options_.maxPeers + std::max(0, options_.maxUngreeted) + 8)) {
    // The caller tells: a port in use is the normal case for a second copy of the game.
    startError_ = engine::Str("cannot listen on ", options_.address, ":", options_.port);
    return false;
  }
  port_ = transport_->localPort();
  // Password hashing starts with one second's worth of allowance.
  hashTokens_ = options_.passwordHashesPerSecond;
  hashRefill_ = Now();
  running_ = true;
  return true;
}

bool RoomServer::StartThread(const ServerOptions& options) {
  // Listening is settled before the thread exists, so a failure is returned to the caller and
  // leaves nothing to join.
  if (!Start(options)) return false;
  threadRun_ = true;
  thread_ = std::thread([this] {
    // Only this thread touches the transport while it runs, so the wait needs no lock and
    // queries from other threads are not starved.
    while (threadRun_) {
      transport_->Service(2);
      // The timeout is 0 because this call holds the lock; the waiting was done just above,
      // outside it.
      Service(0);
    }
  });
  return true;
}

void RoomServer::Stop() {
  // The thread is joined before the lock is taken: its loop needs the same mutex in Service, so
  // waiting for it with the lock held would hang.
  if (thread_.joinable()) {
    threadRun_ = false;
    thread_.join();
  }
  std::lock_guard lock(mutex_);
  if (!running_) return;
  std::vector<engine::PeerId> ids;
  // The ids are copied first because DropPeer erases from the map being walked.
  for (auto& [id, p] : peers_) ids.push_back(id);
  for (auto id : ids) DropPeer(id, DisconnectCause::DisconnectByServerLogic);
  // One more pass gives the transport a chance to send the goodbyes before it closes.
  transport_->Service(0);
  transport_->Close();
  rooms_.clear();
  running_ = false;
}

int RoomServer::RoomCount() const {
  std::lock_guard lock(mutex_);
  return static_cast<int>(rooms_.size());
}

int RoomServer::PeerCount() const {
  std::lock_guard lock(mutex_);
  return static_cast<int>(peers_.size());
}

int RoomServer::CacheSize(const std::string& room) const {
  std::lock_guard lock(mutex_);
  auto it = rooms_.find(room);
  // The result -1 tells a room that does not exist from one whose cache is empty.
  return it == rooms_.end() ? -1 : static_cast<int>(it->second.LiveCacheSize());
}

void RoomServer::Service(int timeoutMs) {
  std::lock_guard lock(mutex_);
  if (running_) ServiceLocked(timeoutMs);
}

void RoomServer::ServiceLocked(int timeoutMs) {
  transport_->Service(timeoutMs);
  engine::TransportEvent ev;
  // One reading serves the whole pass. OnReceive may stamp a peer slightly later than this; the
  // age below then comes out negative and does not count as silence.
  const double now = Now();
  while (transport_->Poll(ev)) {
    switch (ev.type) {
      case engine::TransportEvent::Type::Connected: {
        Peer p;
        p.id = ev.peer;
        p.lastHeard = now;
        p.lastRefill = now;
        p.connectedAt = now;
        p.address = transport_->PeerAddress(ev.peer);
        // A new peer starts with a full allowance, so its opening burst is not cut.
        p.tokens = options_.rateLimitBurst;
        peers_[ev.peer] = p;
        engine::Debug::Log(engine::Str("[Server]: peer ", ev.peer, " connected"));
        // Checked at each connection as well as once per pass, so many arrivals within one pass
        // cannot pile up beyond the limit.
        LimitUngreeted(now);
        break;
      }
      case engine::TransportEvent::Type::Disconnected: {
        auto it = peers_.find(ev.peer);
        if (it != peers_.end()) {
          // What it sent before it went still counts (a last destroy, say).
          DrainBacklog(ev.peer, SIZE_MAX);
          // Handling the backlog may itself have dropped the peer, which would leave the old
          // iterator dangling.
          it = peers_.find(ev.peer);
          if (it == peers_.end()) break;
          engine::Debug::Log(engine::Str("[Server]: peer ", ev.peer, " disconnected"));
          RemoveFromRoom(it->second);
          lobby_.Leave(ev.peer);
          roomListDirty_ = true;
          peers_.erase(it);
        }
        break;
      }
      case engine::TransportEvent::Type::Received: {
        // Data from a peer dropped earlier in this pass finds no entry and is ignored.
        auto it = peers_.find(ev.peer);
        if (it != peers_.end()) OnReceive(it->second, ev.channel, std::move(ev.data));
        break;
      }
    }
  }
  // A few messages of each peer in turn, in the order they first arrived, so one peer's burst
  // cannot hold up everyone else's; a peer with more waiting goes to the back of the line.
  std::deque<engine::PeerId> turn;
  // Swapped out so that a peer put back below waits for the next pass instead of being served
  // again in this one.
  turn.swap(waiting_);
  for (auto id : turn) {
    DrainBacklog(id, kHandledPerPass);
    auto it = peers_.find(id);
    if (it != peers_.end() && !it->second.backlog.empty()) waiting_.push_back(id);
  }
  if (options_.peerTimeout > 0) {
    // Collected first, as DropPeer erases from peers_.
    std::vector<engine::PeerId> silent;
    for (auto& [id, p] : peers_)
      if (now - p.lastHeard > options_.peerTimeout) silent.push_back(id);
    for (auto id : silent) {
      ++stats_.timedOut;
      DropPeer(id, DisconnectCause::ServerTimeout);
    }
  }
  LimitUngreeted(now);
  EnforceKicks(now);
  FlushProblemLogs(now, false);
  TickLobby(now);
  // A last pass without waiting lets the transport move what the handlers have just queued.
  transport_->Service(0);
}

void RoomServer::DrainBacklog(engine::PeerId id, size_t most) {
  for (size_t n = 0; n < most; ++n) {
    // Looked up again for every message, because the one before may have dropped the peer.
    auto it = peers_.find(id);
    if (it == peers_.end() || it->second.backlog.empty()) return;
    // Moved out before it is handled: if the handler drops the peer, the backlog that held the
    // message is destroyed with it.
    const std::vector<uint8_t> data = std::move(it->second.backlog.front());
    it->second.backlog.pop_front();
    it->second.backlogBytes -= std::min(it->second.backlogBytes, data.size());
    HandleMessage(it->second, data);
  }
}

// Only filters and queues; DrainBacklog handles the message later. lastHeard is set before the
// limits, so a peer whose messages are being discarded still counts as alive.
void RoomServer::OnReceive(Peer& peer, NetChannel, std::vector<uint8_t>&& data) {
  ++stats_.received;
  const double now = Now();
  peer.lastHeard = now;
  if (data.size() > options_.maxMessageSize) {
    ++stats_.oversized;
    return;
  }
  if (options_.rateLimitPerSecond > 0) {
    // A token bucket. At 50 per second with a burst of 100, a peer left with 10 tokens that stays
    // quiet for half a second has 10 + 25 = 35, and this message leaves it 34. The min stops a
    // long silence from saving up more than the burst.
    peer.tokens =
        std::min(options_.rateLimitBurst, peer.tokens + (now - peer.lastRefill) * options_.rateLimitPerSecond);
    peer.lastRefill = now;
    if (peer.tokens < 1.0) {
      ++stats_.rateLimited;
      return;
    }
    peer.tokens -= 1.0;
  }
  if (peer.backlog.size() >= kMaxBacklog || peer.backlogBytes + data.size() > kMaxBacklogBytes) {
    ++stats_.rateLimited;
    return;
  }
  peer.backlogBytes += data.size();
  // Tested before the push, so a peer joins the line with its first waiting message and not again
  // for each one after it.
  if (peer.backlog.empty()) waiting_.push_back(peer.id);
  peer.backlog.push_back(std::move(data));
}

void RoomServer::HandleMessage(Peer& peer, const std::vector<uint8_t>& data) {
  NetReader r(data);
  const Op op = static_cast<Op>(r.U8());
  const engine::PeerId id = peer.id;
  try {
    Handle(peer, op, r);
  } catch (const std::exception& e) {
    // A standard exception from a handler becomes a read error, so it is counted against this
    // message and does not end the service loop.
    r.Fail(e.what());
  }
  if (!r.ok()) {
    ++stats_.malformed;
    // The peer may be gone already (a bad hello drops it): `peer` is not touched again.
    if (auto it = peers_.find(id); it != peers_.end())
      NoteProblem(it->second, engine::Str("malformed message (op ", int(op), "): ", r.error()));
  }
}

// Writes at most one immediate warning per peer and second. Of ten problems in a burst, with none
// logged in the last second, the first is written at once and the other nine are counted for
// FlushProblemLogs, which reports them in one line with the last one's text.
void RoomServer::NoteProblem(const Peer& peerIn, const std::string& what) {
  auto it = peers_.find(peerIn.id);
  if (it == peers_.end()) return;
  Peer& peer = it->second;
  const double now = Now();
  if (now - peer.lastProblemLog >= 1.0) {
    peer.lastProblemLog = now;
    engine::Debug::LogWarning(engine::Str("[Server]: peer ", peer.id, ": ", what));
    return;
  }
  ++peer.problemsUnlogged;
  peer.lastProblem = Clip(what, 200);
}

// DropPeer passes true for `all`, so the count still held for a peer reaches the log before its
// entry is erased.
void RoomServer::FlushProblemLogs(double now, bool all) {
  for (auto& [id, p] : peers_) {
    if (p.problemsUnlogged == 0 || (!all && now - p.lastProblemLog < 1.0)) continue;
    engine::Debug::LogWarning(engine::Str("[Server]: peer ", id, ": ", p.problemsUnlogged,
                                          " more refused or malformed messages, the last: ", p.lastProblem));
    p.problemsUnlogged = 0;
    p.lastProblem.clear();
    p.lastProblemLog = now;
  }
}

int RoomServer::GreetedCount() const {
  int n = 0;
  for (const auto& [id, p] : peers_) n += p.greeted ? 1 : 0;
  return n;
}

void RoomServer::ClampToProtocol() {
  // Whatever the server forwards or sends whole must fit a client's packet limit, so a limit lifted
  // with 0 or set past it stops at the protocol's largest message.
  constexpr size_t kMost = engine::proto::kMaxMessageBytes - 1024;
  constexpr size_t kEntrySlack = 64 * 1024;  // a room entry carries the properties and its own fields
  auto clamp = [](size_t& value, size_t most, const char* name) {
    // A value of 0 is raised to the ceiling quietly, and one above the ceiling is lowered with a
    // warning. None of the three limits is 0 afterwards.
    if (value != 0 && value <= most) return;
    if (value != 0) engine::Debug::LogWarning(engine::Str("[Server]: ", name, " held to ", most, " bytes"));
    value = most;
  };
  clamp(options_.maxMessageSize, kMost, "message size");
  clamp(options_.maxPropertyBytes, kMost - kEntrySlack, "room property bytes");
  // Its ceiling is the message size, so that one has to be clamped first.
  clamp(options_.maxCallArgumentBytes, options_.maxMessageSize, "call argument bytes");
}

int RoomServer::GreetedFrom(const std::string& address) const {
  int n = 0;
  for (const auto& [id, p] : peers_) n += p.greeted && p.address == address ? 1 : 0;
  return n;
}

void RoomServer::LimitUngreeted(double now) {
  std::vector<std::pair<double, engine::PeerId>> waiting;
  for (const auto& [id, p] : peers_)
    if (!p.greeted) waiting.push_back({p.connectedAt, id});
  // Sorted by connection time, so the excess falls on those that have waited longest.
  std::sort(waiting.begin(), waiting.end());
  size_t excess = options_.maxUngreeted > 0 && waiting.size() > static_cast<size_t>(options_.maxUngreeted)
                      ? waiting.size() - static_cast<size_t>(options_.maxUngreeted)
                      : 0;
  // With a limit of 8 and 10 waiting, the two oldest go at once; of the other eight, only those
  // past helloTimeout go.
  for (const auto& [at, id] : waiting) {
    const bool late = options_.helloTimeout > 0 && now - at > options_.helloTimeout;
    if (!late && excess == 0) continue;
    // A late peer uses up excess too, so no newer one is dropped for a place that has already been
    // freed.
    if (excess > 0) --excess;
    ++stats_.timedOut;
    DropPeer(id, DisconnectCause::ServerTimeout);
  }
}

// Starts a message with the shared header: operation, acting player (0 for the server itself) and
// server time. The caller appends the body in the order the client reads it.
NetWriter RoomServer::Begin(Op op, int sender) const {
  NetWriter w;
  w.U8(static_cast<uint8_t>(op));
  w.I32(sender);
  w.F64(Now());
  return w;
}

void RoomServer::SendTo(const Peer& peer, const std::vector<uint8_t>& bytes, NetChannel channel) {
  transport_->Send(peer.id, channel, bytes);
}

void RoomServer::SendToRoom(Room& room, const std::vector<uint8_t>& bytes, int exceptActor, NetChannel channel) {
  for (auto& m : room.members)
    if (m.actor != exceptActor) transport_->Send(m.peer, channel, bytes);
}

void RoomServer::Fail(const Peer& peer, Op op, RoomError code, const std::string& message) {
  NetWriter w = Begin(Op::OpFailed, 0);
  w.U8(static_cast<uint8_t>(op));
  w.U16(static_cast<uint16_t>(code));
  w.Str(message);
  SendTo(peer, w.bytes());
}

void RoomServer::Refuse(const Peer& peer, const std::string& why) {
  ++stats_.refused;
  NoteProblem(peer, engine::Str("refused: ", why));
}

// Expects the lock to be held, as the public queries below do before they call it. The pointer is
// good only until the peer is erased, so it must not outlive the lock.
const RoomServer::Peer* RoomServer::PeerOfUser(const std::string& userId) const {
  if (userId.empty()) return nullptr;
  for (auto& [id, p] : peers_)
    if (p.greeted && p.userId == userId) return &p;
  return nullptr;
}

bool RoomServer::VerifyChatTicket(const std::string& userId, const std::string& ticket) const {
  std::lock_guard lock(mutex_);
  const Peer* p = PeerOfUser(userId);
  // The sizes must match first, since CRYPTO_memcmp reads that many bytes from both sides. Its
  // running time does not depend on where they differ, so it gives no hint of how much of a guess
  // was right.
  return p && !p->chatTicket.empty() && ticket.size() == p->chatTicket.size() &&
         CRYPTO_memcmp(ticket.data(), p->chatTicket.data(), ticket.size()) == 0;
}

bool RoomServer::HasUser(const std::string& userId) const {
  std::lock_guard lock(mutex_);
  return PeerOfUser(userId) != nullptr;
}

// Has three answers: nothing when the room does not exist, false when the user is absent or
// elsewhere, true when the user is in it.
std::optional<bool> RoomServer::IsRoomMember(const std::string& room, const std::string& userId) const {
  std::lock_guard lock(mutex_);
  auto it = rooms_.find(room);
  if (it == rooms_.end()) return std::nullopt;
  const Peer* p = PeerOfUser(userId);
  return p != nullptr && p->room == room;
}

// Null means either that no member has this actor number or that the member's peer has no entry
// any more.
RoomServer::Peer* RoomServer::PeerOfActor(const Room& room, int actor) {
  for (auto& m : room.members)
    if (m.actor == actor) {
      auto it = peers_.find(m.peer);
      return it == peers_.end() ? nullptr : &it->second;
    }
  return nullptr;
}

// The goodbye goes out while the connection is still open, and the room and lobby are left while
// the Peer still exists, so the erase comes last. Any reference the caller holds to this peer
// dangles afterwards. If the transport later reports the disconnection, it finds no entry and
// nothing is done twice.
void RoomServer::DropPeer(engine::PeerId id, DisconnectCause cause) {
  auto it = peers_.find(id);
  if (it == peers_.end()) return;
  NetWriter w = Begin(Op::Goodbye, 0);
  w.U8(static_cast<uint8_t>(cause));
  SendTo(it->second, w.bytes());
  engine::Debug::Log(engine::Str("[Server]: peer ", id, " dropped: ", engine::DisconnectCauseName(cause)));
  FlushProblemLogs(Now(), true);
  RemoveFromRoom(it->second);
  lobby_.Leave(id);
  roomListDirty_ = true;
  transport_->DisconnectPeer(id);
  peers_.erase(id);
}

void RoomServer::WritePlayer(NetWriter& w, const Peer& p) const {
  w.I32(p.actor);
  w.Str(p.nickname);
  w.Str(p.userId);
}

void RoomServer::Handle(Peer& peer, Op op, NetReader& r) {
  if (!r.ok()) return;
  if (!peer.greeted && op != Op::Hello && op != Op::Ping) {
    if (Complete(r)) Refuse(peer, "not greeted");
    return;
  }
  Room* room = nullptr;
  // A null room means the peer is in none. The cases decide what that means: most room operations
  // refuse it, a stream is ignored, and joining requires it.
  if (!peer.room.empty())
    if (auto it = rooms_.find(peer.room); it != rooms_.end()) room = &it->second;

  switch (op) {
    case Op::Hello: {
      const uint16_t version = r.U16();
      // Clipping first bounds the work, and PlainText never lengthens a string, so the limit still
      // holds for the result.
      std::string nick = PlainText(Clip(r.Str(), engine::proto::kMaxNameLength));
      if (!Complete(r)) return;
      if (version != engine::proto::kVersion) {
        Refuse(peer, engine::Str("protocol version ", version));
        // DropPeer erases `peer`, so nothing may touch it after this call; the two refusals below
        // return at once for the same reason.
        DropPeer(peer.id, DisconnectCause::DisconnectByServerLogic);
        return;
      }
      // A repeated hello is ignored, so the player keeps the id and ticket it was first given.
      if (peer.greeted) return;
      // Only players who said hello count against the limit, so silent connections cannot fill it.
      if (GreetedCount() >= options_.maxPeers) {
        engine::Debug::Log(engine::Str("[Server]: peer ", peer.id, " refused: server full"));
        DropPeer(peer.id, DisconnectCause::MaxCcuReached);
        return;
      }
      // An empty address skips this check; otherwise all peers without a known address would share
      // one allowance.
      if (options_.peersPerAddress > 0 && !peer.address.empty() &&
          GreetedFrom(peer.address) >= options_.peersPerAddress) {
        engine::Debug::Log(engine::Str("[Server]: peer ", peer.id, " refused: too many players from its address"));
        DropPeer(peer.id, DisconnectCause::MaxCcuReached);
        return;
      }
      // Set after both counts, so the peer does not count itself: with maxPeers 4 and three
      // players greeted, 3 >= 4 is false and this one becomes the fourth.
      peer.greeted = true;
      peer.nickname = std::move(nick);
      peer.userId = NewUserId();
      peer.chatTicket = NewChatTicket();
      roomListDirty_ = true;  // the count of players online changed
      NetWriter w = Begin(Op::Welcome, 0);
      w.Str(peer.userId);
      w.I32(options_.maxViewsPerRoom);
      w.Str(peer.chatTicket);
      SendTo(peer, w.bytes());
      return;
    }
    case Op::Ping: {
      const double t = r.F64();
      if (!Complete(r)) return;
      // The client's own time goes back beside the server time in the header, which is enough for
      // it to work out the round trip and the clock difference.
      NetWriter w = Begin(Op::Pong, 0);
      w.F64(t);
      SendTo(peer, w.bytes());
      return;
    }
    case Op::SetNickname: {
      std::string nick = PlainText(Clip(r.Str(), engine::proto::kMaxNameLength));
      if (!Complete(r)) return;
      peer.nickname = std::move(nick);
      if (room) {
        NetWriter w = Begin(Op::NicknameChanged, peer.actor);
        w.I32(peer.actor);
        w.Str(peer.nickname);
        SendToRoom(*room, w.bytes());
      }
      return;
    }
    case Op::JoinLobby:
    case Op::LeaveLobby: {
      if (!Complete(r)) return;
      if (room) return Refuse(peer, "lobby while in a room");
      peer.inLobby = op == Op::JoinLobby;
      // Sent before EnterLobby, so the client hears that it is in the lobby ahead of anything that
      // call sends.
      SendTo(peer, Begin(peer.inLobby ? Op::JoinedLobby : Op::LeftLobby, 0).bytes());
      if (peer.inLobby) {
        EnterLobby(peer);
      } else {
        lobby_.Leave(peer.id);
      }
      return;
    }
    case Op::CreateRoom:
      return HandleCreate(peer, r);
    case Op::JoinRoom:
    case Op::JoinRandomRoom: {
      std::string name = op == Op::JoinRoom ? r.Str() : std::string();
      // The password is optional on the wire: a message that ends after the room name gives an
      // empty one.
      const std::string password = op == Op::JoinRoom && r.ok() && !r.AtEnd() ? r.Str() : std::string();
      if (!Complete(r)) return;
      if (room) return Fail(peer, op, RoomError::InvalidRequest, "Already in a room");
      if (op == Op::JoinRoom) {
        auto it = rooms_.find(name);
        if (it == rooms_.end()) return Fail(peer, op, RoomError::DoesNotExist, "Game does not exist");
        if (!it->second.isOpen) return Fail(peer, op, RoomError::Closed, "Game closed");
        // A room that has used up its actor numbers counts as full even when it has free places.
        if (it->second.Full() || it->second.nextActor > engine::proto::kMaxActorNumber)
          return Fail(peer, op, RoomError::Full, "Game full");
        if (it->second.password.set) {
          const double now = Now();
          // The allowance is asked before Admits, so a barred try costs no password check. The
          // result is then noted for right and wrong passwords alike, before the answer goes out.
          if (!PasswordTryAllowed(peer, it->second, op, now)) return;
          const bool admitted = it->second.password.Admits(password);
          NotePasswordResult(peer, it->second, admitted, now);
          if (!admitted) {
            NoteProblem(peer, engine::Str("wrong password for room ", name));
            return Fail(peer, op, RoomError::WrongPassword, "Wrong password");
          }
        }
        return Enter(peer, it->second, false);
      }
      // A random join carries no password, so rooms that have one are left out, as are hidden,
      // closed and full ones.
      std::vector<Room*> open;
      for (auto& [n, rm] : rooms_)
        if (rm.isOpen && rm.isVisible && !rm.Full() && !rm.password.set &&
            rm.nextActor <= engine::proto::kMaxActorNumber)
          open.push_back(&rm);
      if (open.empty()) return Fail(peer, op, RoomError::NoRandomMatch, "No match found");
      static thread_local std::mt19937 rng{std::random_device{}()};
      // The list is not empty here, so size() - 1 cannot wrap around.
      return Enter(peer, *open[std::uniform_int_distribution<size_t>(0, open.size() - 1)(rng)], false);
    }
    case Op::LeaveRoom: {
      if (!Complete(r)) return;
      if (!room) return Refuse(peer, "leave outside a room");
      RemoveFromRoom(peer);
      SendTo(peer, Begin(Op::LeftRoom, 0).bytes());
      return;
    }
    case Op::SetRoomProperties: {
      engine::NetProperties props;
      engine::ReadProperties(r, props);
      if (!Complete(r)) return;
      if (!room) return Refuse(peer, "properties outside a room");
      // The filter may leave nothing, which ends the request quietly. What remains is checked
      // against the budget as a whole and then applied as a whole, so members never receive half a
      // change.
      FilterRoomProperties(peer, *room, props);
      if (props.empty()) return;
      if (!PropertiesAdmit(peer, *room, props, Op::SetRoomProperties)) return;
      ApplyProperties(*room, props);
      // The room list is marked stale only when a key the lobby shows has changed; other
      // properties concern the room's members alone.
      for (auto& [k, v] : props)
        if (std::find(room->lobbyKeys.begin(), room->lobbyKeys.end(), k) != room->lobbyKeys.end())
          roomListDirty_ = true;
      NetWriter w = Begin(Op::RoomProperties, peer.actor);
      engine::WriteProperties(w, props);
      SendToRoom(*room, w.bytes());
      return;
    }
    case Op::SetRoomFlags: {
      // Read in wire order, open before visible.
      const bool open = r.Bool(), visible = r.Bool();
      if (!Complete(r)) return;
      if (!room || room->master != peer.actor) return Refuse(peer, "room flags from a non-master");
      room->isOpen = open;
      room->isVisible = visible;
      roomListDirty_ = true;
      NetWriter w = Begin(Op::RoomFlags, peer.actor);
      w.Bool(open);
      w.Bool(visible);
      SendToRoom(*room, w.bytes());
      return;
    }
    case Op::Instantiate:
      if (!room) return Refuse(peer, "instantiate outside a room");
      return HandleInstantiate(peer, *room, r);
    case Op::Destroy: {
      const int id = r.I32();
      if (!Complete(r)) return;
      if (!room) return Refuse(peer, "destroy outside a room");
      return HandleDestroy(peer, *room, id);
    }
    case Op::Rpc:
      if (!room) return Refuse(peer, "call outside a room");
      return HandleRpc(peer, *room, r);
    case Op::Stream:
      // Not counted as a refusal, unlike the other room operations: a stream message can still be
      // under way when its sender leaves the room.
      if (!room) return;
      return HandleStream(peer, *room, r);
    case Op::RequestOwnership:
    case Op::TransferOwnership: {
      const int id = r.I32();
      // A request is handled as a transfer to oneself, so both operations share the checks below.
      const int to = op == Op::TransferOwnership ? r.I32() : peer.actor;
      if (!Complete(r)) return;
      if (!room) return Refuse(peer, "ownership outside a room");
      // Ids below kViewsPerActor belong to the scene and are known until destroyed; any other id
      // is known only while viewRoot lists it. If kViewsPerActor were 1000, view 7 would pass at
      // once and view 2003 would have to be instantiated.
      const bool known = (id > 0 && id < engine::proto::kViewsPerActor && !room->destroyedSceneViews.count(id)) ||
                         room->viewRoot.count(id);
      if (!known) return Refuse(peer, engine::Str("ownership of unknown view ", id));
      // Actor 0 is allowed without being a member, because a view with owner 0 is controlled by
      // the master.
      if (to != 0 && !room->HasActor(to)) return Refuse(peer, engine::Str("transfer to absent actor ", to));
      // The controller and the master may hand a view to anyone; anyone else may only take a view
      // its template leaves open to take-over, and only for itself.
      const bool handsOn = peer.actor == room->ControllerOf(id) || peer.actor == room->master;
      if (!handsOn) {
        if (to != peer.actor) return Refuse(peer, engine::Str("transfer of view ", id, " by a non-controller"));
        if (!room->takeoverViews.count(id)) return Refuse(peer, engine::Str("ownership request for fixed view ", id));
      }
      return ChangeOwner(*room, id, to, peer.actor);
    }
    case Op::KickPlayer: {
      const std::string userId = r.Str();
      if (!Complete(r)) return;
      if (!room) return Refuse(peer, "kick outside a room");
      return HandleKick(peer, *room, userId);
    }
    default:
      // Failing the reader makes HandleMessage count and log this as a malformed message.
      r.Fail(engine::Str("unknown operation ", int(op)));
      return;
  }
}

}  // namespace server
