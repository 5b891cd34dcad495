#include <gtest/gtest.h>

#include <random>
#include <set>

#include "engine/core/Log.h"
#include "server/lobby/LobbyList.h"
#include "server/lobby/RoomPassword.h"

using server::LobbyCounts;
using server::LobbyEntry;
using server::LobbyList;

namespace {
LobbyEntry Room(const std::string& name, int players, int max = 4) {
  LobbyEntry e;
  e.name = name;
  e.playerCount = players;
  e.maxPlayers = max;
  e.listed["map"] = engine::NetValue("island");
  return e;
}
}  // namespace

TEST(LobbyList, SendsTheWholeListOnJoiningThenOnlyChangesAtMostOncePerInterval) {
  LobbyList lobby(5.0);
  std::vector<LobbyEntry> rooms{Room("A", 1), Room("B", 2)};
  LobbyCounts counts{3, 3, 2};
  auto roomsFn = [&] { return rooms; };
  auto countsFn = [&] { return counts; };

  const auto first = lobby.Join(7, rooms, counts, 100.0);
  EXPECT_TRUE(first.full);
  EXPECT_EQ(first.rooms.size(), 2u);

  // A change right after joining waits for the interval.
  rooms[0].playerCount = 2;
  lobby.MarkChanged();
  EXPECT_TRUE(lobby.Tick(101.0, roomsFn, countsFn).empty());
  EXPECT_TRUE(lobby.Tick(104.9, roomsFn, countsFn).empty());
  rooms.push_back(Room("C", 1));
  lobby.MarkChanged();
  auto u = lobby.Tick(105.0, roomsFn, countsFn);
  ASSERT_EQ(u.size(), 1u);
  EXPECT_FALSE(u[0].full);
  ASSERT_EQ(u[0].rooms.size(), 2u);  // A's count and the new C; B is unchanged
  EXPECT_EQ(u[0].rooms[0].name, "A");
  EXPECT_EQ(u[0].rooms[0].playerCount, 2);
  EXPECT_EQ(u[0].rooms[1].name, "C");

  // A removed room comes as maximum players 0; the counts ride along when they changed.
  rooms.erase(rooms.begin() + 1);
  counts = {2, 2, 2};
  lobby.MarkChanged();
  EXPECT_TRUE(lobby.Tick(109.0, roomsFn, countsFn).empty());
  u = lobby.Tick(110.0, roomsFn, countsFn);
  ASSERT_EQ(u.size(), 1u);
  ASSERT_EQ(u[0].rooms.size(), 1u);
  EXPECT_EQ(u[0].rooms[0].name, "B");
  EXPECT_EQ(u[0].rooms[0].maxPlayers, 0);
  EXPECT_TRUE(u[0].countsChanged);
  EXPECT_EQ(u[0].counts.playersOnline, 2);

  // Nothing changed: nothing is sent, however long it has been.
  lobby.MarkChanged();
  EXPECT_TRUE(lobby.Tick(200.0, roomsFn, countsFn).empty());
}

TEST(LobbyList, EachMemberGetsWhatChangedSinceItsOwnLastList) {
  LobbyList lobby(5.0);
  std::vector<LobbyEntry> rooms{Room("A", 1)};
  LobbyCounts counts{1, 1, 1};
  int snapshots = 0;
  auto roomsFn = [&] {
    ++snapshots;
    return rooms;
  };
  auto countsFn = [&] { return counts; };
  lobby.Join(1, rooms, counts, 0.0);
  rooms[0].playerCount = 2;  // seen by peer 2 in its full list, not yet by peer 1
  lobby.MarkChanged();
  lobby.Join(2, rooms, counts, 3.0);
  rooms[0].playerCount = 1;  // back to what peer 1 saw
  lobby.MarkChanged();
  auto u = lobby.Tick(5.0, roomsFn, countsFn);
  EXPECT_TRUE(u.empty());  // peer 1 sees no difference, peer 2 is not due yet
  u = lobby.Tick(8.0, roomsFn, countsFn);
  ASSERT_EQ(u.size(), 1u);
  EXPECT_EQ(u[0].peers, std::vector<engine::PeerId>{2});
  EXPECT_EQ(u[0].rooms.at(0).playerCount, 1);
  lobby.Leave(2);
  EXPECT_EQ(lobby.memberCount(), 1u);
  const int before = snapshots;
  EXPECT_TRUE(lobby.Tick(100.0, roomsFn, countsFn).empty());
  EXPECT_EQ(snapshots, before);  // nobody is due with anything new: no snapshot is taken
}

