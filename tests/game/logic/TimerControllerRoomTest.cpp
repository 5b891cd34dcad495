/*
 * Runs step controllers in a two-player room and checks which copy acts and what the other learns.
 * The client ann spawns the parts, and In finds bob's copies of them. Changes made on one copy
 * reach the other when Frames pumps the messages, so some frames pass before the other side is
 * read. The tests cover who does the stepping, who holds the editing lock, and how many messages
 * the setup window causes.
 */
#include <gtest/gtest.h>

#include "engine/net/NetworkClient.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIFactory.h"
#include "game/construction/Bearing.h"
#include "game/content/LogicContent.h"
#include "game/content/MechanismsContent.h"
#include "game/functional/Flashlight.h"
#include "game/logic/Controller.h"
#include "game/logic/ControllerBearing.h"
#include "game/logic/ControllerSetupPopup.h"
#include "game/logic/TimerController.h"
#include "game/shell/InterfaceManager.h"
#include "tests/game/logic/LogicFixture.h"
#include "tests/net/RoomFixture.h"

using namespace engine;
using namespace game;

namespace {

class SequencerRoom : public net_testing::RoomFixture {
 protected:
  void SetUp() override {
    RoomFixture::SetUp();
    RegisterConstructionContent();
    RegisterMechanismsContent();
    RegisterLogicContent();
    logic_testing::RegisterTestParts();
    NetworkClient::instantiateTemplate = [](const std::string& path, const Vector3& p, const Quaternion& q) {
      return engine::Instantiate(path, p, q);
    };
    StartServer();
  }
  void TearDown() override {
    RoomFixture::TearDown();
    for (const std::string& p : LogicTemplatePaths()) TemplateRegistry::Unregister(p);
    logic_testing::UnregisterAll();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      Pump(1, frameDelta);
      Step();
    }
  }
  template <class T>
  T* Spawn(NetworkClient& c, const char* path, float x) {
    GameObject* go = c.Instantiate(path, Vector3(x, 0, 0), Quaternion::identity);
    return go ? go->GetComponent<T>() : nullptr;
  }
  // The copies of a part share one view id, so the client's own copy is found by it. The result is
  // null when that client has no such view, which is why tests run a few frames between a spawn
  // and this call.
  template <class T>
  static T* In(NetworkClient& c, const Component* original) {
    NetworkView* v = c.FindView(original->GetComponent<NetworkView>()->viewID());
    return v ? v->GetComponent<T>() : nullptr;
  }
};

TEST_F(SequencerRoom, OnlyTheOwnerStepsAndTheOtherCopyFollowsThePositionsAndTheProgramme) {
  NetworkClient& ann = CreateRoomWith({"ann", "bob"});
  NetworkClient& bob = *clients[1];
  auto* sequencer = Spawn<TimerController>(ann, "blocks/timercontroller", 0);
  auto* lamp = Spawn<Flashlight>(ann, "test/lamp", 2);
  ASSERT_TRUE(sequencer && lamp);
  Frames(3);
  auto* bobs = In<TimerController>(bob, sequencer);
  auto* bobsLamp = In<Flashlight>(bob, lamp);
  ASSERT_TRUE(bobs && bobsLamp);
  // The wires make the channel on each copy.
  sequencer->Add(lamp);
  bobs->Add(bobsLamp);
  // SetState rewrites the step that the channel came with and AddState appends one: on after 0.2
  // s, off 0.2 s later, then round again.
  sequencer->SetState(0, 0, {true, 200.f, {}});
  sequencer->AddState(0, {false, 200.f, {}});
  sequencer->loop = true;
  Frames(3);
  ASSERT_EQ(bobs->states[0].size(), 2u);
  EXPECT_TRUE(bobs->states[0][0].state);

  sequencer->SetOn(true);
  Frames(14);  // past the first step (0.2 s) and into the second
  EXPECT_TRUE(lamp->lit());
  EXPECT_FALSE(bobs->isOnFor[0]) << "the other copy never steps";
  EXPECT_FALSE(bobsLamp->lit());
  EXPECT_EQ(bobs->stateSteps[0], 0) << "it follows the position the owner applied";
  // Passes the second step, 0.4 s into the run, but stops short of 0.6 s, where the loop would
  // light the lamp again.
  Frames(10);
  EXPECT_FALSE(lamp->lit());
  EXPECT_EQ(bobs->stateSteps[0], 1);
}

