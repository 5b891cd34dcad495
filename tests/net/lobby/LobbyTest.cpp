/*
 * Plays lobby and room scenarios from the clients' side against a running server: the room list
 * and its counts, how often changes are sent, random joins, passwords, the room limit and the
 * master's level load. Each test builds its own LobbyRig, acts through Player clients and steps
 * the rig before it checks the outcome. Tests about timing move the server's clock with Advance.
 * The level test hangs a LevelSync on each client and replaces its loader with one that writes to
 * a log.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/net/lobby/LevelSync.h"
#include "tests/net/lobby/LobbyRig.h"

using namespace engine;
using lobbytest::LobbyRig;
using lobbytest::Player;

namespace {
server::ServerOptions Interval(double seconds) {
  server::ServerOptions o;
  o.lobbyInterval = seconds;
  return o;
}
}  // namespace

TEST(Lobby, SeesACreatedRoomWithItsListedPropertiesItsPlayerCountAndItsRemoval) {
  LobbyRig rig(Interval(5.0));
  Player& watcher = rig.Connect("Watcher");
  EXPECT_TRUE(watcher.client->RoomList().empty());
  Player& host = rig.Host("Host", "Room1234");
  rig.Advance(5.0);
  const RoomInfo* room = watcher.Listed("Room1234");
  ASSERT_NE(room, nullptr);
  EXPECT_EQ(room->playerCount, 1);
  EXPECT_EQ(room->maxPlayers, 4);
  EXPECT_EQ(room->customProperties.at("map"), NetValue("island"));
  EXPECT_EQ(room->customProperties.at("ver"), NetValue("1.0"));
  EXPECT_EQ(room->customProperties.at("run"), NetValue(false));
  // Host sent the password as text; the list shows a flag, false here because Host was called
  // without one.
  EXPECT_EQ(room->customProperties.at("pass"), NetValue(false));
  EXPECT_EQ(watcher.client->CountOfRooms(), 1);
  // Watcher and Host are connected, but Host alone is in a room.
  EXPECT_EQ(watcher.client->CountOfPlayers(), 2);
  EXPECT_EQ(watcher.client->CountOfPlayersInRooms(), 1);

  Player& guest = rig.Connect("Guest");
  EXPECT_TRUE(guest.Sees("Room1234"));  // the whole list comes on joining the lobby
  guest.client->JoinRoom("Room1234");
  ASSERT_TRUE(rig.Until([&] { return guest.client->InRoom(); }));
  rig.Advance(5.0);
  EXPECT_EQ(watcher.Listed("Room1234")->playerCount, 2);

  // A property change of a listed key shows in the list.
  host.client->SetRoomProperties({{"map", NetValue("desert")}});
  rig.Advance(5.0);
  EXPECT_EQ(watcher.Listed("Room1234")->customProperties.at("map"), NetValue("desert"));

  guest.client->LeaveRoom();
  host.client->LeaveRoom();
  ASSERT_TRUE(rig.Until([&] { return !host.client->InRoom() && !guest.client->InRoom(); }));
  rig.Advance(5.0);
  EXPECT_FALSE(watcher.Sees("Room1234"));
  // An update holds the changes, not the whole list, so the removal comes as one entry.
  const auto& last = watcher.listUpdates.back();
  ASSERT_EQ(last.size(), 1u);
  EXPECT_EQ(last[0].name, "Room1234");
  EXPECT_EQ(last[0].maxPlayers, 0);  // a removed room
  EXPECT_EQ(watcher.client->CountOfRooms(), 0);
}

TEST(Lobby, ListChangesAreSentAtMostOncePerInterval) {
  LobbyRig rig(Interval(5.0));
  Player& watcher = rig.Connect("Watcher");
  ASSERT_EQ(watcher.listUpdates.size(), 1u);  // the full list on joining
  // Rooms appear at 0, 1, 2 and 3 s after the watcher joined, and the loop ends at 4 s. The next
  // second reaches 5 s and frees all four at once.
  for (int i = 0; i < 4; ++i) {
    rig.Host(Str("Host", i), Str("Room", i));
    rig.Advance(1.0);
  }
  // Four rooms were created within 4 s of joining: nothing yet.
  EXPECT_EQ(watcher.listUpdates.size(), 1u);
  rig.Advance(1.0);
  ASSERT_EQ(watcher.listUpdates.size(), 2u);
  EXPECT_EQ(watcher.listUpdates[1].size(), 4u);  // all four in one change
  // Room5 is made right after that send, at 5 s. At 9.9 s it is still held, and at 10.1 s it goes
  // out alone.
  rig.Host("Host5", "Room5");
  rig.Advance(4.9);
  EXPECT_EQ(watcher.listUpdates.size(), 2u);
  rig.Advance(0.2);
  ASSERT_EQ(watcher.listUpdates.size(), 3u);
  EXPECT_EQ(watcher.listUpdates[2].size(), 1u);
  EXPECT_EQ(watcher.client->RoomList().size(), 5u);
  // Quiet lobby, quiet wire.
  rig.Advance(30.0);
  EXPECT_EQ(watcher.listUpdates.size(), 3u);
}

TEST(Lobby, JoinRandomPicksOnlyOpenRoomsWithSeatsAndNoPassword) {
  LobbyRig rig(Interval(0.0));
  Player& full = rig.Host("A", "Full", "", 2);
  Player& second = rig.Connect("B");
  second.client->JoinRoom("Full");
  ASSERT_TRUE(rig.Until([&] { return second.client->InRoom(); }));
  Player& closed = rig.Host("C", "Closed");
  closed.client->SetRoomFlags(false, true);
  rig.Host("D", "Locked", "secret");
  // Lets the change to C's room reach the server before E tries; otherwise E might be let in
  // there.
  rig.Settle();
  (void)full;

  Player& lonely = rig.Connect("E");
  lonely.client->JoinRandomRoom();
  ASSERT_TRUE(rig.Until([&] { return !lonely.joinFailures.empty(); }));
  EXPECT_EQ(lonely.joinFailures[0], RoomError::NoRandomMatch);

  rig.Host("F", "Open", "", 8);
  // Eight seats hold F and five joiners, so Open does not fill up. Several tries make it likely
  // that a wrong pick among the other rooms would show.
  for (int i = 0; i < 5; ++i) {
    Player& p = rig.Connect(Str("R", i));
    p.client->JoinRandomRoom();
    ASSERT_TRUE(rig.Until([&] { return p.client->InRoom(); }));
    EXPECT_EQ(p.client->room()->name, "Open");
  }
}

TEST(Lobby, PasswordRoomRefusesAWrongPasswordAdmitsTheRightOneAndNeverShowsIt) {
  const std::string secret = "hunter2-pw";
  LobbyRig rig(Interval(0.0));
  Player& host = rig.Host("Host", "Locked", secret);
  Player& guest = rig.Connect("Guest");
  ASSERT_TRUE(guest.Sees("Locked"));
  EXPECT_EQ(guest.Listed("Locked")->customProperties.at("pass"), NetValue(true));

  struct Try {
    const char* typed;
    RoomError expected;
  };
  // Nothing typed, a part of the password, and the right letters in the wrong case: a match has to
  // be exact.
  for (const Try& t : {Try{"", RoomError::WrongPassword}, Try{"hunter2", RoomError::WrongPassword},
                       Try{"HUNTER2-PW", RoomError::WrongPassword}}) {
    // Cleared so that the wait ends on this try's answer, not on the one before.
    guest.joinFailures.clear();
    guest.client->JoinRoom("Locked", t.typed);
    ASSERT_TRUE(rig.Until([&] { return !guest.joinFailures.empty(); })) << t.typed;
    EXPECT_EQ(guest.joinFailures[0], t.expected) << t.typed;
    EXPECT_FALSE(guest.client->InRoom());
  }
  guest.client->JoinRoom("Locked", secret);
  ASSERT_TRUE(rig.Until([&] { return guest.client->InRoom(); }));
  EXPECT_EQ(guest.client->room()->customProperties.at("pass"), NetValue(true));

  // Members cannot rewrite the flag, nor slip the text in through a property change.
  host.client->SetRoomProperties({{"pass", NetValue(std::string("other"))}});
  rig.Settle();
  EXPECT_EQ(guest.client->room()->customProperties.at("pass"), NetValue(true));

  Player& late = rig.Connect("Late");
  rig.Settle();
  // The raw bytes of all three are searched, so a leak in a message that no handler shows counts
  // too. Host sent the password, but must not get it back.
  for (Player* p : {&host, &guest, &late}) EXPECT_FALSE(lobbytest::Contains(p->received, secret));
}

TEST(Lobby, MaxRoomsRefusesAFurtherRoomWithItsOwnCode) {
  server::ServerOptions o;
  o.maxRooms = 1;
  LobbyRig rig(o);
  rig.Host("A", "One");
  Player& b = rig.Connect("B");
  b.client->CreateRoom("Two", {});
  ASSERT_TRUE(rig.Until([&] { return !b.createFailures.empty(); }));
  EXPECT_EQ(b.createFailures[0], RoomError::ServerFull);
  EXPECT_EQ(rig.server().RoomCount(), 1);
}

TEST(Lobby, MastersLevelLoadReachesEveryMemberAndAJoiner) {
  LobbyRig rig(Interval(0.0));
  Player& host = rig.Host("Host", "Game");
  Player& member = rig.Connect("Member");
  member.client->JoinRoom("Game");
  Player& manual = rig.Connect("Manual");
  manual.client->JoinRoom("Game");
  ASSERT_TRUE(rig.Until([&] { return member.client->InRoom() && manual.client->InRoom(); }));

  std::map<std::string, std::vector<std::string>> loads;
  // Declared after rig and loads, so the syncs are destroyed while their clients, and the log
  // their loaders write to, still exist.
  LevelSync hostSync(*host.client), memberSync(*member.client), manualSync(*manual.client);
  hostSync.loadLevel = [&](const std::string& l) { loads["host"].push_back(l); };
  memberSync.loadLevel = [&](const std::string& l) { loads["member"].push_back(l); };
  manualSync.loadLevel = [&](const std::string& l) { loads["manual"].push_back(l); };
  hostSync.SetAutomaticallySyncScene(true);
  memberSync.SetAutomaticallySyncScene(true);

  // A member that is not the master cannot set the room's level.
  memberSync.LoadLevel("Sneaky");
  rig.Settle();
  EXPECT_EQ(hostSync.roomLevel(), "");
  // Drops anything the refused request logged, so the counts below start at zero.
  loads.clear();

  hostSync.LoadLevel("Island");
  ASSERT_TRUE(rig.Until([&] { return loads["member"].size() == 1; }));
  rig.Settle();
  EXPECT_EQ(loads["host"], std::vector<std::string>{"Island"});
  EXPECT_EQ(loads["member"], std::vector<std::string>{"Island"});
  EXPECT_TRUE(loads["manual"].empty());  // automatic sync is off there
  // Turning sync on in a room that already has a level loads it during the call; the next line
  // relies on that and takes no step.
  manualSync.SetAutomaticallySyncScene(true);
  EXPECT_EQ(loads["manual"], std::vector<std::string>{"Island"});

  Player& joiner = rig.Connect("Joiner");
  LevelSync joinerSync(*joiner.client);
  joinerSync.SetAutomaticallySyncScene(true);
  joinerSync.loadLevel = [&](const std::string& l) { loads["joiner"].push_back(l); };
  joiner.client->JoinRoom("Game");
  ASSERT_TRUE(rig.Until([&] { return joiner.client->InRoom(); }));
  // No Settle first: the load must have been asked for by the time the joiner counts as in the
  // room.
  EXPECT_EQ(loads["joiner"], std::vector<std::string>{"Island"});
  EXPECT_EQ(loads["member"].size(), 1u);  // no reload for others

  // Starting again on the level already loaded reloads it everywhere.
  loads.clear();
  // The level name stays the same, so the load number, now 2, is what sets this load apart from
  // the first.
  hostSync.LoadLevel("Island");
  ASSERT_TRUE(rig.Until([&] { return loads["member"].size() == 1 && loads["joiner"].size() == 1; }));
  rig.Settle();
  for (const char* who : {"host", "member", "manual", "joiner"})
    EXPECT_EQ(loads[who], std::vector<std::string>{"Island"}) << who;
  EXPECT_EQ(hostSync.roomLevel(), "Island");
  EXPECT_EQ(joinerSync.roomLoadNumber(), 2);

  // A new master carries the count on: its first load still reaches the others.
  loads.clear();
  host.client->LeaveRoom();
  ASSERT_TRUE(rig.Until([&] { return member.client->IsMasterClient(); }));
  // Loads 1 and 2 were the old master's; this one is 3, a number the others have not handled yet.
  memberSync.LoadLevel("Island");
  ASSERT_TRUE(rig.Until([&] { return loads["joiner"].size() == 1 && loads["manual"].size() == 1; }));
  EXPECT_EQ(memberSync.roomLoadNumber(), 3);
}
