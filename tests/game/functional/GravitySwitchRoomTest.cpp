/*
 * Runs two players, ann and bob, in one process and checks that a gravity switch holds and
 * releases a machine alike on both copies. Machines and parts are made through ann's client. A
 * view id then names the same object on either side, and In fetches one client's copy of it.
 * Frames moves messages and world forward together, so what one player does can be expected on the
 * other only after it has run. The first two tests differ in who is master once bob lets the
 * machine go, and the last checks that a split wakes a switch locally and nowhere else.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/net/NetworkClient.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/content/DestructiveContent.h"
#include "game/functional/GravitySwitch.h"
#include "game/persistence/LevelSaveService.h"
#include "tests/game/logic/LogicFixture.h"
#include "tests/net/RoomFixture.h"

using namespace engine;
using namespace game;

namespace {

class GravitySwitchRoom : public net_testing::RoomFixture {
 protected:
  void SetUp() override {
    RoomFixture::SetUp();
    // The service is a singleton, so state from an earlier test would otherwise carry over into
    // this one.
    LevelSaveService::ResetForTesting();
    RegisterConstructionContent();
    RegisterMechanismsContent();
    RegisterDestructiveContent();
    // Builds networked objects from the same templates that were registered just above, at the
    // position and rotation asked for.
    NetworkClient::instantiateTemplate = [](const std::string& path, const Vector3& p, const Quaternion& q) {
      return engine::Instantiate(path, p, q);
    };
    // Every player's copy lives in this one world: copies must not push each other apart.
    Physics::IgnoreLayerCollision(0, 0, true);
    // Started last, so that templates, hook and collision rule are in place before any client
    // joins and spawns a part.
    StartServer();
  }
  // The room goes first and the templates after it, so no client is left that could still ask for
  // a path already unregistered.
  void TearDown() override {
    RoomFixture::TearDown();
    logic_testing::UnregisterAll();
    for (const std::string& p : DestructiveTemplatePaths()) TemplateRegistry::Unregister(p);
  }
  // Each round passes messages and then steps the world once. Frames(10) is ten such rounds, which
  // leaves time for replies to replies.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      Pump(1, frameDelta);
      Step();
    }
  }
  // Null means unknown to this client, already marked for destruction, or without a T. A destroyed
  // object can linger until the frame ends, and counting it as gone lets a test use null as proof
  // of a delete.
  template <class T>
  static T* In(NetworkClient& c, int viewId) {
    NetworkView* v = c.FindView(viewId);
    return v && !v->gameObject()->IsPendingDestroy() ? v->GetComponent<T>() : nullptr;
  }
  static int Id(const Component* c) { return c->GetComponent<NetworkView>()->viewID(); }
  // Creates the part through the given client and joins it to the root. A failure is recorded by
  // EXPECT, since ASSERT cannot be used in a method that returns a value, so callers still have to
  // check for null.
  MultiBlock* PartOn(NetworkClient& c, Root* root, const char* path, const Vector3& at) {
    GameObject* go = c.Instantiate(path, at, Quaternion::identity);
    MultiBlock* m = go ? go->GetComponent<MultiBlock>() : nullptr;
    EXPECT_TRUE(m && m->SetRoot(root, true)) << path;
    return m;
  }
};

TEST_F(GravitySwitchRoom, TheOtherPlayerKnowsTheHolderAndDeletingItThereLetsTheMachineFallForBoth) {
  NetworkClient& ann = CreateRoomWith({"ann", "bob"});
  NetworkClient& bob = *clients[1];
  Root* machine = Root::Create(Vector3(0, 5, 0), Quaternion::identity, &ann);
  PartOn(ann, machine, "blocks/block", Vector3(0, 5, 0));
  MultiBlock* holder = PartOn(ann, machine, "blocks/gravityswitch", Vector3(0, 6, 0));
  ASSERT_TRUE(holder);
  // Two different steps: PartOn has joined the part to the machine, and this call makes the switch
  // take hold of it.
  holder->GetComponent<GravitySwitch>()->SetRoot();
  // Noted while both objects exist. The holder's id is still needed after the holder has been
  // deleted.
  const int machineId = Id(machine), holderId = Id(holder);
  Frames(10);

  Root* bobMachine = In<Root>(bob, machineId);
  MultiBlock* bobHolder = In<MultiBlock>(bob, holderId);
  ASSERT_TRUE(bobMachine && bobHolder);
  EXPECT_TRUE(std::any_of(bobMachine->gravitySwitches.begin(), bobMachine->gravitySwitches.end(),
                          [&](auto& r) { return r.get() == bobHolder; }));
  EXPECT_TRUE(bobMachine->isKinematic());
  EXPECT_TRUE(bobHolder->GetComponent<GravitySwitch>()->isOn());
  // Both copies are held still at this height, which makes it the baseline for the falls measured
  // below.
  const float y = machine->transform()->position().y;
  EXPECT_NEAR(bobMachine->transform()->position().y, y, 1e-3f);

  // Bob deletes the switch on his copy: he takes the machine and lets it go.
  bobHolder->Destroy();
  Frames(40);
  // The machine must outlive its switch on both sides, which also makes the earlier pointers to it
  // good to use below.
  ASSERT_TRUE(In<Root>(ann, machineId) && In<Root>(bob, machineId));
  EXPECT_EQ(In<MultiBlock>(ann, holderId), nullptr);
  EXPECT_FALSE(machine->isKinematic());
  // Bob is now master, so his copy's body is the one that has to be free to fall.
  EXPECT_TRUE(bobMachine->isMaster());
  EXPECT_FALSE(bobMachine->rigidbody()->isKinematic());
  EXPECT_LT(bobMachine->transform()->position().y, y - 0.3f);
  EXPECT_LT(machine->transform()->position().y, y - 0.3f) << "ann sees it fall through bob's stream";
}

// The counterpart of the test above: with ann at the controls, bob's toggle has to reach her copy
// as a request, and mastership stays where it is.
TEST_F(GravitySwitchRoom, AMachineAnotherPlayerDrivesIsLetGoOnTheDriversCopy) {
  NetworkClient& ann = CreateRoomWith({"ann", "bob"});
  NetworkClient& bob = *clients[1];
  Root* machine = Root::Create(Vector3(0, 5, 0), Quaternion::identity, &ann);
  PartOn(ann, machine, "blocks/block", Vector3(0, 5, 0));
  MultiBlock* holder = PartOn(ann, machine, "blocks/gravityswitch", Vector3(0, 6, 0));
  ASSERT_TRUE(holder);
  holder->GetComponent<GravitySwitch>()->SetRoot();
  machine->SetControlledBy(ann.UserId());  // ann sits at its controls: nobody takes it from her
  const int machineId = Id(machine), holderId = Id(holder);
  Frames(10);
  Root* bobMachine = In<Root>(bob, machineId);
  ASSERT_TRUE(bobMachine && In<GravitySwitch>(bob, holderId));
  const float y = machine->transform()->position().y;

  // The switch is holding the machine, so this toggle means let go.
  In<GravitySwitch>(bob, holderId)->Toggle();
  Frames(40);
  EXPECT_FALSE(bobMachine->isMaster()) << "bob did not take it";
  EXPECT_EQ(bobMachine->controlledByUser, ann.UserId()) << "and ann still drives it on his copy";
  EXPECT_TRUE(machine->isMaster());
  EXPECT_FALSE(machine->rigidbody()->isKinematic()) << "ann's copy let go on bob's word";
  EXPECT_LT(machine->transform()->position().y, y - 0.3f);
}

TEST_F(GravitySwitchRoom, ASplitTakenByAWaitingSwitchHereWakesNothingOnTheOtherPlayer) {
  NetworkClient& ann = CreateRoomWith({"ann", "bob"});
  NetworkClient& bob = *clients[1];
  Root* machine = Root::Create(Vector3(0, 5, 0), Quaternion::identity, &ann);
  PartOn(ann, machine, "blocks/block", Vector3(0, 5, 0));
  Frames(5);
  // Bob must have a copy of the machine, or a call sent to his side would have nothing to arrive
  // at and the test would prove nothing.
  ASSERT_NE(In<Root>(bob, Id(machine)), nullptr);
  // Ann's switch waits for the split; another switch waits as well, which a call from ann's split
  // would wake on bob's side.
  auto* annsSwitch = GameObject::Create("AnnsSwitch")->AddComponent<GravitySwitch>();
  auto* waiting = GameObject::Create("WaitingSwitch")->AddComponent<GravitySwitch>();
  annsSwitch->waitForSeparate = true;
  waiting->waitForSeparate = true;
  // With two flags set, the wakes can be counted: one local wake leaves one flag standing, while a
  // second through bob's client would clear both.
  machine->UpdateTarget(machine);
  Frames(5);
  EXPECT_FALSE(annsSwitch->waitForSeparate) << "the split woke the switch that waited here";
  EXPECT_TRUE(waiting->waitForSeparate) << "and asked no other player to wake theirs";
}

}  // namespace