TEST_F(SequencerRoom, TheEditingLockIsTheHoldersAndGoesWhenTheHolderLeaves) {
  NetworkClient& ann = CreateRoomWith({"ann", "bob"});
  NetworkClient& bob = *clients[1];
  auto* sequencer = Spawn<TimerController>(ann, "blocks/timercontroller", 0);
  Frames(3);
  auto* bobs = In<TimerController>(bob, sequencer);
  ASSERT_TRUE(bobs);
  sequencer->SetUser(true);
  Frames(3);
  EXPECT_EQ(sequencer->usingBy, ann.UserId());
  EXPECT_EQ(bobs->usingBy, ann.UserId());

  // An empty id asks to free the lock and a player's own id asks to take it. Both calls come from
  // bob while ann holds the lock, so neither changes it.
  bobs->networkView()->RPC("RPCSetUser", RpcTarget::All, std::string());
  bobs->networkView()->RPC("RPCSetUser", RpcTarget::All, bob.UserId());
  Frames(3);
  EXPECT_EQ(sequencer->usingBy, ann.UserId()) << "another player neither frees nor takes it";
  EXPECT_TRUE(Logged("RPCSetUser from bob refused"));

  // The copy held by bob outlives her leaving, and its lock clears without a call to SetUser.
  ann.LeaveRoom();
  Frames(4);
  EXPECT_TRUE(bobs->usingBy.empty());
}

TEST_F(SequencerRoom, OpeningTheBearingWindowWritesTheProgrammeOnceAndARemoteEditRebuildsItQuietly) {
  NetworkClient& ann = CreateRoomWith({"ann", "bob"});
  NetworkClient& bob = *clients[1];
  auto* hud = UIFactory::CreateCanvas("HUD")->gameObject()->AddComponent<InterfaceManager>();
  BuildMechanismPopups(*hud);
  auto* sequencer = Spawn<Controller>(ann, "blocks/controller", 0);
  Frames(3);
  auto* bobs = In<Controller>(bob, sequencer);
  ASSERT_TRUE(sequencer && bobs);
  // Two rows of three steps on each copy, as the wires and the edits would make them.
  for (Controller* c : {sequencer, bobs})
    for (int r = 0; r < 2; ++r) {
      // ConnectBearing gives the new bearing a row with one step, so the two pushes make three.
      c->ConnectBearing(GameObject::Create("Bearing")->AddComponent<Bearing>());
      c->states[size_t(r)].push_back({30.f, 500.f, c->bearings[size_t(r)]});
      c->states[size_t(r)].push_back({60.f, 500.f, c->bearings[size_t(r)]});
    }
  Frames(3);
  // Read once the wiring has settled, so that the difference counts just what opening the window
  // sends: 1 + 2 * 6 = 13.
  const int before = server->CacheSize("room");
  hud->controllerSetupPopup->Open(sequencer);
  Frames(4);
  ASSERT_EQ(hud->controllerSetupPopup->bearings.size(), 2u);
  EXPECT_EQ(server->CacheSize("room") - before, 13) << "one RPCSetSync and two writes of each of six steps";

  const int opened = server->CacheSize("room");
  // The edit is made on bob's copy, and its own message is the one entry counted below. The window
  // open on ann's copy rebuilds from it; if rebuilding set off the controls' handlers, the count
  // would be higher.
  bobs->SetState(0, 1, {45.f, 800.f, {}});
  Frames(6);
  EXPECT_FLOAT_EQ(sequencer->states[0][1].angle, 45.f);
  EXPECT_EQ(server->CacheSize("room") - opened, 1) << "the rebuilt window sent nothing back";
  EXPECT_EQ(hud->controllerSetupPopup->bearings[0]->bearingStates.size(), 3u);
}

}  // namespace
