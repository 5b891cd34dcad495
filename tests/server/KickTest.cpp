#include <gtest/gtest.h>

#include "tests/net/RoomFixture.h"

using namespace engine;

namespace {

class Kicks : public net_testing::RoomFixture {
 protected:
  void SetUp() override {
    RoomFixture::SetUp();
    StartServer();
  }
  // Seconds of traffic in steps of 0.1 s.
  void Wait(double seconds) { Pump(static_cast<int>(seconds * 10 + 0.5), 0.1); }
};

TEST_F(Kicks, AKickedPlayerWhoStaysIsTakenOutAfterTheGraceTime) {
  NetworkClient& ann = CreateRoomWith({"ann", "bob", "cid"});
  NetworkClient& bob = *clients[1];
  NetworkClient& cid = *clients[2];
  int bobLeft = 0;
  std::vector<int> annSawLeave;
  bob.onLeftRoom.Subscribe([&] { ++bobLeft; });
  ann.onPlayerLeftRoom.Subscribe([&](const NetPlayer& p) { annSawLeave.push_back(p.actorNumber); });
  const int bobActor = bob.ActorNumber();

  ASSERT_TRUE(ann.KickPlayer(bob.UserId()));
  Wait(proto::kKickGraceSeconds - 0.3);
  EXPECT_TRUE(bob.InRoom()) << "the grace time is not over";
  Wait(0.5);
  EXPECT_FALSE(bob.InRoom());
  EXPECT_EQ(bobLeft, 1);
  EXPECT_EQ(annSawLeave, std::vector<int>{bobActor});
  EXPECT_EQ(ann.room()->playerCount(), 2);
  EXPECT_TRUE(cid.InRoom());
  EXPECT_TRUE(bob.IsConnected()) << "out of the room, not off the server";
}

TEST_F(Kicks, APlayerWhoLeavesInTimeIsNotTouchedAgainEvenWhenBack) {
  NetworkClient& ann = CreateRoomWith({"ann", "bob"});
  NetworkClient& bob = *clients[1];
  ASSERT_TRUE(ann.KickPlayer(bob.UserId()));
  Wait(0.5);
  bob.LeaveRoom();
  Wait(0.5);
  ASSERT_FALSE(bob.InRoom());
  // Back in another room before the kick would have come due: only the kicking room counts.
  bob.CreateRoom("elsewhere");
  Wait(3.0);
  EXPECT_TRUE(bob.InRoom());
  EXPECT_EQ(bob.room()->name, "elsewhere");
}

TEST_F(Kicks, OnlyTheMasterKicksAndOnlyPlayersOfItsRoom) {
  NetworkClient& ann = CreateRoomWith({"ann", "bob"});
  NetworkClient& bob = *clients[1];
  NetworkClient& out = AddClient("out");
  out.CreateRoom("other");
  Pump();
  EXPECT_FALSE(bob.KickPlayer(ann.UserId())) << "the client itself refuses a non-master's kick";

  // A peer that sends the kick anyway is refused by the server.
  const uint64_t refused = server->stats().refused;
  NetWriter w;
  w.U8(static_cast<uint8_t>(proto::Op::KickPlayer));
  w.Str(ann.UserId());
  transports[1]->Send(1, NetChannel::Reliable, w.bytes());  // its one connection, to the server
  ASSERT_TRUE(ann.KickPlayer(out.UserId())) << "sent; the server checks the room";
  ASSERT_TRUE(ann.KickPlayer("no-such-user"));
  Wait(3.0);
  EXPECT_EQ(server->stats().refused, refused + 3);
  EXPECT_TRUE(ann.InRoom());
  EXPECT_TRUE(out.InRoom());
  EXPECT_EQ(ann.room()->playerCount(), 2);
}

}  // namespace
