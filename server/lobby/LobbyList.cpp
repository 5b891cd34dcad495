/*
 * Turns successive room lists into numbered snapshots and works out which rooms differ from the
 * snapshot a lobby member last saw. Join and the header's Tick both Publish the current rooms
 * first, then move members to the latest snapshot number. Round groups the due members, has
 * ChangesSince build each group's difference and ends in Prune, which trims what no member still
 * needs. Both changes_ and each room's history must stay in ascending snapshot order, because the
 * lookups search them by number.
 */
#include "server/lobby/LobbyList.h"

#include <algorithm>
#include <string_view>
#include <unordered_set>

namespace server {

// Publish and ChangesSince judge a room changed by this test, so a field left out of it could
// change without any member being told.
bool operator==(const LobbyEntry& a, const LobbyEntry& b) {
  return a.name == b.name && a.playerCount == b.playerCount && a.maxPlayers == b.maxPlayers && a.isOpen == b.isOpen &&
         a.listed == b.listed;
}

LobbyUpdate LobbyList::Join(engine::PeerId peer, const std::vector<LobbyEntry>& rooms, const LobbyCounts& counts,
                            double now) {
  Publish(rooms);
  Member& m = members_[peer];
  m.snapshot = snapshot_;
  m.counts = counts;
  m.sentAt = now;
  // Holding the current mark keeps the new member from being due until MarkChanged runs again.
  m.mark = mark_;
  Prune();
  LobbyUpdate u;
  u.peers = {peer};
  u.rooms = rooms;
  u.full = true;
  u.countsChanged = true;
  u.counts = counts;
  return u;
}

void LobbyList::Leave(engine::PeerId peer) {
  // With the last member gone, old states can go at once; other departures leave the trimming to
  // the next Join or Round.
  if (members_.erase(peer) && members_.empty()) Prune();
}

const LobbyEntry* LobbyList::At(const Tracked& room, uint64_t snapshot) {
  // Finds the newest state not later than the snapshot: with states from 2 and 5, snapshot 4 gets
  // the one from 2. Null means the room was not listed then.
  for (auto it = room.history.rbegin(); it != room.history.rend(); ++it)
    if (it->first <= snapshot) return it->second ? &*it->second : nullptr;
  return nullptr;
}

const LobbyEntry* LobbyList::Current(const Tracked& room) {
  if (room.history.empty() || !room.history.back().second) return nullptr;
  return &*room.history.back().second;
}

bool LobbyList::AnyDue(double now) const {
  for (const auto& [peer, m] : members_)
    if (m.mark != mark_ && now - m.sentAt >= interval_) return true;
  return false;
}

void LobbyList::Publish(const std::vector<LobbyEntry>& rooms) {
  const uint64_t next = snapshot_ + 1;
  // Goes up on each call, even when nothing changed, so a room whose stamp lags behind is absent
  // from this list.
  const uint64_t stamp = ++stamp_;
  bool changed = false;
  for (size_t i = 0; i < rooms.size(); ++i) {
    const LobbyEntry& e = rooms[i];
    Tracked& t = rooms_[e.name];
    t.order = i;
    t.stamp = stamp;
    const LobbyEntry* cur = Current(t);
    if (cur && *cur == e) continue;
    t.history.emplace_back(next, e);
    changes_.emplace_back(next, e.name);
    changed = true;
  }
  for (auto& [name, t] : rooms_) {
    if (t.stamp == stamp || !Current(t)) continue;
    t.history.emplace_back(next, std::nullopt);
    changes_.emplace_back(next, name);
    changed = true;
  }
  if (changed) snapshot_ = next;
}

std::vector<LobbyEntry> LobbyList::ChangesSince(uint64_t snapshot) const {
  std::vector<std::pair<size_t, const LobbyEntry*>> changed;
  std::vector<std::string_view> removed;
  std::unordered_set<std::string_view> seen;
  // Skips what the member already has: for snapshot 3 and changes numbered 2, 3, 3, 4 it starts at
  // the 4.
  auto it = std::upper_bound(changes_.begin(), changes_.end(), snapshot,
                             [](uint64_t s, const auto& change) { return s < change.first; });
  for (; it != changes_.end(); ++it) {
    if (!seen.insert(it->second).second) continue;  // several changes to one room: only its latest state
    const Tracked& t = rooms_.at(it->second);
    // A room that changed and changed back compares equal, and one that came and went is null on
    // both sides; neither is sent.
    const LobbyEntry* before = At(t, snapshot);
    const LobbyEntry* now = Current(t);
    if (now && (!before || !(*before == *now))) {
      changed.emplace_back(t.order, now);
    } else if (!now && before) {
      removed.push_back(it->second);
    }
  }
  std::sort(changed.begin(), changed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::sort(removed.begin(), removed.end());
  std::vector<LobbyEntry> out;
  out.reserve(changed.size() + removed.size());
  for (const auto& [order, e] : changed) out.push_back(*e);
  for (const auto& name : removed) {
    LobbyEntry gone;
    gone.name = std::string(name);
    gone.maxPlayers = 0;
    gone.isOpen = false;
    out.push_back(std::move(gone));
  }
  return out;
}

void LobbyList::Round(double now, const LobbyCounts& counts, std::vector<LobbyUpdate>& out) {
  // Due members that hold the same list and counts get the same update.
  std::map<std::pair<uint64_t, bool>, std::vector<engine::PeerId>> groups;
  for (const auto& [peer, m] : members_)
    if (m.mark != mark_ && now - m.sentAt >= interval_) groups[{m.snapshot, m.counts == counts}].push_back(peer);
  for (auto& [key, peers] : groups) {
    LobbyUpdate u;
    u.rooms = ChangesSince(key.first);
    u.countsChanged = !key.second;
    u.counts = counts;
    const bool send = !u.rooms.empty() || u.countsChanged;  // nothing new: the interval keeps running
    for (const auto peer : peers) {
      Member& m = members_.at(peer);
      // Done even when nothing is sent: the list these members hold then equals the latest one,
      // and moving them on lets Prune drop older states.
      m.mark = mark_;
      m.snapshot = snapshot_;
      m.counts = counts;
      if (send) m.sentAt = now;
    }
    if (!send) continue;
    std::sort(peers.begin(), peers.end());
    u.peers = std::move(peers);
    out.push_back(std::move(u));
  }
  Prune();
}

void LobbyList::Prune() {
  // Without members the latest snapshot counts as the oldest, so listed rooms keep just their
  // current state.
  uint64_t oldest = snapshot_;
  for (const auto& [peer, m] : members_) oldest = std::min(oldest, m.snapshot);
  auto end = std::upper_bound(changes_.begin(), changes_.end(), oldest,
                              [](uint64_t s, const auto& change) { return s < change.first; });
  for (auto it = changes_.begin(); it != end; ++it) {
    auto room = rooms_.find(it->second);
    // An earlier change of the same room may already have erased it in this loop.
    if (room == rooms_.end()) continue;
    auto& h = room->second.history;
    // Keep the state every member's list still starts from, and what came after it.
    size_t keep = 0;
    while (keep + 1 < h.size() && h[keep + 1].first <= oldest) ++keep;
    // With states from 2, 5 and 9 and oldest 6, keep is 1: the state from 2 goes and the one from
    // 5 stays as the base.
    h.erase(h.begin(), h.begin() + static_cast<std::ptrdiff_t>(keep));
    // A leading "not listed" state says no more than having no state, since At returns null for
    // both.
    if (!h.empty() && h.front().first <= oldest && !h.front().second) h.erase(h.begin());
    if (h.empty()) rooms_.erase(room);
  }
  changes_.erase(changes_.begin(), end);
}

}  // namespace server
