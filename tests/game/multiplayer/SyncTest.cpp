/*
 * Exercises Sync, which carries an object's movement from the client that controls it to the
 * copies on other clients. Most cases begin with Share, which has ann instantiate an object and
 * keeps her Sync in mine and bob's in copy. Packets are then fed straight to bob's copy, and the
 * effect is checked in two stages: what the read itself changes, and what the next step does with
 * the new target. The remaining cases inspect what the owner writes, or run whole frames to follow
 * changes of control between clients.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/Time.h"
#include "game/construction/MultiBlock.h"
#include "game/construction/Root.h"
#include "game/player/PlayerController.h"
#include "tests/game/multiplayer/MultiplayerFixture.h"

using namespace engine;
using game::Sync;

namespace {

class SyncRoom : public multiplayer_testing::MultiplayerRoom {
 protected:
  // Ann's object and bob's copy of it.
  void Share(const char* path, Vector3 at = Vector3(0, 1, 0)) {
    ann = &CreateRoomWith({"ann", "bob"});
    bob = clients[1].get();
    GameObject* go = ann->Instantiate(path, at, Quaternion::identity);
    ASSERT_NE(go, nullptr);
    id = go->GetComponent<NetworkView>()->viewID();
    mine = go->GetComponent<Sync>();
    // Bob's copy appears only after the instantiation has travelled, so the lookup has to follow
    // these frames.
    Frames(2);
    copy = In<Sync>(*bob, id);
    ASSERT_NE(copy, nullptr);
  }
  // One packet as the owner would write it, read by bob's copy.
  void Feed(Sync* reader, NetList values) {
    // Calls the reader's hook directly instead of going through the room, so the test decides when
    // a packet is read and what it holds. The message info names ann as the sender, as it would
    // for a real packet from the owner.
    NetStream s = NetStream::Reader(std::move(values), "test");
    reader->OnSerializeNetworkView(s, Info(*bob, ann->ActorNumber(), reader->networkView()));
  }
  // The parameters are not in packet order: the list goes position, movement, rotation, while the
  // movement comes last here because most callers leave it at zero.
  static NetList Box(Vector3 p, Quaternion q = Quaternion::identity, Vector3 moved = Vector3::zero) {
    return {NetValue(p), NetValue(moved), NetValue(q)};
  }

  NetworkClient* ann = nullptr;
  NetworkClient* bob = nullptr;
  int id = 0;
  Sync* mine = nullptr;
  Sync* copy = nullptr;
};

// The owner saves the traffic while nobody else is in the room, so the same object writes nothing
// at first and a full packet once bob has joined. Values carry no names and are told apart by
// their place, which is why the slots are checked one by one.
TEST_F(SyncRoom, AloneInARoomNothingIsWrittenAndWithTwoTheOwnerWritesItsFlagsInOrder) {
  NetworkClient& solo = CreateRoomWith({"ann"});
  GameObject* go = solo.Instantiate("test/syncbody", Vector3(1, 2, 3), Quaternion::identity);
  auto* sync = go->GetComponent<Sync>();
  NetStream alone = NetStream::Writer();
  sync->OnSerializeNetworkView(alone, NetMessageInfo{});
  EXPECT_EQ(alone.Count(), 0);

  AddClient("bob").JoinRoom("room");
  Pump();
  sync->syncScale = true;
  sync->syncChilds = true;
  GameObject* kid = GameObject::Create("kid");
  kid->transform()->SetParent(go->transform(), false);
  kid->transform()->SetLocalPosition(Vector3(0, 1, 0));
  NetStream two = NetStream::Writer();
  sync->OnSerializeNetworkView(two, NetMessageInfo{});
  // Slots 0 to 5 are position, movement, rotation, scale, velocity and the children's local
  // positions. The seventh value is counted but not examined.
  ASSERT_EQ(two.Count(), 7);
  const NetList& v = two.values();
  EXPECT_EQ(*v[0].As<Vector3>(), Vector3(1, 2, 3));
  EXPECT_TRUE(v[1].Is<Vector3>()) << "movement since the last write";
  EXPECT_TRUE(v[2].Is<Quaternion>());
  EXPECT_TRUE(v[3].Is<Vector3>());
  EXPECT_TRUE(v[4].Is<Vector3>()) << "the body's velocity";
  ASSERT_TRUE(v[5].Is<std::vector<Vector3>>());
  EXPECT_EQ(v[5].As<std::vector<Vector3>>()->at(0), Vector3(0, 1, 0));
  EXPECT_TRUE(sync->firstTake) << "a write re-arms the snap for when ownership is lost";
  // The object has not moved since the write before, and that write took the current position as
  // its new base, so the movement slot is now zero.
  NetStream again = NetStream::Writer();
  sync->OnSerializeNetworkView(again, NetMessageInfo{});
  EXPECT_EQ(*again.values()[1].As<Vector3>(), Vector3::zero);
}

TEST_F(SyncRoom, TheFirstPacketSnapsLaterOnesEaseAndTheSettingsChangeHow) {
  Share("test/syncbox");
  const Quaternion turned = Quaternion::Euler(0, 90, 0);
  Feed(copy, Box(Vector3(10, 1, 0), turned));
  EXPECT_EQ(copy->transform()->position(), Vector3(10, 1, 0)) << "first packet snaps";
  EXPECT_LT(Quaternion::Angle(copy->transform()->rotation(), turned), 0.01f);
  EXPECT_FALSE(copy->firstTake);

  // The two flags tell three outcomes apart: a snap reaches the target in one step, an ease ends
  // between start and target, and with moves false the box stays where it was. Rotation does not
  // follow positionSnaps and is judged by moves alone.
  struct Case {
    const char* name;
    float lerp;
    float teleport;
    Vector3 target;
    bool positionSnaps;
    bool moves;
  };
  // The box starts at x 10, so a target of 12 is 2 away: a teleport distance of 1 makes it jump
  // and 1000 does not. The rows with target 500 are 490 away, to show that a limit of zero or less
  // turns jumping off even over a long distance.
  const Case cases[] = {
      {"eases", 10.f, 1000.f, Vector3(12, 1, 0), false, true},
      {"above 19 snaps", 20.f, 1000.f, Vector3(12, 1, 0), true, true},
      {"far jumps", 10.f, 1.f, Vector3(12, 1, 0), true, true},
      {"teleport 0 never jumps", 10.f, 0.f, Vector3(500, 1, 0), false, true},
      {"teleport below 0 never jumps", 10.f, -5.f, Vector3(500, 1, 0), false, true},
      {"lerp 0 keeps the first packet", 0.f, 1000.f, Vector3(12, 1, 0), false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    copy->lerp = c.lerp;
    copy->distanceToTeleport = c.teleport;
    // The earlier round has moved the box, so the start pose is put back. The snap was used up by
    // the packet before the loop, so each packet in here counts as a later one.
    copy->transform()->SetPosition(Vector3(10, 1, 0));
    copy->transform()->SetRotation(turned);
    Feed(copy, Box(c.target, Quaternion::identity));
    EXPECT_EQ(copy->transform()->position(), Vector3(10, 1, 0)) << "later packets only move the target";
    Step();
    const Vector3 p = copy->transform()->position();
    if (c.positionSnaps) {
      EXPECT_EQ(p, c.target);
    } else if (c.moves) {
      // The bounds ask for a partial move without fixing its size: for a target of 12 the box must
      // end between 10 and 11.5, for 500 between 10 and 499.5.
      EXPECT_GT(p.x, 10.f);
      EXPECT_LT(p.x, c.target.x - 0.5f);
    } else {
      EXPECT_EQ(p, Vector3(10, 1, 0));
    }
    const float angle = Quaternion::Angle(copy->transform()->rotation(), Quaternion::identity);
    if (c.moves) {
      // The turn starts 90 degrees from its target, so an angle between 1 and 89 shows a partial
      // turn, also in the rows where the position jumps.
      EXPECT_GT(angle, 1.f) << "rotation always eases";
      EXPECT_LT(angle, 89.f);
    } else {
      EXPECT_NEAR(angle, 90.f, 0.1f);
    }
  }
}

TEST_F(SyncRoom, ScaleSnapsOnTheFirstPacketAndAbove19AndEasesAtAFixedRateOtherwise) {
  Share("test/syncbox");
  copy->syncScale = true;
  Feed(copy, {NetValue(Vector3(0, 1, 0)), NetValue(Vector3::zero), NetValue(Quaternion::identity),
              NetValue(Vector3(2, 2, 2))});
  EXPECT_EQ(copy->transform()->localScale(), Vector3(2, 2, 2));
  Feed(copy, {NetValue(Vector3(0, 1, 0)), NetValue(Vector3::zero), NetValue(Quaternion::identity),
              NetValue(Vector3(4, 4, 4))});
  copy->lerp = 1.f;  // the scale's rate does not follow lerp
  Step();
  // The gap is 4 - 2 = 2 and closes at a rate of 10 per second. With a frameDelta of 0.02, for
  // example, the scale would reach 2 + 2 * 10 * 0.02 = 2.4, whereas a rate taken from lerp = 1
  // would give only 2.04.
  EXPECT_NEAR(copy->transform()->localScale().x, 2.f + 2.f * 10.f * float(frameDelta), 1e-3f);
  // No new packet is fed here: raising lerp above 19 is enough to make the next step jump to the
  // target already held.
  copy->lerp = 25.f;
  Step();
  EXPECT_EQ(copy->transform()->localScale(), Vector3(4, 4, 4));
}

TEST_F(SyncRoom, RemoteBodiesGoKinematicOnTheFirstPacketAndTurnATenthOfTheGapAFrameAtRateTen) {
  Share("test/syncbody");
  Rigidbody* rb = copy->rigidbody();
  // The switch to kinematic proves something only if the body did not start that way.
  ASSERT_FALSE(rb->isKinematic());
  Feed(copy,
       {NetValue(Vector3(0, 1, 0)), NetValue(Vector3::zero), NetValue(Quaternion::identity), NetValue(Vector3::zero)});
  EXPECT_TRUE(rb->isKinematic());
  // The angles below rest on this rate: a gap of 50 degrees spread over 10 frames gives 5 degrees
  // a frame.
  ASSERT_EQ(bob->serializationRate, 10);
  Feed(copy, {NetValue(Vector3(0, 1, 0)), NetValue(Vector3::zero), NetValue(Quaternion::Euler(0, 50, 0)),
              NetValue(Vector3::zero)});
  EXPECT_NEAR(copy->rotationGap, 50.f, 0.01f);
  // The first step asks for a 5 degree turn and the second one carries it out, so two steps show 5
  // rather than 10. From then on each further step adds 5.
  Step(2);  // a move of a kinematic body lands in the next physics step
  EXPECT_NEAR(Quaternion::Angle(rb->rotation(), Quaternion::identity), 5.f, 0.05f);
  Step();
  EXPECT_NEAR(Quaternion::Angle(rb->rotation(), Quaternion::identity), 10.f, 0.05f)
      << "the step is per frame, not per second";
}

TEST_F(SyncRoom, APlayerIsNeverMadeKinematicByItsSyncAndASeatedOneSendsItsLocalPosition) {
  ann = &CreateRoomWith({"ann", "bob"});
  bob = clients[1].get();
  GameObject* go = ann->Instantiate("PlayerController", Vector3(0, 1, 0), Quaternion::identity);
  ASSERT_NE(go, nullptr);
  id = go->GetComponent<NetworkView>()->viewID();
  Frames(3);
  copy = In<Sync>(*bob, id);
  ASSERT_NE(copy, nullptr);
  Rigidbody* rb = copy->rigidbody();
  // Switched off by hand so that the check after the packet would notice the sync turning it on.
  rb->SetIsKinematic(false);
  NetStream w = NetStream::Writer();
  go->GetComponent<Sync>()->OnSerializeNetworkView(w, NetMessageInfo{});
  // A packet the owner really wrote has the layout this prefab's own settings call for, which a
  // hand-made list would have to guess.
  NetList packet = w.values();
  Feed(copy, packet);
  EXPECT_FALSE(rb->isKinematic()) << "a player's copy is left to the player";

  GameObject* seat = GameObject::Create("seat");
  // The seat stands far from the origin so that the two readings cannot be confused: the player is
  // at (5, 2.5, 5) in the world but at (0, 0.5, 0) relative to the seat.
  seat->transform()->SetPosition(Vector3(5, 2, 5));
  go->transform()->SetParent(seat->transform(), false);
  go->transform()->SetLocalPosition(Vector3(0, 0.5f, 0));
  Sync* owner = go->GetComponent<Sync>();
  NetStream seated = NetStream::Writer();
  owner->OnSerializeNetworkView(seated, NetMessageInfo{});
  EXPECT_EQ(*seated.values()[0].As<Vector3>(), Vector3(0, 0.5f, 0));
  // The movement stays zero although the player has just been carried across to the seat since the
  // last write.
  EXPECT_EQ(*seated.values()[1].As<Vector3>(), Vector3::zero);
}

TEST_F(SyncRoom, SetMasterTakesAMachineAtOnceButNeverAnotherPlayersAvatar) {
  Share("test/syncbox");
  EXPECT_TRUE(mine->isMaster());
  EXPECT_FALSE(copy->isMaster());
  copy->SetMaster();
  // No frame has run since the request, so this is bob's local state alone. The frames that follow
  // let the transfer complete, after which the pending mark is cleared and the view itself belongs
  // to him.
  EXPECT_TRUE(copy->isMaster()) << "the asking client drives before the answer";
  EXPECT_TRUE(copy->ownershipPending);
  Frames(3);
  EXPECT_FALSE(copy->ownershipPending);
  EXPECT_TRUE(copy->networkView()->IsMine());
  EXPECT_FALSE(mine->isMaster());

  GameObject* avatar = ann->Instantiate("PlayerController", Vector3(3, 1, 0), Quaternion::identity);
  const int avatarId = avatar->GetComponent<NetworkView>()->viewID();
  Frames(2);
  Sync* bobsAvatarCopy = In<Sync>(*bob, avatarId);
  ASSERT_NE(bobsAvatarCopy, nullptr);
  // The same request on a player's object must leave no trace: bob gains no control, nothing stays
  // pending, and ann keeps the view.
  bobsAvatarCopy->SetMaster();
  Frames(3);
  EXPECT_FALSE(bobsAvatarCopy->isMaster());
  EXPECT_FALSE(bobsAvatarCopy->ownershipPending);
  EXPECT_TRUE(avatar->GetComponent<NetworkView>()->IsMine());
}

TEST_F(SyncRoom, PacketsWithValuesThatAreNotFiniteAreDroppedWhole) {
  Share("test/syncbox");
  // Uses up the snap and sets the target to (1, 1, 1), the value the bad packets must not disturb.
  Feed(copy, Box(Vector3(1, 1, 1)));
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  // Three of the rows carry a usable position of (5, 1, 1), so a target still at 1 shows that a
  // bad value in a later slot also discards the position in front of it. The last row has finite
  // numbers only, but a quaternion of length zero describes no rotation.
  const NetList bad[] = {
      Box(Vector3(nan, 1, 1)),
      Box(Vector3(5, 1, 1), Quaternion::identity, Vector3(inf, 0, 0)),
      Box(Vector3(5, 1, 1), Quaternion::FromXYZW(0, nan, 0, 1)),
      Box(Vector3(5, 1, 1), Quaternion::FromXYZW(0, 0, 0, 0)),
  };
  for (const NetList& packet : bad) Feed(copy, packet);
  EXPECT_EQ(copy->targetPosition, Vector3(1, 1, 1));
  EXPECT_TRUE(Logged("not finite dropped"));
  Step();
  EXPECT_TRUE(std::isfinite(copy->transform()->position().x));

  // A value of the wrong kind stops the reading there; what came before stays.
  Feed(copy, {NetValue(Vector3(2, 1, 1)), NetValue(Vector3::zero), NetValue(7)});
  EXPECT_EQ(copy->targetPosition, Vector3(2, 1, 1));
}

TEST_F(SyncRoom, RPCSetMasterToHostIsActedOnOnlyFromTheObjectsController) {
  ann = &CreateRoomWith({"ann", "bob", "cid"});
  bob = clients[1].get();
  NetworkClient& cid = *clients[2];
  // Three clients keep the roles apart: ann is the master client, bob controls the box, and cid is
  // neither. If cid were the master or the controller, the refusal could not be tested.
  ASSERT_TRUE(ann->IsMasterClient());
  GameObject* go = bob->Instantiate("test/syncbox", Vector3(0, 1, 0), Quaternion::identity);
  id = go->GetComponent<NetworkView>()->viewID();
  Frames(2);
  // Cid asks the master to take bob's object: ignored.
  In<Sync>(cid, id)->SetMasterToHost();
  Frames(3);
  EXPECT_TRUE(go->GetComponent<NetworkView>()->IsMine());
  EXPECT_TRUE(Logged("does not control"));
  // Bob hands it over himself.
  go->GetComponent<Sync>()->SetMasterToHost();
  Frames(3);
  EXPECT_TRUE(In<NetworkView>(*ann, id)->IsMine());
  EXPECT_FALSE(go->GetComponent<NetworkView>()->IsMine());
}

TEST_F(SyncRoom, APushedMachineLooksTheSameForBothAndChangesDriverOnSetMaster) {
  ann = &CreateRoomWith({"ann", "bob"});
  bob = clients[1].get();
  game::Root* root = game::Root::Create(Vector3(0, 0.6f, 0), Quaternion::identity, ann);
  ASSERT_NE(root, nullptr);
  GameObject* part = ann->Instantiate("blocks/block", Vector3(0, 0.6f, 0), Quaternion::identity);
  ASSERT_TRUE(part->GetComponent<game::MultiBlock>()->SetRoot(root, true));
  id = root->networkView()->viewID();
  Frames(20);
  game::Root* bobs = In<game::Root>(*bob, id);
  ASSERT_NE(bobs, nullptr);
  Rigidbody* annBody = root->rigidbody();
  // Kinematic goes off before the velocity is set, because a kinematic body is not driven by its
  // velocity.
  annBody->SetIsKinematic(false);
  annBody->SetVelocity(Vector3(3, 0, 0));
  Frames(50);
  EXPECT_GT(annBody->position().x, 0.3f) << "the push moved ann's machine";
  Frames(30);  // it comes to rest; the copy catches up
  EXPECT_LT(Vector3::Distance(bobs->transform()->position(), root->transform()->position()), 0.1f);
  EXPECT_TRUE(bobs->rigidbody()->isKinematic());

  Sync* bobsSync = bobs->sync();
  // Bob takes over and pushes without a frame in between, which works only because control is
  // granted locally at once. His push runs along z where ann's ran along x, so her copy has to
  // follow a new direction to end up close to his.
  bobsSync->SetMaster();
  EXPECT_TRUE(bobsSync->isMaster()) << "bob drives at once";
  bobs->rigidbody()->SetIsKinematic(false);
  bobs->rigidbody()->SetVelocity(Vector3(0, 0, 2));
  Frames(3);
  EXPECT_TRUE(bobs->networkView()->IsMine());
  Frames(20);
  EXPECT_TRUE(annBody->isKinematic()) << "ann's copy follows bob now";
  EXPECT_TRUE(root->sync()->receiving);
  Frames(40);
  EXPECT_LT(Vector3::Distance(bobs->transform()->position(), root->transform()->position()), 0.1f);
}

}  // namespace
