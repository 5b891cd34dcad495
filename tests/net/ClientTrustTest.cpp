// The client checks what the server sends as the server checks what players send.
#include <gtest/gtest.h>

#include <limits>

#include "engine/net/RemoteCalls.h"
#include "tests/net/RoomFixture.h"

using namespace engine;
using engine::proto::Op;

namespace {

class Heard : public Behaviour {
  TINKER_COMPONENT(Heard)
 public:
  void RPCHello(const std::string& s) { calls.push_back(s); }
  std::vector<std::string> calls;
  // Registration happens during static initialisation, so the handler can be found by name before
  // the first test runs.
  static inline const bool registered = RemoteCalls::Register<Heard>("RPCHello", &Heard::RPCHello);
};

// A client against a server the test speaks for, byte by byte.
class ClientTrust : public testing_support::TestWorld {
 protected:
  void SetUp() override {
    TestWorld::SetUp();
    net = MemoryNetwork::Create();
    net->SetClock([this] { return now; });
    savedBuilder = NetworkClient::instantiateTemplate;
    // Whatever the path, the builder gives a bare object with a view, so these tests need no
    // registered template.
    NetworkClient::instantiateTemplate = [](const std::string& path, const Vector3&, const Quaternion&) {
      auto* go = GameObject::Create(path);
      go->AddComponent<NetworkView>();
      return go;
    };
    fake = net->NewTransport();
    ASSERT_TRUE(fake->Listen("", 0, 4));
    client = std::make_unique<NetworkClient>();
    client->SetClock([this] { return now; });
    client->Connect(net->NewTransport(), "", fake->localPort());
    Pump();
    // Opening the transport is not the whole handshake: the fake server also has to send a
    // Welcome, and the assertion below stops the test if the client did not accept it.
    NetWriter w = Begin(Op::Welcome);
    w.Str("u1");
    w.I32(1000);
    w.Str("ticket");
    Send(w);
    ASSERT_TRUE(client->IsConnected());
  }
  void TearDown() override {
    client.reset();
    fake.reset();
    NetworkClient::instantiateTemplate = savedBuilder;
    TestWorld::TearDown();
  }
  // Writes the header used by the messages here: the op byte, a 32-bit sender left at 0, and the
  // current time. The caller appends the body. Instantiated writes its own header because it needs
  // another sender.
  NetWriter Begin(Op op) {
    NetWriter w;
    w.U8(static_cast<uint8_t>(op));
    w.I32(0);
    w.F64(now);
    return w;
  }
  void Send(const NetWriter& w) {
    fake->Send(serverSide, NetChannel::Reliable, w.bytes());
    Pump();
  }
  // Moves the clock 1 ms per round, so one Send ages everything by 4 ms. The connect event seen
  // here supplies serverSide, which Send needs.
  void Pump() {
    for (int i = 0; i < 4; ++i) {
      now += 0.001;
      fake->Service(0);
      TransportEvent ev;
      while (fake->Poll(ev))
        if (ev.type == TransportEvent::Type::Connected) serverSide = ev.peer;
      if (client) client->Service();
    }
  }
  // A join reply for a room holding one player. The same actor number goes into all three places,
  // so the message agrees with itself and a refusal comes from the number's range.
  void Joined(int actor) {
    NetWriter w = Begin(Op::JoinedRoom);
    w.Bool(true);
    w.I32(actor);
    w.Str("room");
    w.U8(8);
    w.Bool(true);
    w.Bool(true);
    WriteProperties(w, {});
    w.Value(NetValue(std::vector<std::string>{}));
    w.I32(actor);
    w.U32(1);
    w.I32(actor);
    w.Str("me");
    w.Str("u1");
    Send(w);
  }
  // One message can carry several view ids, which lets a test mix a free id with a taken one.
  void Instantiated(const std::vector<int32_t>& ids, int sender) {
    NetWriter w;
    w.U8(static_cast<uint8_t>(Op::Instantiated));
    w.I32(sender);
    w.F64(now);
    InstantiateFields f{"crate", Vector3(), Quaternion::identity, NetValue(ids), NetValue(NetList{})};
    WriteInstantiate(w, f);
    fake->Send(serverSide, NetChannel::Reliable, w.bytes());
    Pump();
  }

