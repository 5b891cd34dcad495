#include "server/lobby/LobbyList.h"

#include <set>

namespace server {

bool operator==(const LobbyEntry& a, const LobbyEntry& b) {
  return a.name == b.name && a.playerCount == b.playerCount && a.maxPlayers == b.maxPlayers && a.isOpen == b.isOpen &&
         a.listed == b.listed;
}

LobbyUpdate LobbyList::Join(engine::PeerId peer, const std::vector<LobbyEntry>& rooms, const LobbyCounts& counts,
                            double now) {
  Member& m = members_[peer];
  m.sent.clear();
  for (const auto& e : rooms) m.sent[e.name] = e;
  m.counts = counts;
  m.sentAt = now;
  m.version = version_;
  LobbyUpdate u;
  u.peer = peer;
  u.rooms = rooms;
  u.full = true;
  u.countsChanged = true;
  u.counts = counts;
  return u;
}

void LobbyList::Leave(engine::PeerId peer) { members_.erase(peer); }

bool LobbyList::AnyDue(double now) const {
  for (const auto& [peer, m] : members_)
    if (m.version != version_ && now - m.sentAt >= interval_) return true;
  return false;
}

void LobbyList::Diff(double now, const std::vector<LobbyEntry>& current, const LobbyCounts& counts,
                     std::vector<LobbyUpdate>& out) {
  for (auto& [peer, m] : members_) {
    if (m.version == version_ || now - m.sentAt < interval_) continue;
    m.version = version_;
    LobbyUpdate u;
    u.peer = peer;
    std::set<std::string> seen;
    for (const auto& e : current) {
      seen.insert(e.name);
      auto it = m.sent.find(e.name);
      if (it == m.sent.end() || !(it->second == e)) {
        u.rooms.push_back(e);
        m.sent[e.name] = e;
      }
    }
    for (auto it = m.sent.begin(); it != m.sent.end();) {
      if (seen.count(it->first)) {
        ++it;
        continue;
      }
      LobbyEntry gone;
      gone.name = it->first;
      gone.maxPlayers = 0;
      gone.isOpen = false;
      u.rooms.push_back(std::move(gone));
      it = m.sent.erase(it);
    }
    if (!(m.counts == counts)) {
      u.countsChanged = true;
      m.counts = counts;
    }
    u.counts = counts;
    if (u.rooms.empty() && !u.countsChanged) continue;  // nothing new: the interval keeps running
    m.sentAt = now;
    out.push_back(std::move(u));
  }
}

}  // namespace server
