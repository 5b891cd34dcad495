// What strangers on the wire can try against the room server: filling a room's memory, guessing
// passwords, holding connections open without a word, flooding the log, forging names.
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <set>

#include "engine/net/RemoteCalls.h"
#include "tests/net/RoomFixture.h"

using namespace engine;
using engine::proto::Op;

namespace {

class BlobReceiver : public Behaviour {
  TINKER_COMPONENT(BlobReceiver)
 public:
  void RPCBlob(std::vector<uint8_t> b) { received += b.size(); }
  size_t received = 0;
  static inline const bool registered = RemoteCalls::Register<BlobReceiver>("RPCBlob", &BlobReceiver::RPCBlob);
};

class Abuse : public net_testing::RoomFixture {
 protected:
  // A peer that writes its own bytes.
  struct Raw {
    std::unique_ptr<Transport> t;
    PeerId peer = kNoPeer;
    std::vector<std::vector<uint8_t>> received;
    void Send(const NetWriter& w) { t->Send(peer, NetChannel::Reliable, w.bytes()); }
    // The codes of every OpFailed received so far.
    std::vector<RoomError> Failures() const {
      std::vector<RoomError> out;
      for (auto& m : received) {
        NetReader r(m);
        if (static_cast<Op>(r.U8()) != Op::OpFailed) continue;
        r.I32();
        r.F64();
        r.U8();
        out.push_back(static_cast<RoomError>(r.U16()));
      }
      return out;
    }
  };
  std::vector<std::unique_ptr<Raw>> raws;