  std::shared_ptr<MemoryNetwork> net;
  double now = 50.0;
  std::unique_ptr<MemoryTransport> fake;
  PeerId serverSide = kNoPeer;
  std::unique_ptr<NetworkClient> client;
  std::function<GameObject*(const std::string&, const Vector3&, const Quaternion&)> savedBuilder;
};

TEST_F(ClientTrust, ADuplicateInstantiatedForABoundViewIsRefused) {
  Joined(1);
  ASSERT_TRUE(client->InRoom());
  Instantiated({2001}, 2);
  NetworkView* first = client->FindView(2001);
  ASSERT_NE(first, nullptr);
  const uint64_t dropped = client->droppedMessages;
  // 2002 is free but 2001 is already bound, so the whole message must be refused: binding 2002
  // before noticing 2001 would leave half an object behind. With the next message that makes two
  // drops.
  Instantiated({2002, 2001}, 2);
  Instantiated({5}, 2);  // a scene view's id is never instantiated
  EXPECT_EQ(client->FindView(2001), first);
  EXPECT_EQ(client->FindView(2002), nullptr);
  EXPECT_EQ(client->droppedMessages, dropped + 2);
  EXPECT_TRUE(Logged("not free here"));
  // The client goes first: the view it bound must not keep a pointer to it.
  client.reset();
  Step();
  EXPECT_EQ(first->client(), nullptr);
}

TEST_F(ClientTrust, PongTimesAndActorNumbersOutOfRangeAreRefused) {
  // The list is built once, while each Send moves the clock on by 4 ms. Five sends add 20 ms, so
  // now + 5.0 is still in the future when its turn comes.
  for (double sent : {std::numeric_limits<double>::quiet_NaN(), 1e300, -1e300, now + 5.0, now - 3600.0}) {
    NetWriter w = Begin(Op::Pong);
    w.F64(sent);
    Send(w);
    EXPECT_EQ(client->RoundTripMs(), 0) << sent;
  }
  NetWriter ok = Begin(Op::Pong);
  ok.F64(now - 0.02);
  Send(ok);
  // At least 20 ms, because Pump advances the clock before the client reads the Pong.
  EXPECT_GE(client->RoundTripMs(), 20);

  // The same client takes all three replies, so a refused join must also leave it able to accept
  // the valid one with actor 3.
  Joined(std::numeric_limits<int32_t>::max());
  EXPECT_FALSE(client->InRoom());
  Joined(-4);
  EXPECT_FALSE(client->InRoom());
  Joined(3);
  EXPECT_TRUE(client->InRoom());
  NetWriter entered = Begin(Op::PlayerEntered);
  // One above the largest allowed number; the count stays at 1, the player that Joined put in the
  // room.
  entered.I32(proto::kMaxActorNumber + 1);
  entered.Str("huge");
  entered.Str("u9");
  Send(entered);
  EXPECT_EQ(client->room()->playerCount(), 1);
}

class CallsBeforeJoin : public net_testing::RoomFixture {};

TEST_F(CallsBeforeJoin, ACallMadeWhileTheJoinIsOnItsWayGoesOutOnceItLands) {
  StartServer();
  auto& a = CreateRoomWith({"ann"});
  auto& b = AddClient("bob");
  std::vector<Heard*> heard;
  // Both clients live in one process, so each gets its own object under the shared scene id 7;
  // heard[0] is ann's copy and heard[1] is bob's.
  for (auto* c : {&a, &b}) {
    auto* go = GameObject::Create("sign");
    auto* v = go->AddComponent<NetworkView>();
    heard.push_back(go->AddComponent<Heard>());
    ASSERT_TRUE(c->RegisterSceneView(v, 7));
  }
  b.JoinRoom("room");
  // No Pump runs between JoinRoom and this call, so bob is still outside the room and the call has
  // to be held.
  b.FindView(7)->RPC("RPCHello", RpcTarget::All, std::string("early"));
  Pump();
  ASSERT_TRUE(b.InRoom());
  EXPECT_EQ(heard[0]->calls, std::vector<std::string>{"early"});
  EXPECT_EQ(heard[1]->calls, std::vector<std::string>{"early"});

  // A join that fails reports the calls it held.
  auto& c = AddClient("cid");
  auto* go = GameObject::Create("sign");
  auto* v = go->AddComponent<NetworkView>();
  ASSERT_TRUE(c.RegisterSceneView(v, 7));
  // No such room was created, so the join fails and the call held for it is reported in the log.
  c.JoinRoom("nowhere");
  v->RPC("RPCHello", RpcTarget::All, std::string("lost"));
  Pump();
  EXPECT_FALSE(c.InRoom());
  EXPECT_TRUE(Logged("calls made while joining were not sent"));
}

}  // namespace
