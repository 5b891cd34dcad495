/*
 * Tests how engines stay in step between players in a room, with a server and several clients
 * running in one process. A part spawned by one client is looked up on another through its shared
 * view id; the tests change one copy, run frames so that messages travel, and check the other. A
 * probe added to the copies counts incoming calls, which shows repeated sends and echoes that the
 * final values would hide. SetUp must install the probe hook before a test spawns anything.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/net/NetworkClient.h"
#include "engine/physics/Physics.h"
#include "engine/scene/TemplateRegistry.h"
#include "game/content/ConstructionContent.h"
#include "game/content/PropulsionContent.h"
#include "game/persistence/PartSaveRegistry.h"
#include "game/propulsion/Engine.h"
#include "game/propulsion/HoverEngine.h"
#include "tests/net/RoomFixture.h"

using namespace engine;
using namespace game;

namespace {

// Counts the engine calls that reach the copy it sits on.
class EngineCallProbe : public Behaviour {
  TINKER_COMPONENT(EngineCallProbe)
 public:
  // Counts calls on this copy alone. A call sent to the others does not raise the sender's own
  // counters.
  int maxCalls = 0, syncCalls = 0, hoverCalls = 0;
  void OnMax(float) { ++maxCalls; }
  void OnSync(bool, float, float, bool) { ++syncCalls; }
  void OnHover(bool, int, float, bool) { ++hoverCalls; }
  // Runs at program start, before the tests. The handlers use the same call names as the engines,
  // and their parameter lists have to match the arguments sent. The && stops at the first
  // registration that returns false.
  static inline const bool registered =
      RemoteCalls::Register<EngineCallProbe, void(float)>("RPCSetMaxSpeed", &EngineCallProbe::OnMax) &&
      RemoteCalls::Register<EngineCallProbe, void(bool, float, float, bool)>("RPCSyncEngine",
                                                                             &EngineCallProbe::OnSync) &&
      RemoteCalls::Register<EngineCallProbe, void(bool, int, float, bool)>("RPCSyncHover", &EngineCallProbe::OnHover);
};

class EngineRoom : public net_testing::RoomFixture {
 protected:
  void SetUp() override {
    RoomFixture::SetUp();
    RegisterConstructionContent();
    RegisterPropulsionContent();
    // Replaces the client's way of making objects so that spawned copies carry a probe. A template
    // that cannot be made gives null, which is passed on untouched.
    NetworkClient::instantiateTemplate = [](const std::string& path, const Vector3& p, const Quaternion& q) {
      GameObject* go = engine::Instantiate(path, p, q);
      if (go) go->AddComponent<EngineCallProbe>();
      return go;
    };
    // Every player's copy lives in this one world: copies must not push each other apart.
    Physics::IgnoreLayerCollision(0, 0, true);
    StartServer();
  }
  // These registries outlive the test, so the templates and the three save kinds are removed by
  // hand once the room is down.
  void TearDown() override {
    RoomFixture::TearDown();
    for (const std::string& path : ConstructionTemplatePaths()) TemplateRegistry::Unregister(path);
    for (const std::string& path : PropulsionTemplatePaths()) TemplateRegistry::Unregister(path);
    for (auto kind : {ItemKind::Engine, ItemKind::JetEngine, ItemKind::hoverengine}) PartSaveRegistry::Unregister(kind);
  }
  // Each round first moves network messages and then steps the world. A message needs some rounds
  // to be sent, delivered and acted on, so the tests allow a few before checking.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      Pump(1, frameDelta);
      Step();
    }
  }
  // Creates the part through the given client, which makes that client its owner. The result is
  // null when the spawn fails.
  template <class T>
  T* Spawn(NetworkClient& c, const char* path) {
    GameObject* go = c.Instantiate(path, Vector3::zero, Quaternion::identity);
    return go ? go->GetComponent<T>() : nullptr;
  }
  // Finds the given client's copy of a part by the view id that the copies share. It is null until
  // the spawn message has arrived, so callers run frames first.
  template <class T>
  static T* In(NetworkClient& c, const Component* original) {
    NetworkView* v = c.FindView(original->GetComponent<NetworkView>()->viewID());
    return v ? v->GetComponent<T>() : nullptr;
  }
  static EngineCallProbe* Probe(const Component* c) { return c->GetComponent<EngineCallProbe>(); }
};

TEST_F(EngineRoom, TheOwnersSpeedAndDrivenStateReachTheOtherCopyWithinAFifthOfASecond) {
  NetworkClient& ann = CreateRoomWith({"ann", "bob"});
  NetworkClient& bob = *clients[1];
  auto* mine = Spawn<game::Engine>(ann, "blocks/engine");
  Frames(3);
  auto* theirs = In<game::Engine>(bob, mine);
  ASSERT_NE(theirs, nullptr);
  // The driving input switches with SetIsOn, which sends nothing, and ramps the speed.
  mine->SetIsOn(true);
  // The owner makes no explicit send here, so both speed and on state have to arrive by the
  // regular stream.
  mine->SetCurrentSpeed(6);
  Frames(10);
  EXPECT_EQ(theirs->currentSpeed(), 6.f);
  EXPECT_TRUE(theirs->isOn()) << "a copy that takes the engine over runs it as the driver left it";
  EXPECT_FALSE(mine->ownershipRequested) << "its own engine needs no asking";
}

TEST_F(EngineRoom, TheMaximumGoesOutTwiceWhenChangedOnceWhenNotAndNothingEchoes) {
  NetworkClient& ann = CreateRoomWith({"ann", "bob"});
  NetworkClient& bob = *clients[1];
  auto* mine = Spawn<game::Engine>(ann, "blocks/engine");
  Frames(3);
  auto* theirs = In<game::Engine>(bob, mine);
  ASSERT_NE(theirs, nullptr);
  struct Case {
    float value;
    int sent;
  };
  for (const Case& c : {Case{10, 2}, Case{10, 1}}) {
    // Counts the difference from here, because the probe keeps adding up over both cases.
    const int before = Probe(theirs)->maxCalls;
    mine->SetMaxSpeed(c.value);
    Frames(3);
    EXPECT_EQ(Probe(theirs)->maxCalls - before, c.sent) << c.value;
    EXPECT_EQ(theirs->maxSpeed(), 10.f);
    EXPECT_FALSE(theirs->getSync) << "cleared after the receive";
  }
  // Switching sends one full state call, and the receiving copy must apply it without sending its
  // own in return.
  mine->SetOn(true);
  Frames(3);
  EXPECT_EQ(Probe(theirs)->syncCalls, 1);
  EXPECT_TRUE(theirs->isOn());
  EXPECT_FALSE(theirs->getSync);
  // These are the owner's counters: an echo from the other copy would show up here.
  EXPECT_EQ(Probe(mine)->maxCalls + Probe(mine)->syncCalls, 0) << "nothing comes back";

  // A peer's speed that is not a number is dropped with a line.
  theirs->networkView()->RPC("RPCSetMaxSpeed", RpcTarget::Others, std::nanf(""));
  // One speed is usable and the other is not. The call is dropped as a whole, so the 3 must not
  // get through either.
  theirs->networkView()->RPC("RPCSyncEngine", RpcTarget::Others, false, 3.f, 1e30f, true);
  Frames(3);
  EXPECT_EQ(mine->maxSpeed(), 10.f);
  EXPECT_EQ(mine->currentSpeed(), 0.f);
  EXPECT_TRUE(Logged("RPCSetMaxSpeed with a speed out of range"));
  EXPECT_TRUE(Logged("RPCSyncEngine with a speed out of range"));
}

TEST_F(EngineRoom, ACopyAsksForTheEngineOnceWhenItsPlayerDrivesItNeverAtStartUp) {
  NetworkClient& ann = CreateRoomWith({"ann", "bob"});
  NetworkClient& bob = *clients[1];
  auto* mine = Spawn<game::Engine>(ann, "blocks/engine");
  // Start-up writes a speed on the other client's copy as well, and that write must not count as a
  // player driving the engine.
  mine->forceActive = true;  // a forced part sets its speed at start-up
  Frames(5);
  auto* theirs = In<game::Engine>(bob, mine);
  ASSERT_NE(theirs, nullptr);
  EXPECT_FALSE(theirs->ownershipRequested);
  EXPECT_EQ(theirs->networkView()->ownerActorNr(), ann.ActorNumber()) << "nobody took it at start-up";

  theirs->SetCurrentSpeed(3);
  // No frames have run since the write, so the request is noted at once, before any answer can
  // arrive.
  EXPECT_TRUE(theirs->ownershipRequested);
  theirs->SetCurrentSpeed(4);
  EXPECT_TRUE(theirs->ownershipRequested) << "still waiting: no second request";
  Frames(3);
  EXPECT_EQ(theirs->networkView()->ownerActorNr(), bob.ActorNumber());
  EXPECT_FALSE(theirs->ownershipRequested) << "control arrived";
  // The 4 was written while the request was pending. It has to survive the handover and reach the
  // former owner, who now receives the stream.
  Frames(10);
  EXPECT_EQ(mine->currentSpeed(), 4.f) << "the new owner streams its speed";
}

TEST_F(EngineRoom, ALateJoinerGetsTheLastMaximumOnce) {
  NetworkClient& ann = CreateRoomWith({"ann", "bob"});
  auto* mine = Spawn<game::Engine>(ann, "blocks/engine");
  Frames(3);
  // Two changes before anyone joins. At two calls per change, a full replay would bring the
  // newcomer four calls; it must get a single one, with 12.
  mine->SetMaxSpeed(5);
  mine->SetMaxSpeed(12);
  Frames(3);
  NetworkClient& cid = AddClient("cid");
  cid.JoinRoom("room");
  Frames(5);
  auto* late = In<game::Engine>(cid, mine);
  ASSERT_NE(late, nullptr);
  EXPECT_EQ(Probe(late)->maxCalls, 1);
  EXPECT_EQ(late->maxSpeed(), 12.f);
  EXPECT_FALSE(late->ownershipRequested);
}

TEST_F(EngineRoom, AHoverStateCallLeavesTheWiringAloneAndSendsNothingBack) {
  NetworkClient& ann = CreateRoomWith({"ann", "bob"});
  NetworkClient& bob = *clients[1];
  auto* mine = Spawn<HoverEngine>(ann, "blocks/hoverengine");
  Frames(3);
  auto* theirs = In<HoverEngine>(bob, mine);
  ASSERT_NE(theirs, nullptr);
  mine->SetInputConnected(true);
  mine->height = 6;
  mine->SetMaxSpeed(3);
  mine->SetOn(true);
  Frames(3);
  // The connected input stays local to the owner's copy, though height, maximum and on state all
  // arrive.
  EXPECT_FALSE(theirs->isInputConnected());
  EXPECT_EQ(theirs->height, 6);
  EXPECT_EQ(theirs->maxSpeed(), 3.f);
  EXPECT_TRUE(theirs->isOn());
  EXPECT_EQ(Probe(mine)->hoverCalls + Probe(mine)->maxCalls, 0);

  mine->SetCurrentHeight(9);  // the popup's height: local until the next state call
  Frames(3);
  EXPECT_EQ(theirs->height, 6);
  // The cast fixes the argument's type to match the int that the call expects. 99 lies above the
  // height slider's top of 15.
  theirs->networkView()->RPC("RPCSyncHover", RpcTarget::Others, true, int32_t(99), 3.f, true);
  Frames(3);
  // Still the 9 set locally just before, so the rejected call changed nothing.
  EXPECT_EQ(mine->height, 9) << "a height off the slider is dropped";
}

}  // namespace
