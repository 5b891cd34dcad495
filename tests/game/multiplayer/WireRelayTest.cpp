/*
 * Tests MultiplayerConnector, which passes wire connects and disconnects to every client in the
 * room and holds them back until the scene can apply them. The WireRelayLinks hooks are replaced
 * so that the tests supply the wire ends, the two readiness flags and a log of applied calls with
 * their frame numbers. Each client registers its own relay under one view id, so a call on ann's
 * relay also reaches bob's. The hooks serve all clients at once, so the flags hold back or release
 * every relay together.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "game/multiplayer/MultiplayerConnector.h"
#include "tests/game/multiplayer/MultiplayerFixture.h"

using namespace engine;
using game::MultiplayerConnector;
using game::WireRelayLinks;

namespace {

// A wire end as the wiring will have it: partners, and a clean-up that drops the dead ones.
class TestWireEnd : public Behaviour {
  TINKER_COMPONENT(TestWireEnd)
 public:
  // Held as Refs so that a destroyed partner reads as false, which is how the clean-up hook finds
  // the entries to erase.
  std::vector<Ref<TestWireEnd>> partners;
  int cleaned = 0;
};

class WireRelay : public multiplayer_testing::MultiplayerRoom {
 protected:
  static constexpr int kRelayViewId = 7;

  void SetUp() override {
    MultiplayerRoom::SetUp();
    TemplateRegistry::Register("test/wireend", [](GameObject& root) {
      root.AddComponent<NetworkView>();
      root.AddComponent<TestWireEnd>();
    });
    // The hooks pass ends around as plain Components. The static casts in the other hooks are
    // valid because this one hands out nothing but TestWireEnd.
    WireRelayLinks::findWireEnd = [](GameObject* go) -> Component* { return go->GetComponent<TestWireEnd>(); };
    WireRelayLinks::cleanConnections = [](Component* c) {
      auto* end = static_cast<TestWireEnd*>(c);
      ++end->cleaned;
      std::erase_if(end->partners, [](const Ref<TestWireEnd>& p) { return !p; });
    };
    WireRelayLinks::injectorExists = [this] { return injector; };
    WireRelayLinks::itemsConnectorReady = [this] { return table; };
    // Links both ends to each other, so a test may check the wire from either side.
    WireRelayLinks::connect = [this](Component* a, Component* b) {
      auto* x = static_cast<TestWireEnd*>(a);
      auto* y = static_cast<TestWireEnd*>(b);
      x->partners.push_back(y);
      y->partners.push_back(x);
      applied.push_back({"connect " + a->gameObject()->name() + "-" + b->gameObject()->name(), frame});
    };
    // Records the call and leaves the partner lists alone, so a disconnected pair still counts
    // among the partners afterwards.
    WireRelayLinks::disconnect = [this](Component* a, Component* b) {
      applied.push_back({"disconnect " + a->gameObject()->name() + "-" + b->gameObject()->name(), frame});
    };
  }
  // Hides the base version to advance one frame at a time. The count goes up before the frame
  // runs, so whatever is applied during that frame is stamped with its number.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      ++frame;
      MultiplayerRoom::Frames(1);
    }
  }
  // Each client's own relay on the scene's view id.
  MultiplayerConnector* RelayFor(NetworkClient& c) {
    GameObject* go = GameObject::Create("MultiplayerConnector " + c.NickName());
    auto* view = go->AddComponent<NetworkView>();
    view->synchronization = ViewSynchronization::Off;
    // Every client registers a different object under the same id, which is what lets a call sent
    // from one relay arrive at the others.
    EXPECT_TRUE(c.RegisterSceneView(view, kRelayViewId));
    return go->AddComponent<MultiplayerConnector>();
  }
  int End(NetworkClient& owner, const char* name) {
    GameObject* go = owner.Instantiate("test/wireend", Vector3::zero, Quaternion::identity);
    // Renames the owner's object alone, so that its entries in the log can be recognised. Other
    // clients' copies are found through the returned id.
    go->SetName(name);
    return go->GetComponent<NetworkView>()->viewID();
  }
  static TestWireEnd* EndIn(NetworkClient& c, int id) { return In<TestWireEnd>(c, id); }

  bool injector = false;
  bool table = false;
  int frame = 0;
  std::vector<std::pair<std::string, int>> applied;
};

TEST_F(WireRelay, PairsThatArriveBeforeTheWireTableWaitAndApplyInOrderInTheFirstFrameAfter) {
  NetworkClient& ann = CreateRoomWith({"ann", "bob"});
  NetworkClient& bob = *clients[1];
  MultiplayerConnector* annRelay = RelayFor(ann);
  RelayFor(bob);
  Frames(1);
  const int button = End(ann, "button"), lamp = End(ann, "lamp"), motor = End(ann, "motor");
  Frames(2);
  annRelay->Connect(EndIn(ann, button), EndIn(ann, lamp));
  annRelay->Connect(EndIn(ann, button), EndIn(ann, motor));
  annRelay->Disconnect(EndIn(ann, button), EndIn(ann, motor));
  Frames(5);
  EXPECT_TRUE(applied.empty()) << "no bootstrap yet";
  injector = true;
  Frames(3);
  EXPECT_TRUE(applied.empty()) << "no wire table yet";
  table = true;
  // The very next frame must apply the whole queue. A second frame is run as well, so that an
  // entry applied too late would show up with a higher number.
  const int ready = frame + 1;
  Frames(2);
  // Both clients apply what they queued: ann's relay and bob's.
  ASSERT_EQ(applied.size(), 6u);
  for (auto& [what, when] : applied) EXPECT_EQ(when, ready) << what;
  EXPECT_EQ(applied[0].first, "connect button-lamp");
  EXPECT_EQ(applied[1].first, "connect button-motor");
  // Two and not one, because the disconnect hook only logs: the motor stays in the list next to
  // the lamp.
  EXPECT_EQ(EndIn(bob, button)->partners.size(), 2u);
}

TEST_F(WireRelay, AVanishedEndCleansTheOtherAndAnUnknownIdQueuesNothing) {
  NetworkClient& ann = CreateRoomWith({"ann", "bob"});
  NetworkClient& bob = *clients[1];
  MultiplayerConnector* annRelay = RelayFor(ann);
  MultiplayerConnector* bobRelay = RelayFor(bob);
  const int button = End(ann, "button"), lamp = End(ann, "lamp");
  Frames(3);
  annRelay->Connect(EndIn(ann, button), EndIn(ann, lamp));
  Frames(3);
  ASSERT_EQ(bobRelay->order.size(), 1u);
  // Destroyed while the pair is still queued, and a frame passes before the flags go up, so the
  // relay meets a dead first end when it comes to apply the wire.
  Object::Destroy(EndIn(bob, button)->gameObject());  // bob's copy of the first end goes first
  Frames(1);
  injector = table = true;
  Frames(2);
  EXPECT_EQ(EndIn(bob, lamp)->cleaned, 1);
  EXPECT_TRUE(bobRelay->order.empty());

  // Sent through the view because Connect takes components and could not express an id that no
  // object has. The three calls try an unknown second end, a list that is too short, and an
  // unknown first end.
  ann.FindView(kRelayViewId)->RPC("RPCConnect", RpcTarget::All, std::vector<int32_t>{lamp, 98765});
  ann.FindView(kRelayViewId)->RPC("RPCConnect", RpcTarget::All, std::vector<int32_t>{lamp});
  ann.FindView(kRelayViewId)->RPC("RPCDisconnect", RpcTarget::All, std::vector<int32_t>{98765, lamp});
  Frames(1);
  EXPECT_TRUE(bobRelay->order.empty());
  EXPECT_TRUE(bobRelay->orderd.empty());
  EXPECT_TRUE(Logged("lamp + "));
  EXPECT_TRUE(Logged(" lamp"));
  EXPECT_TRUE(Logged("RPCConnect with 1 ids dropped"));
}

TEST_F(WireRelay, LinesWithAMissingEndAreRemovedWithTheirObject) {
  NetworkClient& ann = CreateRoomWith({"ann"});
  MultiplayerConnector* relay = RelayFor(ann);
  Frames(1);
  const int a = End(ann, "a"), b = End(ann, "b"), c = End(ann, "c");
  auto line = [](const char* name) { return GameObject::Create(name)->AddComponent<TestWireEnd>(); };
  TestWireEnd* kept = line("kept");
  TestWireEnd* broken = line("broken");
  TestWireEnd* gone = line("gone");
  // The three lines cover the three fates: kept has both ends alive, broken loses its end c, and
  // gone is itself destroyed.
  relay->AddLine(kept, EndIn(ann, a), EndIn(ann, b));
  relay->AddLine(broken, EndIn(ann, b), EndIn(ann, c));
  relay->AddLine(gone, EndIn(ann, a), EndIn(ann, c));
  Ref<GameObject> brokenObject(broken->gameObject());
  Object::Destroy(gone->gameObject());
  Object::Destroy(EndIn(ann, c)->gameObject());
  Frames(1);
  relay->UpdateLines();
  ASSERT_EQ(relay->lines.size(), 1u);
  EXPECT_EQ(relay->lines[0].line.get(), kept);
  // The destruction requested by UpdateLines takes effect during this frame, so the Ref is checked
  // after it.
  Frames(1);
  EXPECT_FALSE(brokenObject) << "a line that lost an end is destroyed";
}

TEST_F(WireRelay, ALateJoinerGetsTheRoomsButtonLampWireFromTheReplayedCalls) {
  NetworkClient& ann = CreateRoomWith({"ann", "bob"});
  MultiplayerConnector* annRelay = RelayFor(ann);
  RelayFor(*clients[1]);
  injector = table = true;
  const int button = End(ann, "button"), lamp = End(ann, "lamp");
  Frames(3);
  annRelay->Connect(EndIn(ann, button), EndIn(ann, lamp));
  Frames(3);
  applied.clear();

  // Cid's scene is still being set up while the room's calls arrive.
  injector = table = false;
  NetworkClient& cid = AddClient("cid");
  // The relay is registered before cid joins, so the replayed calls find a view with the right id
  // waiting for them.
  MultiplayerConnector* cidRelay = RelayFor(cid);
  cid.JoinRoom("room");
  Frames(5);
  EXPECT_EQ(cidRelay->order.size(), 1u) << "the wire waits";
  ASSERT_TRUE(cid.InRoom());
  ASSERT_NE(EndIn(cid, button), nullptr);
  EXPECT_TRUE(EndIn(cid, button)->partners.empty());
  injector = table = true;
  Frames(2);
  ASSERT_EQ(EndIn(cid, button)->partners.size(), 1u);
  // All clients live in one process, so the pointer is compared to make sure that cid's button is
  // wired to cid's own lamp and not to another client's copy.
  EXPECT_EQ(EndIn(cid, button)->partners[0].get(), EndIn(cid, lamp));
}

}  // namespace
