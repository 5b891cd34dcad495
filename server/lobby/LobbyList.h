#pragma once

#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/net/NetValue.h"
#include "engine/net/Transport.h"

namespace server {

// One room as the lobby lists it. A removed room is sent as maxPlayers 0.
struct LobbyEntry {
  std::string name;
  int playerCount = 0;
  int maxPlayers = 0;
  bool isOpen = true;
  std::map<std::string, engine::NetValue> listed;  // only the keys the room lists for the lobby
};
bool operator==(const LobbyEntry& a, const LobbyEntry& b);

struct LobbyCounts {
  int playersOnline = 0;
  int playersInRooms = 0;
  int rooms = 0;
  bool operator==(const LobbyCounts&) const = default;
};

// What one lobby member is sent: room changes (or the whole list on joining) and the counts.
struct LobbyUpdate {
  engine::PeerId peer = engine::kNoPeer;
  std::vector<LobbyEntry> rooms;
  bool full = false;
  bool countsChanged = false;
  LobbyCounts counts;
};

// Keeps what each lobby member was last told, so that after the full list on joining it only gets
// what changed, and that at most once per interval (a client may reconnect on every change).
class LobbyList {
 public:
  explicit LobbyList(double interval = 5.0) : interval_(interval) {}
  void SetInterval(double seconds) { interval_ = seconds; }
  double interval() const { return interval_; }

  // The whole list for a peer entering the lobby; later updates are counted from it.
  LobbyUpdate Join(engine::PeerId peer, const std::vector<LobbyEntry>& rooms, const LobbyCounts& counts, double now);
  void Leave(engine::PeerId peer);
  bool InLobby(engine::PeerId peer) const { return members_.count(peer) != 0; }
  size_t memberCount() const { return members_.size(); }
  // Something listed or counted may have changed.
  void MarkChanged() { ++version_; }

  // Peers that are due (their interval passed) and have something new. `rooms` is called at most
  // once, only when some peer is due.
  template <class RoomsFn, class CountsFn>
  std::vector<LobbyUpdate> Tick(double now, RoomsFn&& rooms, CountsFn&& counts) {
    std::vector<LobbyUpdate> out;
    if (!AnyDue(now)) return out;
    const std::vector<LobbyEntry> current = rooms();
    const LobbyCounts c = counts();
    Diff(now, current, c, out);
    return out;
  }

 private:
  struct Member {
    std::map<std::string, LobbyEntry> sent;
    LobbyCounts counts;
    double sentAt = -1e18;
    uint64_t version = 0;
  };
  bool AnyDue(double now) const;
  void Diff(double now, const std::vector<LobbyEntry>& current, const LobbyCounts& counts,
            std::vector<LobbyUpdate>& out);

  double interval_;
  uint64_t version_ = 1;
  std::unordered_map<engine::PeerId, Member> members_;
};

}  // namespace server