TEST(LobbyList, MembersHoldingTheSameListShareOneUpdateWithOnlyTheLatestStateOfEachRoom) {
  LobbyList lobby(5.0);
  std::vector<LobbyEntry> rooms{Room("A", 1), Room("B", 1), Room("C", 1)};
  LobbyCounts counts{3, 3, 3};
  auto roomsFn = [&] { return rooms; };
  auto countsFn = [&] { return counts; };
  for (engine::PeerId p = 1; p <= 3; ++p) lobby.Join(p, rooms, counts, 0.0);
  rooms[0].playerCount = 2;
  lobby.MarkChanged();
  lobby.Join(4, rooms, counts, 2.0);  // between two rounds: holds A at 2 already
  rooms[0].playerCount = 3;
  lobby.MarkChanged();
  auto u = lobby.Tick(2.5, roomsFn, countsFn);
  EXPECT_TRUE(u.empty());
  rooms[0].listed["map"] = engine::NetValue("desert");
  rooms.erase(rooms.begin() + 2);
  lobby.MarkChanged();
  u = lobby.Tick(5.0, roomsFn, countsFn);
  ASSERT_EQ(u.size(), 1u);
  EXPECT_EQ(u[0].peers, (std::vector<engine::PeerId>{1, 2, 3}));
  ASSERT_EQ(u[0].rooms.size(), 2u);  // A once, as it is now, and C gone; B is unchanged
  EXPECT_EQ(u[0].rooms[0].playerCount, 3);
  EXPECT_EQ(u[0].rooms[0].listed.at("map"), engine::NetValue("desert"));
  EXPECT_EQ(u[0].rooms[1].name, "C");
  EXPECT_EQ(u[0].rooms[1].maxPlayers, 0);

  // Peer 4 saw a state the others never did, so it gets its own update when its interval ends.
  rooms[1].playerCount = 2;
  lobby.MarkChanged();
  u = lobby.Tick(7.0, roomsFn, countsFn);
  ASSERT_EQ(u.size(), 1u);
  EXPECT_EQ(u[0].peers, std::vector<engine::PeerId>{4});
  ASSERT_EQ(u[0].rooms.size(), 3u);
  EXPECT_EQ(u[0].rooms[0].name, "A");
  EXPECT_EQ(u[0].rooms[1].name, "B");
  EXPECT_EQ(u[0].rooms[2].name, "C");
  u = lobby.Tick(10.0, roomsFn, countsFn);
  ASSERT_EQ(u.size(), 1u);
  EXPECT_EQ(u[0].peers, (std::vector<engine::PeerId>{1, 2, 3}));
  ASSERT_EQ(u[0].rooms.size(), 1u);
  EXPECT_EQ(u[0].rooms[0].name, "B");
}

namespace {
// What each member is owed, worked out the plain way: a copy of everything it was told.
struct PlainLobby {
  struct Member {
    std::map<std::string, LobbyEntry> sent;
    LobbyCounts counts;
    double sentAt = 0;
    bool stale = false;
  };
  std::map<engine::PeerId, Member> members;
  void Join(engine::PeerId p, const std::vector<LobbyEntry>& rooms, const LobbyCounts& c, double now) {
    Member& m = members[p] = Member{};
    for (const auto& e : rooms) m.sent[e.name] = e;
    m.counts = c;
    m.sentAt = now;
  }
  void MarkChanged() {
    for (auto& [p, m] : members) m.stale = true;
  }
  // Peer -> (rooms, counts changed) for each peer sent something.
  std::map<engine::PeerId, std::pair<std::vector<LobbyEntry>, bool>> Tick(double now, double interval,
                                                                          const std::vector<LobbyEntry>& rooms,
                                                                          const LobbyCounts& c) {
    std::map<engine::PeerId, std::pair<std::vector<LobbyEntry>, bool>> out;
    for (auto& [p, m] : members) {
      if (!m.stale || now - m.sentAt < interval) continue;
      m.stale = false;
      std::vector<LobbyEntry> changed;
      std::set<std::string> seen;
      for (const auto& e : rooms) {
        seen.insert(e.name);
        auto it = m.sent.find(e.name);
        if (it == m.sent.end() || !(it->second == e)) changed.push_back(m.sent[e.name] = e);
      }
      for (auto it = m.sent.begin(); it != m.sent.end();) {
        if (seen.count(it->first)) {
          ++it;
          continue;
        }
        LobbyEntry gone;
        gone.name = it->first;
        gone.isOpen = false;
        changed.push_back(gone);
        it = m.sent.erase(it);
      }
      const bool countsChanged = !(m.counts == c);
      m.counts = c;
      if (changed.empty() && !countsChanged) continue;
      m.sentAt = now;
      out[p] = {changed, countsChanged};
    }
    return out;
  }
};
}  // namespace

