/*
 * Builds small machines of blocks, bearings and hanging parts in a networked room and checks that
 * the players' copies end up in the same state. A test acts through one NetworkClient, runs Frames
 * so that calls travel through the server and the world steps, then looks the same view ids up in
 * the other clients. The clients share one process and one physics world, so a pointer belongs to
 * one player's copy and only a view id names an object for them all. Several tests add a client at
 * the end to check what the room replays to a late joiner.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/LineRenderer.h"
#include "engine/scene/TemplateRegistry.h"
#include "game/construction/Bearing.h"
#include "game/construction/Block.h"
#include "game/construction/Connection.h"
#include "game/construction/MultiBlock.h"
#include "game/construction/Root.h"
#include "game/content/ConstructionContent.h"
#include "game/logic/ItemsConnector.h"
#include "game/multiplayer/MultiplayerConnector.h"
#include "game/multiplayer/Sync.h"
#include "tests/game/construction/Hanging.h"
#include "tests/net/RoomFixture.h"

using namespace engine;
using game::Bearing;
using game::Block;
using game::Connection;
using game::MultiBlock;
using game::Root;
using game::Side;

namespace {

// Counts the pushes that reach a copy, beside its Root.
class ForceCounter : public Behaviour {
  TINKER_COMPONENT(ForceCounter)
 public:
  // The arguments are ignored, since only the arrival matters here; what the push does is read
  // from the Rigidbody.
  void RPCAddForce(Vector3, int) { ++calls; }
  int calls = 0;
  // The name is the one Root::AddForce sends, so one call reaches both components on the object.
  // The registration runs as a static initialiser, before a test can send anything.
  static inline const bool registered =
      RemoteCalls::Register<ForceCounter, void(Vector3, int)>("RPCAddForce", &ForceCounter::RPCAddForce);
};

class RoomMachine : public net_testing::RoomFixture {
 protected:
  // The content is registered before the server starts, so the templates exist by the time a
  // client is asked to make a part.
  void SetUp() override {
    RoomFixture::SetUp();
    game::RegisterConstructionContent();
    game::BuildConstructionSceneObjects();
    // A part with a wire end that an engine would have.
    TemplateRegistry::Register("blocks/testengine", [](GameObject& root) {
      root.AddComponent<NetworkView>();
      root.AddComponent<MultiBlock>()->ItemType = game::ItemKind::Engine;
      game::AddWireEnd(root, &root, Vector3(0, 0.6f, 0), Color(1, 0.2f, 0.1f, 1));
    });
    // Parts made over the network go through the same template registry as local ones, which is
    // how blocks/testengine resolves to the builder above.
    NetworkClient::instantiateTemplate = [](const std::string& path, const Vector3& p, const Quaternion& q) {
      return engine::Instantiate(path, p, q);
    };
    // Every player's copy lives in this one world: copies must not push each other apart.
    for (int a : {0, 8})
      for (int b : {0, 8}) Physics::IgnoreLayerCollision(a, b, true);
    StartServer();
  }
  // The templates are taken out again so that the next test's SetUp registers into a clean
  // registry. The test engine is named apart because this fixture added it itself.
  void TearDown() override {
    RoomFixture::TearDown();
    for (const std::string& path : game::ConstructionTemplatePaths()) TemplateRegistry::Unregister(path);
    TemplateRegistry::Unregister("blocks/testengine");
  }
  // Each turn delivers network traffic first and steps the world second, so a call that arrives in
  // a turn can already be acted on by that turn's Step. A test that must tell arrival from effect
  // calls Pump and Step itself.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      Pump(1, frameDelta);
      Step();
    }
  }
  // Finds one client's copy of a view. Null means that the client does not know the id or that the
  // object has no T, so tests also use it to check that something is gone.
  template <class T>
  static T* In(NetworkClient& c, int viewId) {
    NetworkView* v = c.FindView(viewId);
    return v ? v->GetComponent<T>() : nullptr;
  }
  // The component must sit on the same object as a NetworkView; there is no null check.
  static int Id(const Component* c) { return c->GetComponent<NetworkView>()->viewID(); }
  // The cells come in the grid's own order, and the tests compare them as ordered lists. A null
  // Root gives an empty list.
  static std::vector<Vector3> Keys(Root* root) {
    std::vector<Vector3> out;
    if (!root) return out;
    for (auto& p : root->_matrix.Keys()) out.push_back(p.ToVector3());
    return out;
  }
  // Goes through the client's Instantiate rather than the local one, so the part gets a view id
  // and the other players get copies of it.
  MultiBlock* NewPart(NetworkClient& c, const char* path, const Vector3& at) {
    GameObject* go = c.Instantiate(path, at, Quaternion::identity);
    return go ? go->GetComponent<MultiBlock>() : nullptr;
  }

  // A kinematic carrier with one block, a bearing on its Up face and a part hung on it.
  struct Machine {
    // View ids instead of pointers, so that one Machine serves for lookups in any client. hanging
    // stays 0 when the part could not be hung.
    int carrier = 0, block = 0, bearing = 0, hanging = 0, part = 0;
  };
  // Only the given client does the building; the others have the machine after some Frames. With
  // at = (0,5,0) the block shares the carrier's position and the hung part stands at (0,6,0), on a
  // Root of its own.
  Machine BuildHanging(NetworkClient& c, const Vector3& at) {
    Machine m;
    Root* carrier = Root::Create(at, Quaternion::identity, &c);
    // A kinematic body does not fall, so the positions and anchors that the tests compare exactly
    // stay put.
    carrier->rigidbody()->SetIsKinematic(true);
    MultiBlock* block = NewPart(c, "blocks/block", at);
    EXPECT_TRUE(block->SetRoot(carrier, true));
    Bearing* bearing = construction_testing::PlaceBearing(*block->Blocks()[0], Vector3::up, &c);
    MultiBlock* part = NewPart(c, "blocks/block", at + Vector3::up);
    Root* hanging = construction_testing::HangOnBearing(*bearing, *part, &c);
    // An ASSERT cannot be used in a function that returns a value, so a failure is only recorded
    // here and the id below falls back to 0.
    EXPECT_NE(hanging, nullptr);
    m.carrier = Id(carrier);
    m.block = Id(block);
    m.bearing = Id(bearing);
    m.hanging = hanging ? Id(hanging) : 0;
    m.part = Id(part);
    return m;
  }
};

// Ann builds while bob is in the room, so he gets each step live, whereas cid joins later and has
// to arrive at the same joint, lists and links from what the room replays.
TEST_F(RoomMachine, AHangingPartIsTheSameForThePlayersAndALateJoiner) {
  NetworkClient& ann = CreateRoomWith({"ann", "bob"});
  NetworkClient& bob = *clients[1];
  const Machine m = BuildHanging(ann, Vector3(0, 5, 0));
  Frames(5);
  NetworkClient& cid = AddClient("cid");
  cid.JoinRoom("room");
  Frames(5);
  for (NetworkClient* c : {&ann, &bob, &cid}) {
    // Names the player in each failure message, since the same checks run for three clients.
    SCOPED_TRACE(c->NickName());
    Root* carrier = In<Root>(*c, m.carrier);
    Root* hanging = In<Root>(*c, m.hanging);
    MultiBlock* block = In<MultiBlock>(*c, m.block);
    Bearing* bearing = In<Bearing>(*c, m.bearing);
    ASSERT_TRUE(carrier && hanging && block && bearing);
    ConfigurableJoint* joint = hanging->configurableJoint();
    ASSERT_NE(joint, nullptr);
    // Only index 4 is free and the other five are locked, so the hung part has a single way to
    // move: it turns on its bearing.
    for (int i = 0; i < 6; ++i)
      EXPECT_EQ(joint->motion(i), i == 4 ? ConfigurableJointMotion::Free : ConfigurableJointMotion::Locked) << i;
    EXPECT_EQ(joint->connectedBody(), carrier->rigidbody());
    // This equals the part's offset from the carrier: (0,6,0) minus (0,5,0).
    EXPECT_EQ(joint->connectedAnchor(), Vector3(0, 1, 0));
    Block* carrierBlock = block->Blocks()[0].get();
    EXPECT_EQ(carrierBlock->GetJointBySide(Side::Up), joint);
    // One entry and not more: a joint that is set up by several calls must still be listed once.
    EXPECT_EQ(carrierBlock->joints.size(), 1u);
    EXPECT_EQ(carrierBlock->GetMultiplierBySide(Side::Up), -1) << "the owner's first-frame reversal, once";
    EXPECT_EQ(In<MultiBlock>(*c, m.part)->Blocks()[0]->connectDir, Vector3(0, 1, 0));
    // The link has to hold in both directions: the carrier lists the hanging body, and the hanging
    // Root knows the carrier, the side and the block it hangs from.
    ASSERT_EQ(carrier->rigidbodies.size(), 1u);
    EXPECT_EQ(carrier->rigidbodies[0].get(), hanging->rigidbody());
    EXPECT_EQ(hanging->connectedToRoot(), carrier);
    EXPECT_EQ(hanging->connectionSide, Side::Up);
    EXPECT_EQ(hanging->multiBlockConnectedTo.get(), block);
    EXPECT_EQ(hanging->MultiblockAttachedToBearing.get(), In<MultiBlock>(*c, m.part));
    EXPECT_EQ(bearing->ParentBlock.get(), carrierBlock);
    EXPECT_EQ(bearing->Side, Side::Up);
    EXPECT_EQ(bearing->transform()->parent(), carrierBlock->transform());
    // The icon is mirrored to match the multiplier of -1 checked above.
    EXPECT_EQ(bearing->RotationIcon->transform()->localScale().x, -1.f);
    EXPECT_EQ(bearing->indificator(), "bearing");
    // GetRoot climbs from the hanging Root to the one that carries it, so both belong to one
    // machine.
    EXPECT_EQ(hanging->GetRoot(), carrier);
  }
}

// Changes ann's joint, sends it with SyncJoint and reads bob's copy. Some values are set on
// purpose to something the receiver is not expected to show, which pins down what is carried and
// what is replaced by a fixed value.
TEST_F(RoomMachine, AJointsSeventeenValuesRoundTrip) {
  NetworkClient& ann = CreateRoomWith({"ann", "bob"});
  NetworkClient& bob = *clients[1];
  const Machine m = BuildHanging(ann, Vector3(0, 5, 0));
  Frames(5);
  Root* sender = In<Root>(ann, m.hanging);
  Root* receiver = In<Root>(bob, m.hanging);
  ConfigurableJoint* out = sender->configurableJoint();
  ConfigurableJoint* in = receiver->configurableJoint();
  // Only the values that change between the cases; the anchors, the dampers and the maximum forces
  // that repeat are written out in the loop.
  struct Case {
    ConfigurableJointMotion y, angularZ;
    float spring, angularXSpring, angularXDamper, angularYZSpring, angularYZDamper, limit;
    bool collision;
    RotationDriveMode mode;
    bool connected;
  };
  const ConfigurableJointMotion L = ConfigurableJointMotion::Limited, F = ConfigurableJointMotion::Free,
                                K = ConfigurableJointMotion::Locked;
  // Between them the cases put Limited, Free and Locked on both motions and use both drive modes.
  // The last one has no connected body, and it must come last because its check relies on the body
  // set by the cases before it.
  for (const Case& c : {Case{L, K, 10, 0, 50000, 0, 50000, 0.5f, true, RotationDriveMode::XYAndZ, true},
                        Case{F, F, 0, 200000, 50000, 200000, 50000, 0, false, RotationDriveMode::Slerp, true},
                        Case{K, L, 3, 1, 2, 3, 4, 2, true, RotationDriveMode::XYAndZ, false}}) {
    out->SetAnchor(Vector3(0.1f, 0.2f, 0.3f));
    out->SetYMotion(c.y);
    out->SetAngularZMotion(c.angularZ);
    // The damper 7 and the maximum 9 do not reach the other side: bob's linear drives are expected
    // with damper 0 and an infinite maximum.
    out->SetXDrive({c.spring, 7, 9});
    out->SetAngularXDrive({c.angularXSpring, c.angularXDamper, 50000});
    out->SetAngularYZDrive({c.angularYZSpring, c.angularYZDamper, 50000});
    // Of these three only the limit arrives; the bounciness of 0.3 must read 0 on the receiver.
    out->SetLinearLimit({c.limit, 0.3f, 0.1f});
    out->SetEnableCollision(c.collision);
    out->SetRotationDriveMode(c.mode);
    out->SetConnectedBody(c.connected ? In<Root>(ann, m.carrier)->rigidbody() : nullptr);
    out->SetConnectedAnchor(Vector3(0, 1.5f, 0));
    // Set to something other than identity so that the reset SyncJoint makes on the sender's own
    // joint can be seen.
    out->SetTargetRotation(Quaternion::Euler(0, 30, 0));
    sender->SyncJoint();
    EXPECT_EQ(out->targetRotation(), Quaternion::identity);
    Frames(3);
    EXPECT_EQ(in->anchor(), Vector3(0.1f, 0.2f, 0.3f));
    EXPECT_EQ(in->yMotion(), c.y);
    EXPECT_EQ(in->angularZMotion(), c.angularZ);
    for (JointDrive d : {in->xDrive(), in->yDrive(), in->zDrive()}) {
      EXPECT_EQ(d.positionSpring, c.spring) << "every linear drive takes the x spring";
      EXPECT_EQ(d.positionDamper, 0.f);
      EXPECT_EQ(d.maximumForce, Mathf::Infinity);
    }
    EXPECT_EQ(in->angularXDrive().positionSpring, c.angularXSpring);
    EXPECT_EQ(in->angularXDrive().positionDamper, c.angularXDamper);
    EXPECT_EQ(in->angularYZDrive().positionSpring, c.angularYZSpring);
    EXPECT_EQ(in->angularYZDrive().positionDamper, c.angularYZDamper);
    EXPECT_EQ(in->angularYZDrive().maximumForce, Mathf::Infinity);
    EXPECT_EQ(in->linearLimit().limit, c.limit);
    EXPECT_EQ(in->linearLimit().bounciness, 0.f);
    EXPECT_EQ(in->enableCollision(), c.collision);
    EXPECT_EQ(in->rotationDriveMode(), c.mode);
    EXPECT_EQ(in->connectedAnchor(), Vector3(0, 1.5f, 0));
    // With automatic configuration on, the joint could work out a connected anchor of its own in
    // place of the one received.
    EXPECT_FALSE(in->autoConfigureConnectedAnchor());
    // In the third case ann's joint has no body, yet bob's still points at his copy of the
    // carrier, left from the second case.
    EXPECT_EQ(in->connectedBody(), In<Root>(bob, m.carrier)->rigidbody())
        << "without a connected body the receiver keeps its own";
  }
  EXPECT_EQ(Root::StringToMotion("Free"), ConfigurableJointMotion::Free);
  EXPECT_EQ(Root::StringToMotion("free"), ConfigurableJointMotion::Limited) << "any other text is Limited";

  // Cleared so that the Logged checks below can only match messages caused by the calls that
  // follow.
  logs.clear();
  // The direction turns round here: bob sends by hand and ann receives, so the joint to look at is
  // now out.
  NetworkView* view = bob.FindView(m.hanging);
  const std::string s = "Locked";
  // Each of the three joint calls has one bad value and is otherwise well formed, so each log line
  // can be tied to its own check. This one has a NaN in the anchor.
  view->RPC("RPCSyncJoint", RpcTarget::Others, Vector3(std::nanf(""), 0, 0), s, s, s, s, s, s, 0.f, false,
            Vector3::zero, int32_t(-1), std::string("XYAndZ"), 0.f, 0.f, 0.f, 0.f, 0.f);
  // Here it is the first number after the motions, -1, that is refused.
  view->RPC("RPCSyncJoint", RpcTarget::Others, Vector3::zero, s, s, s, s, s, s, -1.f, false, Vector3::zero, int32_t(-1),
            std::string("XYAndZ"), 0.f, 0.f, 0.f, 0.f, 0.f);
  view->RPC("RPCSyncJoint", RpcTarget::Others, Vector3::zero, s, s, s, s, s, s, 0.f, false, Vector3::zero, int32_t(-1),
            std::string("Sideways"), 0.f, 0.f, 0.f, 0.f, 0.f);
  // A list with a single id is refused for its length, before the id could matter.
  view->RPC("RPCSetBodyIfJointNotNull", RpcTarget::Others, std::vector<int32_t>{m.hanging});
  view->RPC("RPCSetConfigurableJointDirection", RpcTarget::Others, std::string("Sideways"), int32_t(m.block),
            int32_t(m.part));
  Frames(3);
  // The second and third calls carried a zero anchor, so this value from the loop would be gone
  // had either been applied.
  EXPECT_EQ(out->anchor(), Vector3(0.1f, 0.2f, 0.3f)) << "malformed joints are dropped";
  EXPECT_EQ(out->angularXMotion(), ConfigurableJointMotion::Locked);
  EXPECT_TRUE(Logged("RPCSyncJoint with an anchor out of range"));
  EXPECT_TRUE(Logged("RPCSyncJoint with a drive value out of range"));
  EXPECT_TRUE(Logged("RPCSyncJoint with an unknown rotation drive mode"));
  EXPECT_TRUE(Logged("RPCSetBodyIfJointNotNull with 1 ids"));
  EXPECT_TRUE(Logged("RPCSetConfigurableJointDirection with a side that is not a face"));
}

// Three blocks stand in cells 0, 1 and 2 along x. Taking out the middle one leaves the outer two
// without contact, so the one at x = 2 moves to a new Root while the one at x = 0 stays.
TEST_F(RoomMachine, AnotherPlayersDeleteSplitsTheRowAndALateJoinerSeesTheSameGrids) {
  NetworkClient& ann = CreateRoomWith({"ann", "bob"});
  NetworkClient& bob = *clients[1];
  Root* root = Root::Create(Vector3(0, 3, 0), Quaternion::identity, &ann);
  root->rigidbody()->SetIsKinematic(true);
  const int rootId = Id(root);
  std::vector<int> parts;
  for (int x = 0; x < 3; ++x) {
    MultiBlock* m = NewPart(ann, "blocks/block", Vector3(float(x), 3, 0));
    ASSERT_TRUE(m->SetRoot(root, true));
    parts.push_back(Id(m));
  }
  Frames(5);
  Root* bobsRoot = In<Root>(bob, rootId);
  // Bob works on his own copies although ann made the Root, so the result has to travel from a
  // player who did not build it.
  bobsRoot->DeleteMultiblock(In<MultiBlock>(bob, parts[1]));
  Frames(6);
  NetworkClient& cid = AddClient("cid");
  cid.JoinRoom("room");
  Frames(6);
  // The new Root gets its id during the split, so it can only be read afterwards; bob's copy is
  // asked because he made the split.
  const int splitId = Id(In<MultiBlock>(bob, parts[2])->Root());
  ASSERT_NE(splitId, rootId);
  for (NetworkClient* c : {&ann, &bob, &cid}) {
    SCOPED_TRACE(c->NickName());
    EXPECT_EQ(c->FindView(parts[1]), nullptr) << "the deleted part is gone";
    Root* kept = In<Root>(*c, rootId);
    Root* split = In<Root>(*c, splitId);
    ASSERT_TRUE(kept && split);
    // Cells are counted from their own Root, so both grids hold just (0,0,0) although the blocks
    // stand two units apart.
    EXPECT_EQ(Keys(kept), (std::vector<Vector3>{{0, 0, 0}}));
    EXPECT_EQ(Keys(split), (std::vector<Vector3>{{0, 0, 0}}));
    EXPECT_EQ(In<MultiBlock>(*c, parts[2])->transform()->parent(), split->transform());
    EXPECT_EQ(In<MultiBlock>(*c, parts[0])->transform()->parent(), kept->transform());
    // The name holds the nickname of the player who made the Root and its view id, and must read
    // the same in each client.
    EXPECT_EQ(split->gameObject()->name(), Str("object_bob_", splitId));
    ASSERT_NE(split->rigidbody(), nullptr);
    EXPECT_FLOAT_EQ(split->rigidbody()->mass(), 0.5f);
  }
  EXPECT_EQ(bob.FindView(splitId)->ownerActorNr(), bob.ActorNumber()) << "made by the player who deleted";
}

// A machine is a chain of Roots, here carrier, hanging and deep. Ownership must move for the whole
// chain whichever Root is asked, and must not move while another player is named as holder on the
// carrier.
TEST_F(RoomMachine, TheWholeMachineGoesToWhoTakesItUnlessAnotherPlayerHoldsIt) {
  NetworkClient& ann = CreateRoomWith({"ann", "bob", "cid"});
  NetworkClient& bob = *clients[1];
  NetworkClient& cid = *clients[2];
  const Machine low = BuildHanging(ann, Vector3(0, 5, 0));
  Frames(5);
  // A second level: a bearing on the hanging part and a part hung on that.
  Block* mid = In<MultiBlock>(ann, low.part)->Blocks()[0].get();
  // The lower part stands at (0,6,0), so a bearing on its right face takes the tip at (1,6,0).
  Bearing* upper = construction_testing::PlaceBearing(*mid, Vector3::right, &ann);
  MultiBlock* tip = NewPart(ann, "blocks/block", Vector3(1, 6, 0));
  Root* deep = construction_testing::HangOnBearing(*upper, *tip, &ann);
  ASSERT_NE(deep, nullptr);
  const int deepId = Id(deep);
  Frames(5);
  const std::vector<int> machine{low.carrier, low.hanging, deepId};

  // Asked on the far end of the chain, so the request has to reach the carrier two levels up as
  // well as the Root in between.
  In<Root>(bob, deepId)->SetMaster();
  Frames(5);
  for (int id : machine) {
    // Read from ann, the former owner, to show that she has learned of the change and not just
    // bob.
    EXPECT_EQ(ann.FindView(id)->ownerActorNr(), bob.ActorNumber()) << id;
    EXPECT_TRUE(In<Root>(bob, id)->isMaster()) << id;
    EXPECT_FALSE(In<Root>(ann, id)->isMaster()) << id;
  }

  In<Root>(bob, low.carrier)->SetControlledBy(bob.UserId());
  Frames(3);
  for (NetworkClient* c : {&ann, &bob, &cid}) EXPECT_EQ(In<Root>(*c, low.carrier)->controlledByUser, bob.UserId());
  // Cid asks on the middle Root while the holder is set on the carrier, so the refusal has to look
  // further than the Root that was asked.
  In<Root>(cid, low.hanging)->SetMaster();
  Frames(5);
  for (int id : machine) EXPECT_EQ(cid.FindView(id)->ownerActorNr(), bob.ActorNumber()) << "bob holds it";

  // Only the Root's controller names who holds it, and only itself.
  logs.clear();
  NetworkView* cidsView = cid.FindView(low.carrier);
  // The first two calls come from cid, who does not control the Root; the third comes from bob,
  // who does, but names ann. All three must leave bob as the holder.
  cidsView->RPC("RPCSetControlledBy", RpcTarget::AllBufferedState, cid.UserId());
  cidsView->RPC("RPCSetControlledBy", RpcTarget::AllBufferedState, std::string());
  bob.FindView(low.carrier)->RPC("RPCSetControlledBy", RpcTarget::AllBufferedState, ann.UserId());
  Frames(3);
  for (NetworkClient* c : {&ann, &bob, &cid}) EXPECT_EQ(In<Root>(*c, low.carrier)->controlledByUser, bob.UserId());
  EXPECT_TRUE(Logged("RPCSetControlledBy refused from actor"));

  In<Root>(bob, low.carrier)->SetControlledBy("");
  Frames(3);
  In<Root>(cid, low.hanging)->SetMaster();
  Frames(5);
  for (int id : machine) EXPECT_EQ(ann.FindView(id)->ownerActorNr(), cid.ActorNumber()) << "dropped: cid may take it";

  // Dan joins after the holder was set and then released. If the room replayed an older state he
  // would still see bob as the holder.
  NetworkClient& dan = AddClient("dan");
  dan.JoinRoom("room");
  Frames(5);
  EXPECT_EQ(In<Root>(dan, low.carrier)->controlledByUser, "") << "the late joiner gets the last word";
}

// The crate is left non-kinematic so that a push shows in its velocity. Cid pushes, ann owns it,
// and bob stands for a copy that must not move by itself.
TEST_F(RoomMachine, APushFromANonOwnerReachesTheOwnerOnce) {
  NetworkClient& ann = CreateRoomWith({"ann", "bob", "cid"});
  NetworkClient& bob = *clients[1];
  NetworkClient& cid = *clients[2];
  Root* crate = Root::Create(Vector3(0, 10, 0), Quaternion::identity, &ann);
  ASSERT_TRUE(NewPart(ann, "blocks/block", Vector3(0, 10, 0))->SetRoot(crate, true));
  const int id = Id(crate);
  Frames(5);
  std::vector<ForceCounter*> counters;
  for (NetworkClient* c : {&ann, &bob, &cid}) {
    Root* r = In<Root>(*c, id);
    // Without gravity on any copy, the x velocities below come from the pushes alone and the crate
    // does not fall meanwhile.
    r->rigidbody()->SetUseGravity(false);
    counters.push_back(r->gameObject()->AddComponent<ForceCounter>());
  }
  Step();
  // A velocity change does not depend on mass, so 3 along x must show up as a speed of 3 on the
  // owner's body.
  In<Root>(cid, id)->AddForce(Vector3(3, 0, 0), ForceMode::VelocityChange);
  Frames(3);
  // The counters follow the order of the loop above: 0 is ann, 1 is bob and 2 is cid.
  EXPECT_EQ(counters[0]->calls, 1) << "the owner";
  EXPECT_EQ(counters[2]->calls, 0) << "not back to the sender";
  EXPECT_NEAR(In<Root>(ann, id)->rigidbody()->velocity().x, 3.f, 0.01f);
  EXPECT_NEAR(In<Root>(bob, id)->rigidbody()->velocity().x, 0.f, 0.01f) << "a copy that is not the owner";

  logs.clear();
  NetworkView* view = cid.FindView(id);
  // The first call has a force that is not finite and the second an unknown mode, and both are
  // dropped. The third is finite with a known mode, so it is applied, but cut down to the limit.
  view->RPC("RPCAddForce", RpcTarget::Others, Vector3(std::nanf(""), 0, 0), int32_t(2));
  view->RPC("RPCAddForce", RpcTarget::Others, Vector3(1, 0, 0), int32_t(7));
  view->RPC("RPCAddForce", RpcTarget::Others, Vector3(1e12f, 0, 0), int32_t(2));
  Frames(3);
  EXPECT_TRUE(Logged("RPCAddForce with a force that is not finite or an unknown mode"));
  const float v = In<Root>(ann, id)->rigidbody()->velocity().x;
  EXPECT_TRUE(std::isfinite(v));
  EXPECT_GT(v, 1000.f) << "a large push still arrives";
  // The body already moves at 3 from the first push, the clamped one adds at most kMaxForce, and 1
  // is left for rounding.
  EXPECT_LE(v, 3.f + Root::kMaxForce + 1.f) << "clamped";
}

// A received wire is put in a queue and applied by a later Step. The test follows one wire through
// sending, arrival, applying, a late join and disconnecting, and checks that the receiver does not
// send it on.
TEST_F(RoomMachine, AWireReachesTheOthersInALaterFrameAndIsNotSentBack) {
  NetworkClient& ann = CreateRoomWith({"ann", "bob"});
  NetworkClient& bob = *clients[1];
  const Machine m = BuildHanging(ann, Vector3(0, 5, 0));
  MultiBlock* motor = NewPart(ann, "blocks/testengine", Vector3(3, 5, 0));
  const int motorId = Id(motor);
  Frames(5);
  // Searches inactive children too, and gives null when the client does not know the view.
  auto endOf = [](NetworkClient& c, int id) {
    NetworkView* v = c.FindView(id);
    return v ? v->gameObject()->GetComponentInChildren<Connection>(true) : nullptr;
  };
  Connection* annsMotor = endOf(ann, motorId);
  Connection* annsBearing = endOf(ann, m.bearing);
  ASSERT_TRUE(annsMotor && annsBearing);
  EXPECT_EQ(annsMotor->Type, game::ItemKind::Engine);
  ASSERT_TRUE(game::ItemsConnector::Instance->CanConnect(annsMotor, annsBearing));
  EXPECT_TRUE(game::ItemsConnector::Instance->CanConnect(annsBearing, annsMotor))
      << "a pair and its reverse are one rule";

  // Taken just before wiring, so that the difference later on counts only the calls that the wire
  // left in the room's cache.
  const int cacheBefore = server->CacheSize("room");
  game::ItemsConnector::Instance->ConnectSynced(annsMotor, annsBearing);
  EXPECT_EQ(annsMotor->OtherConnections.size(), 1u) << "at once for the player who wires";
  EXPECT_EQ(annsBearing->IncomingConnections.size(), 1u);
  Connection* bobsMotor = endOf(bob, motorId);
  Connection* bobsBearing = endOf(bob, m.bearing);
  // Delivers messages without stepping the world, which keeps the wire in the queue where it can
  // be seen.
  Pump(6, 0.001);
  EXPECT_TRUE(bobsMotor->OtherConnections.empty()) << "queued, not applied on arrival";
  EXPECT_EQ(game::MultiplayerConnector::Instance->order.size(), 1u);
  // This Step applies the queued wire.
  Step();
  ASSERT_EQ(bobsMotor->OutgoingConnections.size(), 1u);
  EXPECT_EQ(bobsMotor->OutgoingConnections[0].Connection.get(), bobsBearing);
  ASSERT_EQ(bobsBearing->IncomingConnections.size(), 1u);
  // Both ends must hold the same line, so that it is one object whichever end it is reached from.
  EXPECT_EQ(bobsBearing->IncomingConnections[0].LineRenderer.get(),
            bobsMotor->OutgoingConnections[0].LineRenderer.get());
  EXPECT_TRUE(bobsBearing->IsBearingAndConnectedToEngine);
  EXPECT_FALSE(In<Bearing>(bob, m.bearing)->IsNeutral);
  Frames(3);
  EXPECT_EQ(annsMotor->OtherConnections.size(), 1u) << "nothing came back";
  // Had bob's client announced the wire again when applying it, the cache would have grown by two.
  EXPECT_EQ(server->CacheSize("room"), cacheBefore + 1) << "one call, from the player who wired";

  NetworkClient& cid = AddClient("cid");
  cid.JoinRoom("room");
  Frames(5);
  Connection* cidsMotor = endOf(cid, motorId);
  ASSERT_NE(cidsMotor, nullptr);
  ASSERT_EQ(cidsMotor->OtherConnections.size(), 1u);
  EXPECT_EQ(cidsMotor->OtherConnections[0].get(), endOf(cid, m.bearing));

  // Undoing follows the same path: at once for ann, after some frames for bob, whose bearing must
  // then be neutral again.
  game::ItemsConnector::Instance->DisconnectSynced(annsMotor, annsBearing);
  EXPECT_TRUE(annsMotor->OtherConnections.empty());
  Frames(3);
  EXPECT_TRUE(bobsMotor->OtherConnections.empty());
  EXPECT_TRUE(bobsBearing->IncomingConnections.empty());
  EXPECT_TRUE(In<Bearing>(bob, m.bearing)->IsNeutral);
}

// Bob sends by hand two calls that each fail a different check on ann's side: one names a view
// without a wire end, the other a real wire end of a kind that cannot be paired.
TEST_F(RoomMachine, AReceivedWireNamingNoWireEndOrAPairWithoutARuleIsDropped) {
  NetworkClient& ann = CreateRoomWith({"ann", "bob"});
  NetworkClient& bob = *clients[1];
  MultiBlock* motor = NewPart(ann, "blocks/testengine", Vector3(3, 5, 0));
  MultiBlock* second = NewPart(ann, "blocks/testengine", Vector3(6, 5, 0));
  Frames(5);
  auto endOf = [](NetworkClient& c, int id) {
    NetworkView* v = c.FindView(id);
    return v ? v->gameObject()->GetComponentInChildren<Connection>(true) : nullptr;
  };
  Connection* bobsMotor = endOf(bob, Id(motor));
  Connection* bobsSecond = endOf(bob, Id(second));
  // The wire end is reached through a view of its own, whose id differs from that of the part; the
  // two calls below depend on that difference.
  ASSERT_TRUE(bobsMotor && bobsSecond && bobsMotor->networkView() && bobsSecond->networkView());
  // The part's own view is no wire end; two engines have no rule.
  bobsMotor->networkView()->RPC("RPCConnect", RpcTarget::Others, int32_t(Id(second)));
  bobsMotor->networkView()->RPC("RPCConnect", RpcTarget::Others, int32_t(bobsSecond->networkView()->viewID()));
  Frames(4);
  EXPECT_TRUE(Logged("which is no wire end; dropped"));
  EXPECT_TRUE(Logged("RPCConnect between Engine and Engine dropped"));
  EXPECT_TRUE(endOf(ann, Id(motor))->OtherConnections.empty());
  // A refused wire must not linger in the queue either, where a later Step could pick it up.
  EXPECT_TRUE(game::MultiplayerConnector::Instance->order.empty());
}

// The block belongs to ann and the bearing on it to bob, so deleting the block has to remove an
// object that the deleting player does not own.
TEST_F(RoomMachine, DeletingABlockThatCarriesAnotherPlayersBearingTakesTheBearingOutOfTheRoom) {
  NetworkClient& ann = CreateRoomWith({"ann", "bob"});
  NetworkClient& bob = *clients[1];
  Root* carrier = Root::Create(Vector3(0, 5, 0), Quaternion::identity, &ann);
  carrier->rigidbody()->SetIsKinematic(true);
  MultiBlock* block = NewPart(ann, "blocks/block", Vector3(0, 5, 0));
  ASSERT_TRUE(block->SetRoot(carrier, true));
  // A second block keeps the carrier from running empty when the first is deleted, and shows that
  // only the deleted part and its bearing go.
  MultiBlock* other = NewPart(ann, "blocks/block", Vector3(1, 5, 0));
  ASSERT_TRUE(other->SetRoot(carrier, true));
  Frames(5);
  // Bob puts his bearing on ann's block, on his copy of it.
  MultiBlock* bobsBlock = In<MultiBlock>(bob, Id(block));
  ASSERT_NE(bobsBlock, nullptr);
  Bearing* bearing = construction_testing::PlaceBearing(*bobsBlock->Blocks()[0], Vector3::up, &bob);
  ASSERT_NE(bearing, nullptr);
  const int bearingId = Id(bearing);
  Frames(5);
  ASSERT_NE(In<Bearing>(ann, bearingId), nullptr);

  // Ann deletes her block.
  In<Root>(ann, Id(carrier))->DeleteMultiblock(block);
  Frames(10);
  // Joins after the deletion, so a bearing still kept for replay would show up in this client.
  NetworkClient& cid = AddClient("cid");
  cid.JoinRoom("room");
  Frames(10);
  for (NetworkClient* c : {&ann, &bob, &cid}) {
    SCOPED_TRACE(c->NickName());
    EXPECT_EQ(In<Bearing>(*c, bearingId), nullptr) << "the bearing left the room";
    EXPECT_NE(In<MultiBlock>(*c, Id(other)), nullptr);
  }
  // The clients share one world, so a single search covers the copies of all of them, inactive
  // ones included.
  EXPECT_TRUE(FindObjectsOfType<Bearing>(true).empty()) << "no copy of it stays in anyone's world";
  EXPECT_FALSE(Logged("no receiver for RPCDestroy"));
}

}  // namespace
