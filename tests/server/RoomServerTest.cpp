/*
 * Runs a room server and its clients together and checks what each client ends up seeing: room
 * state, callbacks, error codes and disconnect causes. In the fixture tests a client call is only
 * a request; Pump carries it to the server and the answers back, so expectations about its effect
 * come after a Pump. Pump also advances the clock the fixture's clients share, which lets
 * time-outs pass without waiting. The last test leaves the fixture and runs the server on its own
 * thread over real sockets, where it has to poll until a state is reached.
 */
#include <gtest/gtest.h>

#include "engine/net/EnetTransport.h"
#include "tests/net/RoomFixture.h"

using namespace engine;

namespace {

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class Rooms : public net_testing::RoomFixture {};

// AddClient returns a client that is already connected, which is why its state and user id are
// checked without a Pump. The order of joining, ann then bob then cid, fixes both the player list
// and who is master.
TEST_F(Rooms, CreateJoinPropertiesAndPlayerListInActorOrder) {
  StartServer();
  auto& a = AddClient("ann");
  EXPECT_EQ(a.state(), ClientState::ConnectedToMaster);
  EXPECT_FALSE(a.UserId().empty());
  int created = 0, joined = 0;
  a.onCreatedRoom.Subscribe([&] { ++created; });
  a.onJoinedRoom.Subscribe([&] { ++joined; });
  RoomOptions opt;
  opt.maxPlayers = 3;
  opt.customProperties["map"] = NetValue("forest");
  opt.propertiesListedInLobby = {"map"};
  a.CreateRoom("room", opt);
  Pump();
  ASSERT_TRUE(a.InRoom());
  EXPECT_EQ(created, 1);
  EXPECT_EQ(joined, 1);
  EXPECT_TRUE(a.IsMasterClient());

  // Bob and cid connect before the room fills but stay outside it, so bob can read the listing
  // from the lobby first.
  auto& b = AddClient("bob");
  auto& c = AddClient("cid");
  b.JoinLobby();
  Pump();
  EXPECT_TRUE(b.InLobby());
  ASSERT_EQ(b.RoomList().size(), 1u);
  EXPECT_EQ(b.RoomList()[0].name, "room");
  EXPECT_EQ(b.RoomList()[0].maxPlayers, 3);
  EXPECT_EQ(b.RoomList()[0].customProperties.at("map"), NetValue("forest"));

  std::vector<std::string> entered;
  a.onPlayerEnteredRoom.Subscribe([&](const NetPlayer& p) { entered.push_back(p.nickName); });
  b.JoinRoom("room");
  Pump();
  // Two of the three places are taken by now, so the random join has exactly one room with one
  // free place to find.
  c.JoinRandomRoom();
  Pump();
  ASSERT_TRUE(b.InRoom() && c.InRoom());
  EXPECT_EQ(entered, (std::vector<std::string>{"bob", "cid"}));
  ASSERT_EQ(c.room()->playerCount(), 3);
  EXPECT_EQ(c.room()->players[0].nickName, "ann");
  EXPECT_EQ(c.room()->players[2].nickName, "cid");
  EXPECT_EQ(c.room()->masterClientId, a.ActorNumber());
  EXPECT_FALSE(c.IsMasterClient());

  // Each update overwrites the last, so seen holds just the newest change set and not the whole
  // property map.
  NetProperties seen;
  c.onRoomPropertiesUpdate.Subscribe([&](const NetProperties& p) { seen = p; });
  // An empty NetValue asks for the key to be removed. Bob is not the master, so one request mixes
  // a part that applies (day) with a part that is ignored (map).
  b.SetRoomProperties({{"day", NetValue(true)}, {"map", NetValue()}});
  Pump();
  EXPECT_EQ(seen.at("day"), NetValue(true));
  EXPECT_EQ(a.room()->customProperties.count("map"), 1u) << "a member cannot remove the room's map";
  EXPECT_EQ(a.room()->customProperties.at("day"), NetValue(true));

  // The map and the started flag are the master's: a member's write changes nothing.
  a.SetRoomProperties({{"map", NetValue(std::string("island"))}, {"run", NetValue(false)}});
  Pump();
  b.SetRoomProperties({{"map", NetValue(std::string("forest"))}, {"run", NetValue(true)}, {"day", NetValue(false)}});
  Pump();
  EXPECT_EQ(c.room()->customProperties.at("map"), NetValue(std::string("island")));
  EXPECT_EQ(c.room()->customProperties.at("run"), NetValue(false));
  EXPECT_EQ(c.room()->customProperties.at("day"), NetValue(false)) << "the rest of the change still applies";

  // A nickname change travels to the others.
  b.SetNickName("bobby");
  Pump();
  EXPECT_EQ(a.room()->Player(b.ActorNumber())->nickName, "bobby");
}

// One list collects the codes of three different callbacks, so the final comparison checks the
// order as well as the codes. The Pump after each attempt lets it fail before the next one starts.
TEST_F(Rooms, JoinFailuresCarryTheirCodes) {
  StartServer();
  auto& a = AddClient("ann");
  RoomOptions two;
  two.maxPlayers = 2;
  a.CreateRoom("duo", two);
  Pump();
  auto& b = AddClient("bob");
  b.JoinRoom("duo");
  Pump();

  auto& c = AddClient("cid");
  std::vector<RoomError> codes;
  c.onJoinRoomFailed.Subscribe([&](RoomError e, const std::string&) { codes.push_back(e); });
  c.onCreateRoomFailed.Subscribe([&](RoomError e, const std::string&) { codes.push_back(e); });
  c.onJoinRandomFailed.Subscribe([&](RoomError e, const std::string&) { codes.push_back(e); });
  c.JoinRoom("duo");
  Pump();
  c.JoinRoom("nowhere");
  Pump();
  c.CreateRoom("duo");
  Pump();
  // The only room is duo, and it is full at two of two, so there is nothing to match.
  c.JoinRandomRoom();
  Pump();
  a.SetRoomFlags(false, true);
  // Bob's leaving frees a place, one of two taken, so the last refusal has to come from the closed
  // flag and not from a full room.
  b.LeaveRoom();
  Pump();
  c.JoinRoom("duo");
  Pump();
  EXPECT_EQ(codes, (std::vector<RoomError>{RoomError::Full, RoomError::DoesNotExist, RoomError::NameTaken,
                                           RoomError::NoRandomMatch, RoomError::Closed}));
  // A failed join or create costs nothing but the attempt: cid is still connected and could try
  // again.
  EXPECT_EQ(c.state(), ClientState::ConnectedToMaster);
  EXPECT_TRUE(b.state() == ClientState::ConnectedToMaster);
}

// Cid does the watching because it stays in the room while the master leaves. Bob joined before
// cid and so holds the lower actor number of the two that remain.
TEST_F(Rooms, MasterPassesToTheLowestActorAndEmptyRoomsGo) {
  StartServer();
  auto& a = CreateRoomWith({"ann", "bob", "cid"});
  auto& b = *clients[1];
  auto& c = *clients[2];
  std::vector<int> switched;
  c.onMasterClientSwitched.Subscribe([&](const NetPlayer& p) { switched.push_back(p.actorNumber); });
  std::vector<std::string> left;
  c.onPlayerLeftRoom.Subscribe([&](const NetPlayer& p) { left.push_back(p.nickName); });
  a.LeaveRoom();
  Pump();
  EXPECT_FALSE(a.InRoom());
  EXPECT_EQ(left, std::vector<std::string>{"ann"});
  EXPECT_EQ(switched, std::vector<int>{b.ActorNumber()});
  EXPECT_TRUE(b.IsMasterClient());
  EXPECT_EQ(c.room()->playerCount(), 2);
  // Both leave before a single Pump, so the room also has to go when its last members leave in the
  // same round.
  b.LeaveRoom();
  c.LeaveRoom();
  Pump();
  EXPECT_EQ(server->RoomCount(), 0);
}

// The loop covers 40 steps of 0.1, 4 seconds on the test clock against a peer time-out of 2, so
// the server's limit passes with room to spare. Bob's own limit is raised far above that;
// otherwise it could give up first and report a different cause.
TEST_F(Rooms, SilentClientIsDroppedWithServerTimeoutAndTheOthersSeeItLeave) {
  server::ServerOptions opt;
  opt.peerTimeout = 2.0;
  StartServer(opt);
  auto& a = CreateRoomWith({"ann", "bob"});
  auto& b = *clients[1];
  b.timeout = 100;  // b is stalled, not watching the clock
  std::vector<std::string> left;
  a.onPlayerLeftRoom.Subscribe([&](const NetPlayer& p) { left.push_back(p.nickName); });
  std::vector<DisconnectCause> causes;
  b.onDisconnected.Subscribe([&](DisconnectCause c) { causes.push_back(c); });
  transports[1]->SetSilent(true);
  for (int i = 0; i < 40; ++i) Pump(1, 0.1);
  EXPECT_EQ(left, std::vector<std::string>{"bob"});
  EXPECT_TRUE(a.InRoom());
  EXPECT_EQ(a.room()->playerCount(), 1);
  EXPECT_EQ(causes, std::vector<DisconnectCause>{DisconnectCause::ServerTimeout});
  EXPECT_EQ(server->stats().timedOut.load(), 1u);
}

TEST_F(Rooms, ClientSeesClientTimeoutWhenTheServerStops) {
  StartServer();
  auto& a = AddClient("ann");
  std::vector<DisconnectCause> causes;
  a.onDisconnected.Subscribe([&](DisconnectCause c) { causes.push_back(c); });
  // The 20 steps of 0.1 below make 2 seconds, twice this limit. A client that heard no goodbye
  // would report ClientTimeout by then, so the cause tells the two endings apart.
  a.timeout = 1.0;
  server.reset();  // without a word: its host is gone, the link stays silent
  for (int i = 0; i < 20; ++i) Pump(1, 0.1);
  ASSERT_EQ(causes.size(), 1u);
  // Stopping says goodbye first: the client reports the server's logic.
  EXPECT_EQ(causes[0], DisconnectCause::DisconnectByServerLogic);

  // A fresh server for the second half. The causes list is kept, so bob's disconnect is expected
  // as its second entry.
  StartServer();
  auto& b = AddClient("bob");
  b.timeout = 1.0;
  b.onDisconnected.Subscribe([&](DisconnectCause c) { causes.push_back(c); });
  net->SetConditions({1000, 0, 0, 0});  // nothing arrives in time any more
  for (int i = 0; i < 20; ++i) Pump(1, 0.1);
  ASSERT_EQ(causes.size(), 2u);
  EXPECT_EQ(causes[1], DisconnectCause::ClientTimeout);
}

TEST_F(Rooms, ConnectFailuresAndTheConnectionLimitHaveTheirCauses) {
  server::ServerOptions opt;
  // Ann takes the only place, so bob is turned away while connecting and AddClient returns him
  // already disconnected.
  opt.maxPeers = 1;
  StartServer(opt);
  auto& a = AddClient("ann");
  EXPECT_TRUE(a.IsConnected());
  auto& b = AddClient("bob");
  EXPECT_EQ(b.state(), ClientState::Disconnected);
  EXPECT_EQ(b.disconnectCause(), DisconnectCause::MaxCcuReached);

  // Built by hand and not through AddClient, so it must be given the fixture's clock itself. It
  // aims at a port other than the server's, and one Service call is enough to report the failure.
  NetworkClient c;
  c.SetClock([this] { return now; });
  c.Connect(net->NewTransport(), "", 1);
  c.Service();
  EXPECT_EQ(c.disconnectCause(), DisconnectCause::ExceptionOnConnect);

  a.Disconnect();
  EXPECT_EQ(a.disconnectCause(), DisconnectCause::DisconnectByClientLogic);
  EXPECT_EQ(a.state(), ClientState::Disconnected);
}

TEST_F(Rooms, MalformedOversizedAndFloodingMessagesAreDroppedAndTheSenderStays) {
  server::ServerOptions opt;
  opt.maxMessageSize = 1024;
  opt.rateLimitPerSecond = 10;
  opt.rateLimitBurst = 200;
  StartServer(opt);
  auto& a = CreateRoomWith({"ann", "bob"});
  // A raw peer that speaks bytes of its own choosing.
  auto evil = net->NewTransport();
  PeerId p = evil->Connect("", server->port());
  Pump();
  evil->Service();
  // The greeting has to come before the join: operation byte, protocol version, nickname.
  NetWriter hello;
  hello.U8(static_cast<uint8_t>(proto::Op::Hello));
  hello.U16(proto::kVersion);
  hello.Str("evil");
  evil->Send(p, NetChannel::Reliable, hello.bytes());
  Pump();
  NetWriter join;
  join.U8(static_cast<uint8_t>(proto::Op::JoinRoom));
  join.Str("room");
  evil->Send(p, NetChannel::Reliable, join.bytes());
  Pump();
  // Proves the raw peer really is in the room; without this, the later counts of 3 would not show
  // that it stayed.
  const int playersBefore = a.room()->playerCount();
  ASSERT_EQ(playersBefore, 3);

  std::vector<std::vector<uint8_t>> bad = {
      {static_cast<uint8_t>(proto::Op::Rpc), 1, 2},                                           // truncated
      {static_cast<uint8_t>(proto::Op::SetRoomProperties), 1, 0, 0, 0, 1, 0, 0, 0, 'k', 99},  // unknown tag
      {250},                                                                                  // unknown operation
      {},                                                                                     // empty
  };
  for (auto& m : bad) evil->Send(p, NetChannel::Reliable, m);
  evil->Send(p, NetChannel::Reliable, std::vector<uint8_t>(4096, 0));  // oversized
  Pump();
  // The four entries of bad count as malformed. The 4096-byte message exceeds the 1024 limit and
  // is counted apart, as oversized.
  EXPECT_EQ(server->stats().malformed.load(), 4u);
  EXPECT_EQ(server->stats().oversized.load(), 1u);
  EXPECT_EQ(a.room()->playerCount(), 3);

  // Floods past the bucket are dropped, the peer stays, and the bucket refills.
  NetWriter ping;
  ping.U8(static_cast<uint8_t>(proto::Op::Ping));
  ping.F64(1);
  for (int i = 0; i < 400; ++i) evil->Send(p, NetChannel::Reliable, ping.bytes());
  // A step of 0 keeps the clock still, so the bucket gains nothing while the flood is handled. At
  // most 200 of the 400 pings fit the burst, leaving about 200 dropped; the check asks for more
  // than 150 to allow some slack.
  Pump(1, 0);
  EXPECT_GT(server->stats().rateLimited.load(), 150u);
  EXPECT_EQ(server->PeerCount(), 3);
  EXPECT_EQ(a.room()->playerCount(), 3);
}

TEST(RoomServerEnet, ThreeClientsOverRealLoopback) {
  server::RoomServer srv;
  ASSERT_TRUE(srv.StartThread({}));
  ASSERT_NE(srv.port(), 0);
  NetworkClient a, b, c;
  a.SetNickName("ann");
  b.SetNickName("bob");
  c.SetNickName("cid");
  // Services the clients until the condition holds, giving up after 2000 rounds of at least a
  // millisecond each. The condition is evaluated once more at the end, so the result is false only
  // if it still fails.
  auto pump = [&](auto done) {
    for (int i = 0; i < 2000 && !done(); ++i) {
      a.Service(), b.Service(), c.Service();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
  };
  ASSERT_TRUE(a.Connect("127.0.0.1", srv.port()));
  b.Connect("127.0.0.1", srv.port());
  c.Connect("127.0.0.1", srv.port());
  ASSERT_TRUE(pump([&] { return a.IsConnected() && b.IsConnected() && c.IsConnected(); }));
  a.CreateRoom("loop");
  ASSERT_TRUE(pump([&] { return a.InRoom(); }));
  b.JoinRoom("loop");
  c.JoinRoom("loop");
  // Waits for ann's view too, since news of the joins reaches her separately from the answers bob
  // and cid get.
  ASSERT_TRUE(pump([&] { return b.InRoom() && c.InRoom() && a.room()->playerCount() == 3; }));
  a.LeaveRoom();
  ASSERT_TRUE(pump([&] { return b.IsMasterClient(); }));
  EXPECT_EQ(c.room()->playerCount(), 2);
  srv.Stop();
  // The clients need servicing after the stop as well, or they would not notice the goodbye.
  ASSERT_TRUE(pump([&] { return !b.IsConnected() && !c.IsConnected(); }));
  EXPECT_EQ(b.disconnectCause(), DisconnectCause::DisconnectByServerLogic);
}

}  // namespace
