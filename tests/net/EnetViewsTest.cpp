/*
 * Runs a real room server and several clients over ENet and checks what each client sees of the
 * others' objects. Gadget handlers append what they receive to one shared list, tagged with the
 * receiving client's nick, so a test can compare both the content and the order of calls. The
 * fixture services server and clients in turn on the test's own thread, in real time, so each wait
 * goes through PumpUntil with a deadline.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/core/GameObject.h"
#include "engine/net/NetworkClient.h"
#include "engine/net/NetworkView.h"
#include "server/RoomServer.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {

// Points at the running fixture's list and is null between tests, when Note records nothing.
std::vector<std::string>* gSeen = nullptr;

class Gadget : public Behaviour, public NetworkObserved {
  TINKER_COMPONENT(Gadget)
 public:
  void RPCSetName(const std::string& s) { Note("RPCSetName " + s); }
  void RPCSync(bool v, int n) { Note(Str("RPCSync ", v, " ", n)); }

  // One method serves both directions: the controller writes its tick, and the other copies append
  // what they read, so received keeps the arrival order.
  void OnSerializeNetworkView(NetStream& stream, const NetMessageInfo&) override {
    if (stream.isWriting()) {
      stream.SendNext(tick);
      return;
    }
    received.push_back(stream.ReceiveNext<int32_t>());
  }
  // An entry reads nick:view:text, so a call on view 7 at bob gives "bob:7:RPCSync 1 3", with the
  // bool printed as 1. A view not bound to a client leaves no entry.
  void Note(const std::string& s) {
    auto* v = GetComponent<NetworkView>();
    if (gSeen && v && v->client()) gSeen->push_back(Str(v->client()->NickName(), ":", v->viewID(), ":", s));
  }
  int32_t tick = 0;
  std::vector<int32_t> received;

  static inline const bool registered = RemoteCalls::Register<Gadget>("RPCSetName", &Gadget::RPCSetName) &&
                                        RemoteCalls::Register<Gadget, void(bool, int)>("RPCSync", &Gadget::RPCSync);
};

// Views, calls, the cache and streams between real ENet hosts on loopback, server pumped here.
class EnetViews : public testing_support::TestWorld {
 protected:
  void SetUp() override {
    TestWorld::SetUp();
    gSeen = &seen;
    // This flag is static and outlives a test, so it is cleared before clients are made.
    NetworkClient::isReachedMax = false;
    NetworkClient::instantiateTemplate = [this](const std::string& path, const Vector3&,
                                                const Quaternion&) -> GameObject* {
      if (path != "blocks/object") return nullptr;
      auto* go = GameObject::Create(path);
      go->AddComponent<NetworkView>()->synchronization = ViewSynchronization::Unreliable;
      go->AddComponent<Gadget>();
      // Carries no nick, so Of never returns it; the late-joiner check picks it out by its exact
      // text.
      seen.push_back("build");
      return go;
    };
    ASSERT_TRUE(srv.Start({}));
  }
  void TearDown() override {
    // Clients disconnect while the server is still running, and gSeen is cleared only after they
    // are destroyed, so a handler run on the way down still has a live list.
    for (auto& c : clients) c->Disconnect();
    srv.Stop();
    clients.clear();
    gSeen = nullptr;
    NetworkClient::instantiateTemplate = nullptr;
    TestWorld::TearDown();
  }
  NetworkClient& Add(const std::string& nick) {
    clients.push_back(std::make_unique<NetworkClient>());
    auto& c = *clients.back();
    c.SetNickName(nick);
    // The stream test leans on this rate: it holds each tick for about 12 ms and needs more than
    // ten of them to arrive.
    c.serializationRate = 100;
    EXPECT_TRUE(c.Connect("127.0.0.1", srv.port()));
    return c;
  }
  template <class F>
  bool PumpUntil(F done, double seconds = 5.0) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done() && std::chrono::steady_clock::now() < until) {
      srv.Service(1);
      for (auto& c : clients) c->Service();
    }
    // Asks once more, so a condition met in the last round before the deadline still counts.
    return done();
  }
  // Returns one client's entries with the nick and colon cut off. The colon is part of the match,
  // so "ann" does not pick up a nick such as "anna".
  std::vector<std::string> Of(const std::string& nick) const {
    std::vector<std::string> out;
    for (auto& s : seen)
      if (s.rfind(nick + ":", 0) == 0) out.push_back(s.substr(nick.size() + 1));
    return out;
  }

  server::RoomServer srv;
  std::vector<std::unique_ptr<NetworkClient>> clients;
  std::vector<std::string> seen;
};

TEST_F(EnetViews, InstantiateBufferedCallsLateJoinerCacheAndNewestOnlyStreams) {
  auto& a = Add("ann");
  auto& b = Add("bob");
  ASSERT_TRUE(PumpUntil([&] { return a.IsConnected() && b.IsConnected(); }));
  a.CreateRoom("loop");
  ASSERT_TRUE(PumpUntil([&] { return a.InRoom(); }));
  b.JoinRoom("loop");
  // Waits for ann's view of the room as well, so that both ends agree bob is present before calls
  // are sent to the others.
  ASSERT_TRUE(PumpUntil([&] { return b.InRoom() && a.room()->playerCount() == 2; }));

  GameObject* one = a.Instantiate("blocks/object", Vector3(), Quaternion::identity);
  ASSERT_NE(one, nullptr);
  auto* v1 = one->GetComponent<NetworkView>();
  v1->RPC("RPCSetName", RpcTarget::AllBuffered, std::string("first"));
  GameObject* two = a.Instantiate("blocks/object", Vector3(), Quaternion::identity);
  auto* v2 = two->GetComponent<NetworkView>();
  v2->RPC("RPCSync", RpcTarget::OthersBuffered, true, 3);
  v1->RPC("RPCSetName", RpcTarget::Others, std::string("unbuffered"));
  ASSERT_TRUE(PumpUntil([&] { return Of("bob").size() == 3; }));
  EXPECT_EQ(Of("bob"),
            (std::vector<std::string>{Str(v1->viewID(), ":RPCSetName first"), Str(v2->viewID(), ":RPCSync 1 3"),
                                      Str(v1->viewID(), ":RPCSetName unbuffered")}));
  // Only the AllBuffered call includes its sender; the two Others calls must not show up at ann.
  EXPECT_EQ(Of("ann"), (std::vector<std::string>{Str(v1->viewID(), ":RPCSetName first")}));

  // A late joiner gets the objects and buffered calls in send order, then live traffic.
  seen.clear();
  auto& c = Add("cid");
  ASSERT_TRUE(PumpUntil([&] { return c.IsConnected(); }));
  c.JoinRoom("loop");
  // The second object is the last one built, so once it exists the cached objects are in place and
  // the live call follows them.
  ASSERT_TRUE(PumpUntil([&] { return c.InRoom() && c.FindView(v2->viewID()) != nullptr; }));
  v1->RPC("RPCSetName", RpcTarget::Others, std::string("live"));
  ASSERT_TRUE(PumpUntil([&] { return Of("cid").size() == 3; }));
  std::vector<std::string> order;
  for (auto& s : seen)
    if (s == "build" || s.rfind("cid:", 0) == 0) order.push_back(s);
  // Each object is built before its own buffered call runs, and "unbuffered" is absent because it
  // was not kept for newcomers.
  EXPECT_EQ(order, (std::vector<std::string>{"build", Str("cid:", v1->viewID(), ":RPCSetName first"), "build",
                                             Str("cid:", v2->viewID(), ":RPCSync 1 3"),
                                             Str("cid:", v1->viewID(), ":RPCSetName live")}));

  // The controller's state reaches the others in order and ends at its newest value.
  auto* writer = one->GetComponent<Gadget>();
  Gadget* reader = b.FindView(v1->viewID())->GetComponent<Gadget>();
  // Ticks 1 to 60 are held for about 12 ms each while the network runs. The view is unreliable, so
  // some may never arrive, which is why the check below asks for more than ten and not sixty.
  for (int i = 1; i <= 60; ++i) {
    writer->tick = i;
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(12);
    PumpUntil([&] { return std::chrono::steady_clock::now() >= until; });
  }
  ASSERT_TRUE(PumpUntil([&] { return !reader->received.empty() && reader->received.back() == 60; }));
  // Sorted order allows gaps and repeats but fails if an older tick arrives after a newer one.
  EXPECT_TRUE(std::is_sorted(reader->received.begin(), reader->received.end()));
  EXPECT_GT(reader->received.size(), 10u);
  Gadget* third = c.FindView(v1->viewID())->GetComponent<Gadget>();
  ASSERT_TRUE(PumpUntil([&] { return !third->received.empty() && third->received.back() == 60; }));
  EXPECT_TRUE(writer->received.empty()) << "the controller never reads its own stream";
}

}  // namespace
