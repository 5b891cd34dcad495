#include <gtest/gtest.h>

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
  EXPECT_EQ(u[0].peer, 2u);
  EXPECT_EQ(u[0].rooms.at(0).playerCount, 1);
  lobby.Leave(2);
  EXPECT_EQ(lobby.memberCount(), 1u);
  const int before = snapshots;
  EXPECT_TRUE(lobby.Tick(100.0, roomsFn, countsFn).empty());
  EXPECT_EQ(snapshots, before);  // nobody is due with anything new: no snapshot is taken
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
