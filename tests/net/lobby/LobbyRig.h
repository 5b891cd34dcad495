/*
 * Runs a room server and its clients over an in-memory network for lobby tests, with a server
 * clock that moves when the test says so. LobbyRig builds players already subscribed to the events
 * that tests look at; the handlers append to vectors in Player, and RecordingTransport adds the
 * raw bytes the client receives. Two kinds of time are in play: Until waits in real time for
 * messages to get through, while Advance moves the server's clock so that timed work falls due.
 */
#pragma once

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/net/MemoryTransport.h"
#include "engine/net/NetworkClient.h"
#include "server/RoomServer.h"

namespace lobbytest {

// Passes traffic through and keeps every byte that arrived, so a test can look for secrets.
class RecordingTransport : public engine::Transport {
 public:
  explicit RecordingTransport(std::unique_ptr<engine::Transport> inner, std::vector<uint8_t>* seen)
      : inner_(std::move(inner)), seen_(seen) {}
  bool Listen(const std::string& a, uint16_t p, int m) override { return inner_->Listen(a, p, m); }
  engine::PeerId Connect(const std::string& a, uint16_t p) override { return inner_->Connect(a, p); }
  uint16_t localPort() const override { return inner_->localPort(); }
  bool Send(engine::PeerId peer, engine::NetChannel c, const uint8_t* d, size_t n) override {
    return inner_->Send(peer, c, d, n);
  }
  using engine::Transport::Send;
  void DisconnectPeer(engine::PeerId peer) override { inner_->DisconnectPeer(peer); }
  void Service(int t) override { inner_->Service(t); }
  bool Poll(engine::TransportEvent& e) override {
    if (!inner_->Poll(e)) return false;
    // Events are joined end to end with no mark between them. Sent bytes are not kept, so a secret
    // that a client typed itself does not count as seen. The target vector is not owned and must
    // be valid whenever this runs.
    seen_->insert(seen_->end(), e.data.begin(), e.data.end());
    return true;
  }
  void Close() override { inner_->Close(); }

 private:
  std::unique_ptr<engine::Transport> inner_;
  std::vector<uint8_t>* seen_;
};

struct Player {
  std::unique_ptr<engine::NetworkClient> client;
  std::vector<uint8_t> received;
  std::vector<std::vector<engine::RoomInfo>> listUpdates;
  std::vector<engine::RoomError> joinFailures;
  std::vector<engine::RoomError> createFailures;
  bool Sees(const std::string& room) const {
    const auto& l = client->RoomList();
    return std::any_of(l.begin(), l.end(), [&](const engine::RoomInfo& r) { return r.name == room; });
  }
  // Points into the client's own list, so look the room up again after a step that may have
  // changed it. Null when the room is not listed.
  const engine::RoomInfo* Listed(const std::string& room) const {
    for (const auto& r : client->RoomList())
      if (r.name == room) return &r;
    return nullptr;
  }
};

// A room server and its clients on one in-memory network; the server's clock is the test's.
class LobbyRig {
 public:
  explicit LobbyRig(server::ServerOptions options = {}) : net_(engine::MemoryNetwork::Create()) {
    options.peerTimeout = 0;  // the test's clock jumps
    // Reads now at each call, so Advance takes effect at once. A clock supplied in options is kept
    // instead.
    if (!options.clock) options.clock = [this] { return now; };
    server_ = std::make_unique<server::RoomServer>(net_->NewTransport());
    server_->Start(options);
  }
  ~LobbyRig() {
    // Clients go while the server still exists, and then the server stops.
    players_.clear();
    server_->Stop();
  }
  server::RoomServer& server() { return *server_; }
  engine::MemoryNetwork& net() { return *net_; }

  Player& Connect(const std::string& nick, bool joinLobby = true) {
    // The handlers below capture p by reference, so each Player has its own heap block that stays
    // put when the vector grows.
    players_.push_back(std::make_unique<Player>());
    Player& p = *players_.back();
    p.client = std::make_unique<engine::NetworkClient>();
    p.client->SetNickName(nick);
    // Handlers are attached before Connect, so no early event is missed.
    p.client->onRoomListUpdate.Subscribe([&p](const std::vector<engine::RoomInfo>& l) { p.listUpdates.push_back(l); });
    p.client->onJoinRoomFailed.Subscribe(
        [&p](engine::RoomError e, const std::string&) { p.joinFailures.push_back(e); });
    p.client->onJoinRandomFailed.Subscribe(
        [&p](engine::RoomError e, const std::string&) { p.joinFailures.push_back(e); });
    p.client->onCreateRoomFailed.Subscribe(
        [&p](engine::RoomError e, const std::string&) { p.createFailures.push_back(e); });
    p.client->Connect(std::make_unique<RecordingTransport>(net_->NewTransport(), &p.received), "127.0.0.1",
                      server_->port());
    Until([&] { return p.client->state() == engine::ClientState::ConnectedToMaster; });
    if (joinLobby) {
      p.client->JoinLobby();
      // Waits for the first list as well as for the lobby, so a test starts with that update
      // already counted and can tell later ones from it.
      Until([&] { return p.client->InLobby() && !p.listUpdates.empty(); });
    }
    return p;
  }

  // Creates a room listing the game's four properties and waits until its creator is in it.
  Player& Host(const std::string& nick, const std::string& room, const std::string& password = "", int maxPlayers = 4) {
    Player& p = Connect(nick);
    engine::RoomOptions o;
    o.maxPlayers = maxPlayers;
    // pass goes out as the typed text, but LobbyTest expects players to see a flag in its place:
    // true for a room with a password, false with the default.
    o.customProperties = {{"map", engine::NetValue("island")},
                          {"pass", engine::NetValue(password)},
                          {"ver", engine::NetValue("1.0")},
                          {"run", engine::NetValue(false)}};
    o.propertiesListedInLobby = {"map", "pass", "ver", "run"};
    p.client->CreateRoom(room, o);
    Until([&] { return p.client->InRoom(); });
    return p;
  }

  void Step() {
    server_->Service(0);
    for (auto& p : players_) p->client->Service();
  }
  // Leaves now alone, so waiting here for something that needs the server's clock to move would
  // just run out of time.
  bool Until(const std::function<bool()>& done, double seconds = 5.0) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
      Step();
      if (done()) return true;
    }
    return false;
  }
  void Settle(int rounds = 20) {
    for (int i = 0; i < rounds; ++i) Step();
  }
  // Moves the server's clock on and lets what is due go out.
  void Advance(double seconds) {
    now += seconds;
    Settle();
  }

  double now = 1000.0;

 private:
  std::shared_ptr<engine::MemoryNetwork> net_;
  std::unique_ptr<server::RoomServer> server_;
  std::vector<std::unique_ptr<Player>> players_;
};

// An empty text is found in any non-empty bytes, so pass something to look for.
inline bool Contains(const std::vector<uint8_t>& bytes, const std::string& text) {
  return std::search(bytes.begin(), bytes.end(), text.begin(), text.end()) != bytes.end();
}

}  // namespace lobbytest