  Raw& Connect(const std::string& nick, bool hello = true) {
    auto raw = std::make_unique<Raw>();
    raw->t = net->NewTransport();
    raw->peer = raw->t->Connect("", server->port());
    raws.push_back(std::move(raw));
    Pump();
    if (hello) {
      NetWriter w;
      w.U8(static_cast<uint8_t>(Op::Hello));
      w.U16(proto::kVersion);
      w.Str(nick);
      raws.back()->Send(w);
      Pump();
    }
    return *raws.back();
  }
  void Pump(int rounds = 6, double dt = 0.001) {
    RoomFixture::Pump(rounds, dt);
    for (auto& r : raws) {
      r->t->Service(0);
      TransportEvent ev;
      while (r->t->Poll(ev))
        if (ev.type == TransportEvent::Type::Received) r->received.push_back(ev.data);
    }
  }
  static NetWriter Op0(Op op) {
    NetWriter w;
    w.U8(static_cast<uint8_t>(op));
    return w;
  }
  void TearDown() override {
    raws.clear();
    RoomFixture::TearDown();
  }
};

TEST_F(Abuse, BufferedCallsAndPropertiesStayInsideTheRoomBudgetAndOthersKeepPlaying) {
  server::ServerOptions opt;
  opt.maxCacheBytes = 1024 * 1024;
  opt.maxCallArgumentBytes = 64 * 1024;
  opt.maxPropertyKeys = 500;
  opt.maxPropertyBytes = 64 * 1024;
  StartServer(opt);
  auto& a = CreateRoomWith({"ann", "bob"});
  auto& b = *clients[1];
  std::vector<BlobReceiver*> receivers;
  for (auto& c : clients) {
    auto* go = GameObject::Create("crate");
    auto* v = go->AddComponent<NetworkView>();
    receivers.push_back(go->AddComponent<BlobReceiver>());
    ASSERT_TRUE(c->RegisterSceneView(v, 5));
  }
  std::vector<std::pair<Op, RoomError>> refused;
  a.onOperationRefused.Subscribe([&](Op op, RoomError e, const std::string&) { refused.push_back({op, e}); });

  // 400 buffered calls of 20 KB: 8 MB asked for, 1 MB allowed.
  const NetList blob{NetValue(std::vector<uint8_t>(20 * 1024, 7))};
  for (int i = 0; i < 400; ++i) {
    a.FindView(5)->SendRpc("RPCBlob", RpcTarget::AllBuffered, blob);
    if (i % 20 == 0) Pump(2);
  }
  Pump();
  // Arguments over the call limit are refused whether buffered or not.
  a.FindView(5)->SendRpc("RPCBlob", RpcTarget::Others, {NetValue(std::vector<uint8_t>(200 * 1024, 1))});
  Pump();
  // 20,000 new property keys, in messages of 2,000.
  for (int m = 0; m < 10; ++m) {
    NetProperties props;
    for (int k = 0; k < 2000; ++k) props[Str("k", m, "_", k)] = NetValue(int32_t(k));
    a.SetRoomProperties(props);
    Pump(2);
  }
  Pump();

  ASSERT_FALSE(refused.empty());
  std::set<Op> ops;
  for (auto& [op, e] : refused) {
    EXPECT_EQ(e, RoomError::OverBudget);
    ops.insert(op);
  }
  EXPECT_EQ(ops, (std::set<Op>{Op::Rpc, Op::SetRoomProperties}));
  EXPECT_TRUE(Logged("cache full"));
  EXPECT_TRUE(Logged("over budget"));
  EXPECT_LE(server->ApproxMemoryBytes(), size_t(3 * 1024 * 1024));
  // What was refused reached nobody; what was kept reached everyone alike.
  EXPECT_EQ(receivers[0]->received, receivers[1]->received);
  EXPECT_LE(receivers[1]->received, opt.maxCacheBytes);
  EXPECT_LE(a.room()->customProperties.size(), 500u);

  // The well-behaved player still plays, and a late joiner gets the room within the budget.
  b.SetRoomProperties({{"weather", NetValue(std::string("hills"))}});
  Pump();
  EXPECT_EQ(a.room()->customProperties.at("weather"), NetValue(std::string("hills")));
  const size_t before = receivers[0]->received;
  b.FindView(5)->SendRpc("RPCBlob", RpcTarget::All, {NetValue(std::vector<uint8_t>(10, 1))});
  Pump();
  EXPECT_EQ(receivers[0]->received, before + 10);
  auto& late = AddClient("cid");
  late.JoinRoom("room");
  auto* go = GameObject::Create("crate");
  auto* lateView = go->AddComponent<NetworkView>();
  auto* lateReceiver = go->AddComponent<BlobReceiver>();
  ASSERT_TRUE(late.RegisterSceneView(lateView, 5));
  Pump(20);
  ASSERT_TRUE(late.InRoom());
  EXPECT_GT(lateReceiver->received, 0u);
  EXPECT_LE(lateReceiver->received, opt.maxCacheBytes);
}

TEST_F(Abuse, LobbyListingsHaveASizeCap) {
  StartServer();
  auto& a = AddClient("ann");
  RoomOptions big;
  big.customProperties["blurb"] = NetValue(std::string(200 * 1024, 'x'));
  big.propertiesListedInLobby = {"blurb"};
  RoomError failure = RoomError::None;
  a.onCreateRoomFailed.Subscribe([&](RoomError e, const std::string&) { failure = e; });
  a.CreateRoom("big", big);
  Pump();
  EXPECT_EQ(failure, RoomError::OverBudget);
  EXPECT_EQ(server->RoomCount(), 0);

  // The same text unlisted is fine; listing it later is refused.
  big.propertiesListedInLobby = {"mode"};
  big.customProperties["blurb"] = NetValue(std::string(20 * 1024, 'x'));
  a.CreateRoom("big", big);
  Pump();
  ASSERT_TRUE(a.InRoom());
  RoomError refused = RoomError::None;
  a.onOperationRefused.Subscribe([&](Op, RoomError e, const std::string&) { refused = e; });
  a.SetRoomProperties({{"mode", NetValue(std::string(4096, 'm'))}});
  Pump();
  EXPECT_EQ(refused, RoomError::OverBudget);
  EXPECT_EQ(a.room()->customProperties.count("mode"), 0u);

  // Listings just under the cap: a long list reaches a lobby member whole, in parts.
  for (int i = 0; i < 40; ++i) {
    RoomOptions o;
    o.customProperties["blurb"] = NetValue(std::string(1900, 'y'));
    o.propertiesListedInLobby = {"blurb"};
    AddClient(Str("host", i)).CreateRoom(Str("r", i), o);
  }
  Pump();
  auto& watcher = AddClient("watcher");
  int parts = 0;
  watcher.onRoomListUpdate.Subscribe([&](const std::vector<RoomInfo>&) { ++parts; });
  watcher.JoinLobby();
  Pump(20);
  EXPECT_EQ(watcher.RoomList().size(), 41u);  // and "big"
  EXPECT_GE(parts, 2);
}

// The server's work in one pass, on this thread: a loaded machine's scheduling does not count.
double ThreadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

// The work of one pass over what the connections sent. A pass over refused password tries is held to
// a few times what a pass over as many tries that never reach a password costs, on this machine and in
// this build: a key derivation per try costs many times more, in a sanitizer build too.
double OnePassMs(server::RoomServer& s) {
  const double start = ThreadCpuMs();
  s.Service();
  return ThreadCpuMs() - start;
}

TEST_F(Abuse, PasswordGuessesAreLimitedAndCannotStallTheServer) {
  StartServer();
  auto& host = AddClient("host");
  RoomOptions locked;
  locked.customProperties["pass"] = NetValue(std::string("right one"));
  host.CreateRoom("locked", locked);
  Pump();
  ASSERT_TRUE(host.InRoom());

  auto joinTries = [](Raw& from, const std::string& room) {
    for (int i = 0; i < 5000; ++i) {
      NetWriter w = Op0(Op::JoinRoom);
      w.Str(room);
      w.Str(Str("guess", i));
      from.Send(w);
    }
  };
  Raw& lost = Connect("lost");
  joinTries(lost, "nowhere");
  const double plain = OnePassMs(*server);
  Pump(30);
  ASSERT_EQ(lost.Failures().size(), 5000u);

  Raw& guesser = Connect("guesser");
  Raw& other = Connect("other");
  joinTries(guesser, "locked");
  NetWriter ping = Op0(Op::Ping);
  ping.F64(1.0);
  other.Send(ping);
  // One pass handles the guesses and the other player's ping: its round trip is that long.
  const double ms = OnePassMs(*server);
  EXPECT_LT(ms, 3 * plain + 10) << "a pass over tries for a missing room took " << plain << " ms";
  Pump(1, 0);
  EXPECT_FALSE(other.received.empty()) << "the pong waited for the guesses";
  Pump(30);
  const auto failures = guesser.Failures();
  ASSERT_EQ(failures.size(), 5000u);
  EXPECT_EQ(std::count(failures.begin(), failures.end(), RoomError::WrongPassword), 4);
  EXPECT_EQ(std::count(failures.begin(), failures.end(), RoomError::TooManyAttempts), 4996);
  EXPECT_FALSE(other.received.empty());

  // The back-off passes; the right password then admits, another connection meanwhile is not held up.
  auto& friendly = AddClient("friend");
  friendly.JoinRoom("locked", "right one");
  Pump();
  EXPECT_TRUE(friendly.InRoom());
  now += 1.1;
  NetWriter right = Op0(Op::JoinRoom);
  right.Str("locked");
  right.Str("right one");
  guesser.Send(right);
  Pump();
  EXPECT_EQ(guesser.Failures().size(), 5000u);
  EXPECT_EQ(host.room()->playerCount(), 3);
}

TEST_F(Abuse, CreatingPasswordRoomsOverAndOverCannotStallTheServerEither) {
  StartServer();
  auto createAndLeave = [](Raw& from, const std::string& property) {
    for (int i = 0; i < 1000; ++i) {
      NetWriter create = Op0(Op::CreateRoom);
      create.Str(Str(property, i));
      create.U8(4);
      create.Bool(true);
      create.Bool(true);
      WriteProperties(create, {{property, NetValue(Str("secret", i))}});
      create.Value(NetValue(std::vector<std::string>{}));
      from.Send(create);
      from.Send(Op0(Op::LeaveRoom));
    }
  };
  Raw& open = Connect("open");
  createAndLeave(open, "blurb");
  const double plain = OnePassMs(*server);
  Pump(30);
  EXPECT_TRUE(open.Failures().empty());

  Raw& r = Connect("maker");
  createAndLeave(r, "pass");
  const double ms = OnePassMs(*server);
  EXPECT_LT(ms, 3 * plain + 10) << "a pass creating rooms without a password took " << plain << " ms";
  Pump(30);
  const auto failures = r.Failures();
  EXPECT_EQ(std::count(failures.begin(), failures.end(), RoomError::TooManyAttempts), 996);
}

TEST_F(Abuse, ARoomTakesABoundedNumberOfGuessesFromEveryoneTogether) {
  server::ServerOptions opt;
  opt.roomPasswordAttempts = 6;
  opt.roomPasswordWindow = 2.0;
  StartServer(opt);
  auto& host = AddClient("host");
  RoomOptions locked;
  locked.customProperties["pass"] = NetValue(std::string("right one"));
  host.CreateRoom("locked", locked);
  Pump();
  int wrong = 0, limited = 0;
  for (int i = 0; i < 10; ++i) {
    Raw& r = Connect(Str("g", i));
    NetWriter w = Op0(Op::JoinRoom);
    w.Str("locked");
    w.Str("nope");
    r.Send(w);
    Pump();
    for (auto e : r.Failures()) (e == RoomError::WrongPassword ? wrong : limited)++;
  }
  EXPECT_EQ(wrong, 6);
  EXPECT_EQ(limited, 4);
  for (int i = 0; i < 21; ++i) Pump(1, 0.1);
  auto& late = AddClient("late");
  late.JoinRoom("locked", "right one");
  Pump();
  EXPECT_TRUE(late.InRoom());
}

TEST_F(Abuse, FreshConnectionsShareOneServerWideAllowanceOfPasswordChecks) {
  server::ServerOptions opt;
  opt.passwordHashesPerSecond = 10;
  opt.roomPasswordAttempts = 0;
  StartServer(opt);
  auto& host = AddClient("host");
  RoomOptions locked;
  locked.customProperties["pass"] = NetValue(std::string("right one"));
  host.CreateRoom("locked", locked);
  Pump();
  for (int i = 0; i < 30; ++i) Connect(Str("g", i));
  // All at once, as thirty fresh connections of one attacker would.
  for (auto& r : raws) {
    NetWriter w = Op0(Op::JoinRoom);
    w.Str("locked");
    w.Str("nope");
    r->Send(w);
  }
  Pump(3, 0);
  int wrong = 0, limited = 0;
  for (auto& r : raws)
    for (auto e : r->Failures()) (e == RoomError::WrongPassword ? wrong : limited)++;
  EXPECT_EQ(wrong, 10);
  EXPECT_EQ(limited, 20);
}

TEST_F(Abuse, SilentConnectionsNeitherFillTheServerNorOutstayTheHelloTimeout) {
  server::ServerOptions opt;
  opt.maxPeers = 8;
  StartServer(opt);
  for (int i = 0; i < 1000; ++i) {
    auto raw = std::make_unique<Raw>();
    raw->t = net->NewTransport();
    raw->peer = raw->t->Connect("", server->port());
    raws.push_back(std::move(raw));
    if (i % 100 == 0) Pump(1);
  }
  Pump();
  // A player arriving in the middle of the flood is let in at once.
  const double start = now;
  auto& player = AddClient("player");
  while (!player.IsConnected() && now - start < 2.0) Pump(1, 0.05);
  EXPECT_TRUE(player.IsConnected()) << DisconnectCauseName(player.disconnectCause());
  EXPECT_LE(server->PeerCount(), opt.maxUngreeted + 1);
  player.CreateRoom("r");
  Pump();
  EXPECT_TRUE(player.InRoom());
  // Past the hello time-out only the player is left.
  for (int i = 0; i < 30; ++i) Pump(1, 0.1);
  EXPECT_EQ(server->PeerCount(), 1);
  EXPECT_TRUE(player.InRoom());
}

TEST_F(Abuse, RefusedAndMalformedMessagesAreSummarisedOnceASecondPerConnection) {
  server::ServerOptions opt;
  opt.rateLimitPerSecond = 0;
  StartServer(opt);
  Raw& junk = Connect("junk");
  for (int i = 0; i < 40000; ++i) {
    if (i % 2) {
      junk.t->Send(junk.peer, NetChannel::Reliable, std::vector<uint8_t>{250, 1, 2});
    } else {
      junk.Send(Op0(Op::LeaveRoom));  // refused: not in a room
    }
  }
  logs.clear();
  for (int i = 0; i < 200; ++i) Pump(1, 0.005);
  Pump(1, 1.1);
  int lines = 0;
  for (auto& l : logs) lines += l.text.find("[Server]: peer") != std::string::npos ? 1 : 0;
  EXPECT_LE(lines, 4);
  EXPECT_TRUE(Logged("more refused or malformed messages"));
  EXPECT_EQ(server->stats().malformed.load() + server->stats().refused.load(), 40000u);
}

TEST_F(Abuse, NicknamesArePlainTextAndUserIdsAreUnpredictable) {
  StartServer();
  auto& a = AddClient("line\nbreak\x1b[31m");
  a.CreateRoom("room");
  Pump();
  auto& b = AddClient("ok");
  b.JoinRoom("room");
  Pump();
  ASSERT_TRUE(b.InRoom());
  EXPECT_EQ(b.room()->Player(a.ActorNumber())->nickName, "line break [31m");
  b.SetNickName("next\xc2\x85line\xe2\x80\xa8sep\rend");
  Pump();
  EXPECT_EQ(a.room()->Player(b.ActorNumber())->nickName, "next line sep end");

  // Two servers: with consecutive ids the relation between two players' ids would be the same.
  auto idsOf = [&](int n) {
    std::vector<std::string> ids;
    for (int i = 0; i < n; ++i) ids.push_back(AddClient(Str("p", i)).UserId());
    return ids;
  };
  const auto first = idsOf(3);
  clients.clear();
  StartServer();
  const auto second = idsOf(3);
  auto relation = [](const std::vector<std::string>& ids) {
    return std::stoull(ids[0], nullptr, 16) ^ std::stoull(ids[1], nullptr, 16);
  };
  for (auto& id : first) EXPECT_EQ(id.size(), 16u);
  EXPECT_NE(relation(first), relation(second));
  EXPECT_NE(first[0], second[0]);
}

}  // namespace
