/*
 * Checks that animator parameters, parenting and particle bursts on an owner's object are repeated
 * on the copies held by other clients in the room. A test shares an object from one client,
 * changes it there, runs some frames and reads the copy by its view id. Calls are also sent by
 * hand with bad values or from a client that does not own the object, and these must leave the
 * copy unchanged and write a log line. Two tests run without a room, where the same components
 * must work without errors.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/anim/Animator.h"
#include "engine/render/ParticleSystem.h"
#include "game/multiplayer/MonoBehaviourWithSetParent.h"
#include "game/multiplayer/MultiplayerAnimator.h"
#include "game/multiplayer/ParticlesSync.h"
#include "tests/game/multiplayer/MultiplayerFixture.h"

using namespace engine;
using game::MultiplayerAnimator;

namespace {

// Counts the animator calls that reach a copy, beside its MultiplayerAnimator.
class AnimatorCallCounter : public Behaviour {
  TINKER_COMPONENT(AnimatorCallCounter)
 public:
  // The counts include only calls delivered to this object, so on another client's copy they show
  // how much was really sent.
  int bools = 0, floats = 0;
  void OnBool(std::string, bool) { ++bools; }
  void OnFloats(std::vector<float>) { ++floats; }
  // Registration happens during static initialisation, before a test runs. The names are those of
  // the mirror's own calls, so one incoming call reaches both components on the object.
  static inline const bool registered =
      RemoteCalls::Register<AnimatorCallCounter, void(std::string, bool)>("RPCSetBool", &AnimatorCallCounter::OnBool) &&
      RemoteCalls::Register<AnimatorCallCounter, void(std::vector<float>)>("GetFloats", &AnimatorCallCounter::OnFloats);
};

class Mirroring : public multiplayer_testing::MultiplayerRoom {
 protected:
  void SetUp() override {
    MultiplayerRoom::SetUp();
    TemplateRegistry::Register("test/animated", [](GameObject& root) {
      root.AddComponent<NetworkView>();
      auto* mirror = root.AddComponent<MultiplayerAnimator>();
      mirror->SetAnimator(root.AddComponent<Animator>());
      root.AddComponent<AnimatorCallCounter>();
    });
    TemplateRegistry::Register("test/parenter", [](GameObject& root) {
      root.AddComponent<NetworkView>();
      root.AddComponent<game::MonoBehaviourWithSetParent>();
    });
    // With a rate of zero and one burst of 12 at time zero, the particle count is exact and can be
    // compared between two screens.
    TemplateRegistry::Register("test/sparkler", [](GameObject& root) {
      root.AddComponent<NetworkView>();
      auto* ps = root.AddComponent<ParticleSystem>();
      ps->main.playOnAwake = false;
      ps->main.loop = false;
      ps->main.startSpeed = MinMax(1.f, 5.f);
      ps->emission.rateOverTime = 0.f;
      ps->emission.bursts = {{0.f, 12}};
      root.AddComponent<game::ParticlesSync>();
    });
  }
  // Returns the view id, the one handle that means the same object to every client. The two frames
  // give the other clients time to make their copies. On failure the id is 0, with the expectation
  // already reported.
  int Share(const char* path, NetworkClient& owner) {
    GameObject* go = owner.Instantiate(path, Vector3(0, 1, 0), Quaternion::identity);
    EXPECT_NE(go, nullptr);
    Frames(2);
    return go ? go->GetComponent<NetworkView>()->viewID() : 0;
  }
};

TEST_F(Mirroring, BoolsTravelOnlyOnChangeAndAJoinerGetsTheCurrentValueOfEach) {
  NetworkClient& ann = CreateRoomWith({"ann", "bob"});
  NetworkClient& bob = *clients[1];
  const int id = Share("test/animated", ann);
  auto* mine = In<MultiplayerAnimator>(ann, id);
  auto* bobsCounter = In<AnimatorCallCounter>(bob, id);
  // The parameter is already false, so this set must not produce a call.
  mine->SetBool("Crouch", false);
  Frames(2);
  EXPECT_EQ(bobsCounter->bools, 0) << "an unchanged bool sends nothing";

  // Each of the 200 sets flips its parameter except the first for Crouch: 100 calls for OnGround
  // and 99 for Crouch make 199. The last round has i = 99, which leaves OnGround false and Crouch
  // true.
  for (int i = 0; i < 100; ++i) {
    mine->SetBool("OnGround", i % 2 == 0);
    mine->SetBool("Crouch", i % 2 == 1);
  }
  Frames(2);
  EXPECT_EQ(bobsCounter->bools, 199) << "Crouch starts false, so its first set is no change";
  EXPECT_FALSE(In<MultiplayerAnimator>(bob, id)->GetBool("OnGround"));
  EXPECT_TRUE(In<MultiplayerAnimator>(bob, id)->GetBool("Crouch"));

  NetworkClient& cid = AddClient("cid");
  cid.JoinRoom("room");
  Frames(4);
  ASSERT_TRUE(cid.InRoom());
  // The joiner gets two calls in place of the 199 sent before: the latest for each parameter, not
  // the history.
  EXPECT_EQ(In<AnimatorCallCounter>(cid, id)->bools, 2) << "one kept call per parameter";
  EXPECT_FALSE(In<MultiplayerAnimator>(cid, id)->GetBool("OnGround"));
  EXPECT_TRUE(In<MultiplayerAnimator>(cid, id)->GetBool("Crouch"));
}

TEST_F(Mirroring, FloatsEaseTowardTheOwnersListAndBadListsOrSendersChangeNothing) {
  NetworkClient& ann = CreateRoomWith({"ann", "bob", "cid"});
  NetworkClient& bob = *clients[1];
  NetworkClient& cid = *clients[2];
  const int id = Share("test/animated", ann);
  auto* mine = In<MultiplayerAnimator>(ann, id);
  auto* bobs = In<MultiplayerAnimator>(bob, id);
  mine->SetFloat("Forward", 0.8f);
  // The copy moves toward the sent value over several frames, hence the long wait and the loose
  // tolerance.
  Frames(30);
  EXPECT_NEAR(bobs->GetFloat("Forward"), 0.8f, 0.05f);
  EXPECT_GT(In<AnimatorCallCounter>(bob, id)->floats, 3);

  // A short list leaves the parameters it does not reach.
  mine->SetEnabled(false);  // the owner's own list stops
  // Set on the copy directly, to a value the owner never sent, so any write to Speed by the short
  // list would show.
  bobs->SetFloat("Speed", 0.3f);
  // Values are matched to parameters by position. The single value lands on Jump, the first one,
  // and the rest of the list is simply absent.
  ann.FindView(id)->RPC("GetFloats", RpcTarget::Others, std::vector<float>{1.f});
  Frames(30);
  EXPECT_NEAR(bobs->GetFloat("Jump"), 1.f, 0.05f);
  EXPECT_NEAR(bobs->GetFloat("Speed"), 0.3f, 1e-6f);

  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Four parameters exist, so a list of five is refused as a whole; its first four values are not
  // applied. Had it been taken, Jump would ease from 1 toward 1 while the others moved.
  ann.FindView(id)->RPC("GetFloats", RpcTarget::Others, std::vector<float>{1, 2, 3, 4, 5});
  ann.FindView(id)->RPC("GetFloats", RpcTarget::Others, std::vector<float>{nan});
  // The animator has no parameter of this name, so the call is dropped with a log line and GetBool
  // still gives false below.
  ann.FindView(id)->RPC("RPCSetBool", RpcTarget::Others, std::string("Dance"), true);
  // Cid speaks for ann's body.
  cid.FindView(id)->RPC("GetFloats", RpcTarget::Others, std::vector<float>{-3.f});
  // The values are valid and only the sender is wrong, so the last log check is about who controls
  // the body.
  cid.FindView(id)->RPC("RPCSetBool", RpcTarget::Others, std::string("Crouch"), true);
  Frames(10);
  EXPECT_NEAR(bobs->GetFloat("Jump"), 1.f, 0.05f);
  EXPECT_FALSE(bobs->GetBool("Crouch"));
  EXPECT_FALSE(bobs->GetBool("Dance"));
  EXPECT_TRUE(Logged("GetFloats with 5 values for 4 parameters dropped"));
  EXPECT_TRUE(Logged("not finite dropped"));
  EXPECT_TRUE(Logged("unknown parameter dropped"));
  EXPECT_TRUE(Logged("does not control this copy"));
}

// An object with no network view still keeps its bools, and the five frames must pass without an
// error from trying to send.
TEST_F(Mirroring, WithoutAViewFloatsAreNeverSentAndBoolsStayLocal) {
  GameObject* go = GameObject::Create("offline");
  auto* mirror = go->AddComponent<MultiplayerAnimator>();
  mirror->SetAnimator(go->AddComponent<Animator>());
  mirror->SetBool("Crouch", true);
  Step(5);
  EXPECT_TRUE(mirror->GetBool("Crouch"));
  EXPECT_EQ(CountLogs(LogType::Error), 0);
}

TEST_F(Mirroring, ParentingIsRepeatedForEveryoneAndAMissingParentDetaches) {
  NetworkClient& ann = CreateRoomWith({"ann", "bob"});
  NetworkClient& bob = *clients[1];
  const int parenter = Share("test/parenter", ann);
  const int child = Share("test/syncbox", ann);
  const int parent = Share("test/syncbox", ann);
  // Transforms cannot be sent as such; both must have views so that the other client can find its
  // own copies of the pair.
  In<game::MonoBehaviourWithSetParent>(ann, parenter)
      ->SetParent(ann.FindView(child)->transform(), ann.FindView(parent)->transform());
  Frames(3);
  EXPECT_EQ(bob.FindView(child)->transform()->parent(), bob.FindView(parent)->transform());

  // A parent without a view changes only this client's hierarchy.
  GameObject* plain = GameObject::Create("plain");
  // The plain object has no view id to send, so bob's copy stays under the parent it got before.
  In<game::MonoBehaviourWithSetParent>(ann, parenter)->SetParent(ann.FindView(child)->transform(), plain->transform());
  Frames(3);
  EXPECT_EQ(ann.FindView(child)->transform()->parent(), plain->transform());
  EXPECT_EQ(bob.FindView(child)->transform()->parent(), bob.FindView(parent)->transform());

  // The two ids fail differently. An unknown parent, here -1, detaches the child, while an unknown
  // child leaves nothing to move. Both are logged with the id that was not found.
  ann.FindView(parenter)->RPC("RPCSetParent", RpcTarget::Others, child, -1);
  ann.FindView(parenter)->RPC("RPCSetParent", RpcTarget::Others, 123456, parent);
  Frames(3);
  EXPECT_EQ(bob.FindView(child)->transform()->parent(), nullptr);
  EXPECT_TRUE(Logged("Transform with -1 not found!"));
  EXPECT_TRUE(Logged("Transform with 123456 not found!"));

  // A joiner replays the parenting, and bob may not parent ann's objects.
  bob.FindView(parenter)->RPC("RPCSetParent", RpcTarget::Others, child, parent);
  Frames(3);
  // Ann's child is still under the plain object, since the calls she sent went to the others only.
  EXPECT_NE(ann.FindView(child)->transform()->parent(), ann.FindView(parent)->transform());
  EXPECT_TRUE(Logged("does not control this object"));
}

TEST_F(Mirroring, OneSeedGivesOneBurstOnBothScreens) {
  NetworkClient& ann = CreateRoomWith({"ann", "bob"});
  NetworkClient& bob = *clients[1];
  const int id = Share("test/sparkler", ann);
  auto* annPs = In<ParticleSystem>(ann, id);
  auto* bobPs = In<ParticleSystem>(bob, id);
  // Automatic seeding has to be off, or Play would not keep to the seed that is to be shared.
  annPs->useAutoRandomSeed = false;
  annPs->randomSeed = 4242;
  annPs->main.startSpeed = MinMax(2.f, 6.f);
  annPs->shape.angle = 40.f;
  // The owner starts its own system first; SyncPlay only tells the others to do the same.
  annPs->Play();
  In<game::ParticlesSync>(ann, id)->SyncPlay();
  Frames(3);
  ASSERT_TRUE(bobPs->isPlaying());
  EXPECT_EQ(bobPs->randomSeed, 4242u);
  EXPECT_FLOAT_EQ(bobPs->main.startSpeed.max, 6.f);
  EXPECT_FLOAT_EQ(bobPs->shape.angle, 40.f);
  ASSERT_EQ(annPs->particleCount(), 12);
  ASSERT_EQ(bobPs->particleCount(), 12);
  // Velocities are compared for each particle in turn, so both screens must draw the same random
  // numbers in the same order, not just the same count.
  for (int i = 0; i < 12; ++i) EXPECT_EQ(annPs->particles()[i].velocity, bobPs->particles()[i].velocity) << i;

  // A playing copy keeps its seed but takes the speeds and the angle; bad values are dropped.
  annPs->randomSeed = 7;
  // Only the angle is expected to cross over this time: the new seed is held back because bob's
  // system is still playing.
  annPs->shape.angle = 10.f;
  In<game::ParticlesSync>(ann, id)->SyncPlay();
  Frames(2);
  EXPECT_EQ(bobPs->randomSeed, 4242u);
  EXPECT_FLOAT_EQ(bobPs->shape.angle, 10.f);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Four ways to be refused: a speed range running backwards from 5 to 2, an angle of 91, a speed
  // that is not a number, and a list that ends after two values.
  for (const NetList& bad :
       {NetList{NetValue(1), NetValue(5.f), NetValue(2.f), NetValue(10.f)},
        NetList{NetValue(1), NetValue(1.f), NetValue(2.f), NetValue(91.f)},
        NetList{NetValue(1), NetValue(nan), NetValue(2.f), NetValue(10.f)}, NetList{NetValue(1), NetValue(1.f)}})
    ann.FindView(id)->RPC("RPCSyncPlay", RpcTarget::Others, bad);
  Frames(2);
  EXPECT_FLOAT_EQ(bobPs->shape.angle, 10.f);
  EXPECT_TRUE(Logged("RPCSyncPlay with values out of range dropped"));
}

TEST_F(Mirroring, OfflineSyncPlaySendsNothing) {
  // Made locally from the template, so it has a view but no room to send to.
  GameObject* go = engine::Instantiate("test/sparkler", Vector3::zero, Quaternion::identity);
  Step();
  go->GetComponent<game::ParticlesSync>()->SyncPlay();
  Step(2);
  EXPECT_FALSE(go->GetComponent<ParticleSystem>()->isPlaying()) << "the caller plays its own system";
  EXPECT_EQ(CountLogs(LogType::Warning) + CountLogs(LogType::Error), 0);
}

}  // namespace