// Random joins, leaves, room changes and ticks: every member gets exactly what a member-by-member
// comparison with its own last list would send it, and old history does not pile up.
TEST(LobbyList, SendsEveryMemberWhatAPlainPerMemberComparisonWould) {
  std::mt19937 rng(1234);
  auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
  const double interval = 5.0;
  LobbyList lobby(interval);
  PlainLobby plain;
  std::map<std::string, LobbyEntry> rooms;
  LobbyCounts counts{0, 0, 0};
  auto list = [&] {
    std::vector<LobbyEntry> v;
    for (const auto& [n, e] : rooms) v.push_back(e);
    return v;
  };
  double now = 0;
  size_t updatesSent = 0;
  for (int step = 0; step < 4000; ++step) {
    now += 0.25 * pick(8);
    const int what = pick(10);
    const std::string name = engine::Str("R", pick(12));
    if (what < 4) {
      LobbyEntry& e = rooms[name];
      e.name = name;
      e.maxPlayers = 4;
      e.playerCount = pick(3);  // often back to a value a member already holds
      if (pick(3) == 0) e.listed["map"] = engine::NetValue(pick(2) ? "island" : "desert");
      lobby.MarkChanged();
      plain.MarkChanged();
    } else if (what == 4) {
      rooms.erase(name);
      lobby.MarkChanged();
      plain.MarkChanged();
    } else if (what == 5) {
      counts.playersOnline = pick(3);
      lobby.MarkChanged();
      plain.MarkChanged();
    } else if (what == 6) {
      const engine::PeerId p = static_cast<engine::PeerId>(1 + pick(8));
      const auto full = lobby.Join(p, list(), counts, now);
      EXPECT_EQ(full.peers, std::vector<engine::PeerId>{p});
      EXPECT_EQ(full.rooms, list());
      plain.Join(p, list(), counts, now);
    } else if (what == 7) {
      const engine::PeerId p = static_cast<engine::PeerId>(1 + pick(8));
      lobby.Leave(p);
      plain.members.erase(p);
    }
    const auto expected = plain.Tick(now, interval, list(), counts);
    std::map<engine::PeerId, std::pair<std::vector<LobbyEntry>, bool>> got;
    for (const auto& u : lobby.Tick(now, list, [&] { return counts; })) {
      EXPECT_FALSE(u.full);
      EXPECT_EQ(u.counts, counts);
      for (const auto p : u.peers) EXPECT_TRUE(got.emplace(p, std::make_pair(u.rooms, u.countsChanged)).second);
    }
    ASSERT_EQ(got, expected) << "step " << step;
    updatesSent += got.size();
    EXPECT_LE(lobby.trackedRooms(), 12u);
  }
  EXPECT_GT(updatesSent, 200u);
}

TEST(RoomPassword, KeepsOnlyASaltedHashAndAdmitsTheRightText) {
  std::map<std::string, engine::NetValue> props{{"pass", engine::NetValue("s3cret")}, {"map", engine::NetValue("x")}};
  const server::RoomPassword p = server::TakePassword(props);
  EXPECT_TRUE(p.set);
  EXPECT_EQ(props.at("pass"), engine::NetValue(true));
  EXPECT_TRUE(p.Admits("s3cret"));
  EXPECT_FALSE(p.Admits("s3cret "));
  EXPECT_FALSE(p.Admits(""));
  EXPECT_FALSE(p.Admits("S3CRET"));
  const std::string raw(reinterpret_cast<const char*>(p.hash.data()), p.hash.size());
  EXPECT_EQ(raw.find("s3cret"), std::string::npos);
  // The same text hashes differently in another room.
  EXPECT_NE(server::RoomPassword::FromText("s3cret").hash, p.hash);

  for (auto open : {std::map<std::string, engine::NetValue>{{"pass", engine::NetValue("")}},
                    std::map<std::string, engine::NetValue>{}}) {
    const auto none = server::TakePassword(open);
    EXPECT_FALSE(none.set);
    EXPECT_EQ(open.at("pass"), engine::NetValue(false));
    EXPECT_TRUE(none.Admits(""));
    EXPECT_TRUE(none.Admits("anything"));
  }
}
