#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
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

// What a group of lobby members is sent: room changes (or the whole list on joining) and the counts.
// Members that were last told the same thing get one update, so it is encoded once.
struct LobbyUpdate {
  std::vector<engine::PeerId> peers;  // in id order
  std::vector<LobbyEntry> rooms;
  bool full = false;
  bool countsChanged = false;
  LobbyCounts counts;
};

// Keeps what each lobby member was last told, so that after the full list on joining it only gets
// what changed, and that at most once per interval (a client may reconnect on every change).
// The list is kept once as numbered snapshots with each room's recent history; a member only
// remembers which snapshot it last saw, so a round costs the changed rooms, not rooms x members.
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
  void MarkChanged() { ++mark_; }
  // Rooms with history kept (listed now, or recently gone); to watch memory stay flat.
  size_t trackedRooms() const { return rooms_.size(); }

  // Updates for the peers that are due (their interval passed) and have something new. `rooms` is
  // called at most once, only when some peer is due.
  template <class RoomsFn, class CountsFn>
  std::vector<LobbyUpdate> Tick(double now, RoomsFn&& rooms, CountsFn&& counts) {
    std::vector<LobbyUpdate> out;
    if (!AnyDue(now)) return out;
    Publish(rooms());
    Round(now, counts(), out);
    return out;
  }

 private:
  struct Member {
    uint64_t snapshot = 0;  // the list this member holds
    LobbyCounts counts;
    double sentAt = -1e18;
    uint64_t mark = 0;
  };
  // A room's states from the snapshot that made each one current; nullopt: not listed.
  struct Tracked {
    std::vector<std::pair<uint64_t, std::optional<LobbyEntry>>> history;
    size_t order = 0;  // place in the latest list, so changes go out in list order
    uint64_t stamp = 0;
  };
  static const LobbyEntry* At(const Tracked& room, uint64_t snapshot);
  static const LobbyEntry* Current(const Tracked& room);
  bool AnyDue(double now) const;
  // Folds the current list in as a new snapshot when anything differs from the last one.
  void Publish(const std::vector<LobbyEntry>& rooms);
  void Round(double now, const LobbyCounts& counts, std::vector<LobbyUpdate>& out);
  // What a member holding `snapshot` must be sent to hold the latest one.
  std::vector<LobbyEntry> ChangesSince(uint64_t snapshot) const;
  // Drops history no member can still need.
  void Prune();

  double interval_;
  uint64_t mark_ = 1;
  uint64_t snapshot_ = 0;
  uint64_t stamp_ = 0;
  std::unordered_map<std::string, Tracked> rooms_;
  std::vector<std::pair<uint64_t, std::string>> changes_;  // (snapshot, room), in snapshot order
  std::unordered_map<engine::PeerId, Member> members_;
};

}  // namespace server
