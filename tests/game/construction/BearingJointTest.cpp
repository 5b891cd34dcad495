/*
 * Tests bearings and the joints that hang one Root on another. The fixture puts a block on a
 * kinematic Root, places a bearing on one of its faces and hangs a part there, which gives the
 * part a Root with a joint back to the carrier. The carrying block's face holds the direction
 * multiplier, which a new bearing flips in its first frame, so tests that expect a reversed speed
 * or angle step once before setting it. The rest covers identifiers, freeing joints, anchors and
 * carrying the whole machine.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/TextMesh.h"
#include "game/constants/GameConstants.h"
#include "game/construction/Bearing.h"
#include "game/construction/Connection.h"
#include "game/persistence/LevelSaveService.h"
#include "tests/game/construction/ConstructionFixture.h"
#include "tests/game/construction/Hanging.h"

using engine::ConfigurableJointMotion;
using engine::Quaternion;
using engine::Vector3;
using game::Bearing;
using game::Block;
using game::MultiBlock;
using game::Root;
using game::Side;

namespace {

class Bearings : public construction_testing::ConstructionWorld {
 protected:
  void TearDown() override {
    // LevelSaveService is one shared instance, so a flag set by a test would otherwise carry over
    // into the next.
    game::LevelSaveService::Instance().isLoading = false;
    ConstructionWorld::TearDown();
  }
  // A block on a kinematic free Root at the origin: the machine a bearing goes on.
  Block* Carrier() {
    carrierRoot = FreeRoot();
    // A kinematic body neither falls nor gives way to the parts hung on it, so what moves is the
    // hanging side.
    carrierRoot->rigidbody()->SetIsKinematic(true);
    MultiBlock* m = Part("blocks/block", Vector3::zero);
    // EXPECT rather than ASSERT, because ASSERT can't be used in a function that returns a value.
    EXPECT_TRUE(m->SetRoot(carrierRoot, true));
    return m->Blocks()[0].get();
  }
  // A part hung on a new bearing on the carrier's face toward `outward`.
  Root* Hang(Block* carrier, const Vector3& outward, Bearing** placed = nullptr) {
    Bearing* bearing = construction_testing::PlaceBearing(*carrier, outward);
    if (placed) *placed = bearing;
    // A unit step from the carrier at the origin, so the part sits right against the chosen face.
    MultiBlock* part = Part("blocks/block", outward);
    return construction_testing::HangOnBearing(*bearing, *part);
  }
  // The hanging body's turn about the carrier's y, in degrees (-180, 180].
  static float YawOf(Root* r) {
    const float y = r->transform()->rotation().eulerAngles().y;
    // Euler angles come as 0 to 360, so a quarter turn backwards reads 270 and becomes -90.
    return y > 180.f ? y - 360.f : y;
  }
  // Belongs to the latest Carrier call; an earlier carrier's Root is no longer reachable here.
  Root* carrierRoot = nullptr;
};

TEST_F(Bearings, ANewBearingReversesItsFaceOnceAtItsFirstFrameButNotWhileAWorldLoads) {
  Block* carrier = Carrier();
  Bearing* bearing = construction_testing::PlaceBearing(*carrier, Vector3::up);
  ASSERT_NE(bearing, nullptr);
  EXPECT_EQ(bearing->Side, Side::Up);
  EXPECT_EQ(bearing->ParentBlock.get(), carrier);
  EXPECT_EQ(bearing->connectedToMultiBlock.get(), carrier->MultiBlock.get());
  EXPECT_EQ(bearing->transform()->parent(), carrier->transform());
  EXPECT_EQ(carrier->GetBearingObject(Side::Up), bearing->gameObject());
  EXPECT_EQ(bearing->connection->Type, game::ItemKind::bearing) << "a bearing's end whatever part is above it";
  EXPECT_EQ(carrier->GetMultiplierBySide(Side::Up), 1) << "not before its first frame";
  Step();
  // The first frame turns 1 into -1, and the icon shows it by being mirrored in x.
  EXPECT_EQ(carrier->GetMultiplierBySide(Side::Up), -1);
  EXPECT_EQ(bearing->RotationIcon->transform()->localScale().x, -1.f);
  carrier->ToggleMultiplier(Side::Up);  // the wiring tool's reverse button
  EXPECT_EQ(carrier->GetMultiplierBySide(Side::Up), 1);
  EXPECT_EQ(bearing->RotationIcon->transform()->localScale().x, 1.f) << "the arrow follows every change";

  // Must be set before the bearing's first frame, where the flip would otherwise happen.
  game::LevelSaveService::Instance().isLoading = true;  // as while a saved world is rebuilt
  Bearing* loaded = construction_testing::PlaceBearing(*carrier, Vector3::right);
  Step();
  EXPECT_EQ(carrier->GetMultiplierBySide(Side::Right), 1) << "a rebuilt bearing keeps the saved direction";
  EXPECT_EQ(loaded->RotationIcon->transform()->localScale().x, 1.f);
}

TEST_F(Bearings, IndexLabelAndIdentifier) {
  Bearing* bearing = construction_testing::PlaceBearing(*Carrier(), Vector3::up);
  bearing->SetIndex(2);
  // Giving the same index again must change nothing.
  bearing->SetIndex(2);
  EXPECT_EQ(bearing->lastIndex, 2);
  EXPECT_EQ(bearing->indexText->text, "2");
  // A negative index blanks the label instead of printing "-1".
  bearing->SetIndex(-1);
  EXPECT_EQ(bearing->indexText->text, "");

  const std::string guid = bearing->GUID();
  // 32 hex digits and 4 dashes.
  EXPECT_EQ(guid.size(), 36u);
  EXPECT_EQ(bearing->GUID(), guid);
  EXPECT_TRUE(bearing->SetGUID(""));
  EXPECT_NE(bearing->GUID(), guid) << "an empty text draws a new one";
  const std::string kept = bearing->GUID();
  EXPECT_FALSE(bearing->SetGUID("not a guid"));
  // A refused text leaves the identifier as it was.
  EXPECT_EQ(bearing->GUID(), kept);
  // The connection end has an identifier of its own, and regenerating must renew both.
  const engine::Guid endBefore = bearing->connection->GUID;
  bearing->RegenerateGUID();
  EXPECT_NE(bearing->GUID(), kept);
  EXPECT_NE(bearing->connection->GUID, endBefore);
}

TEST_F(Bearings, HangingThroughEachFaceFreesOnlyItsAxis) {
  struct Case {
    Vector3 outward;
    Side face;
    int freeMotion;  // 3 angular x, 4 angular y, 5 angular z
  };
  for (const Case& c :
       {Case{Vector3::up, Side::Up, 4}, Case{Vector3::left, Side::Left, 3}, Case{Vector3::back, Side::Back, 5}}) {
    // Earlier carriers stay in the world, but each round has a new Root, so its list holds exactly
    // one body.
    Block* carrier = Carrier();
    Bearing* bearing = nullptr;
    Root* hanging = Hang(carrier, c.outward, &bearing);
    ASSERT_NE(hanging, nullptr);
    engine::ConfigurableJoint* joint = hanging->configurableJoint();
    // A face and its opposite share an axis: Left frees motion 3, the turn about x, with no regard
    // to sign.
    for (int i = 0; i < 6; ++i)
      EXPECT_EQ(joint->motion(i), i == c.freeMotion ? ConfigurableJointMotion::Free : ConfigurableJointMotion::Locked)
          << game::SideName(c.face) << " motion " << i;
    EXPECT_EQ(carrier->GetJointBySide(c.face), joint);
    EXPECT_EQ(hanging->MultiblockAttachedToBearing->Blocks()[0]->connectDir, game::SideAxis(c.face));
    EXPECT_EQ(hanging->connectedToRoot(), carrierRoot);
    EXPECT_EQ(hanging->connectionSide, c.face);
    EXPECT_EQ(joint->connectedBody(), carrierRoot->rigidbody());
    ASSERT_EQ(carrierRoot->rigidbodies.size(), 1u);
    EXPECT_EQ(carrierRoot->rigidbodies[0].get(), hanging->rigidbody());
    // Asked for its Root, the hanging one answers with the carrier's, reached through the joint.
    EXPECT_EQ(hanging->GetRoot(), carrierRoot);
    // The same drag values as BearingPresetTest gives its body.
    EXPECT_EQ(hanging->rigidbody()->drag(), 0.1f);
    EXPECT_EQ(hanging->rigidbody()->angularDrag(), 1.f);
  }
}

TEST_F(Bearings, AnEngineTurnsTheHangingPartAboutItsAxisAgainstTheFacesDirection) {
  Block* carrier = Carrier();
  Root* hanging = Hang(carrier, Vector3::up);
  ASSERT_NE(hanging, nullptr);
  Step();  // the bearing's first frame: the face's multiplier becomes -1
  ASSERT_EQ(carrier->GetMultiplierBySide(Side::Up), -1);
  engine::ConfigurableJoint* joint = hanging->configurableJoint();
  EXPECT_EQ(joint->angularXDrive().positionDamper, 0.f) << "the free preset does not drive";
  // The last argument says whether the face is driven: with false the speed is given but must not
  // turn the part.
  carrier->SetSpeed(Side::Up, 5, false);
  StepSeconds(0.5);
  EXPECT_LT(hanging->rigidbody()->angularVelocity().magnitude(), 0.5f) << "not driven: no turn of its own";

  carrier->SetSpeed(Side::Up, 5, true);
  StepSeconds(2);
  // Turns the world velocity into the part's own axes, where y is the free one.
  const Vector3 w = hanging->transform()->InverseTransformDirection(hanging->rigidbody()->angularVelocity());
  // Speed 5 times the face's -1.
  EXPECT_NEAR(w.y, -5.f, 0.5f);
  EXPECT_NEAR(w.x, 0.f, 0.2f);
  EXPECT_NEAR(w.z, 0.f, 0.2f);
  EXPECT_NEAR(hanging->transform()->position().y, 1.f, 0.05f) << "held on the bearing";
}

TEST_F(Bearings, ASeatSteeredBearingSettlesAtTheAngleTimesTheFacesDirection) {
  Block* carrier = Carrier();
  Bearing* bearing = construction_testing::PlaceBearing(*carrier, Vector3::up);
  // Set before hanging, because the preset is already expected on the joint right after
  // HangOnBearing, before any frame. That is why Hang isn't used here.
  bearing->IsControlledBySeat = true;
  Root* hanging = construction_testing::HangOnBearing(*bearing, *Part("blocks/block", Vector3::up));
  ASSERT_NE(hanging, nullptr);
  EXPECT_EQ(hanging->configurableJoint()->angularYZDrive().positionSpring,
            game::GameConstants::SeatDrive.positionSpring);
  // Lets the face flip to -1 first, so that the 90 set next settles at -90.
  Step();
  carrier->SetBearingRotation(Side::Up, 90);
  StepSeconds(3);
  EXPECT_NEAR(YawOf(hanging), -90.f, 3.f);
}

TEST_F(Bearings, DeletingTheCarryingBlocksJointsFreesEveryHangingRootInFaceOrder) {
  Block* carrier = Carrier();
  std::vector<Root*> hanging;
  // Hung in another order than the one expected below, so a pass can't come from insertion order.
  for (const Vector3& out : {Vector3::up, Vector3::right, Vector3::forward, Vector3::left}) {
    hanging.push_back(Hang(carrier, out));
    ASSERT_NE(hanging.back(), nullptr);
    hanging.back()->debugLog = true;
  }
  ASSERT_EQ(carrierRoot->rigidbodies.size(), 4u);
  Step();
  // Drops what building logged, leaving the lines of the deletion.
  logs.clear();
  Root::DeleteBlockJoints(carrier);
  std::vector<std::string> order;
  for (auto& l : logs)
    if (l.text.find("delete joint") != std::string::npos) order.push_back(l.text.substr(1, l.text.find(']') - 1));
  const std::vector<std::string> expected{hanging[2]->gameObject()->name(), hanging[3]->gameObject()->name(),
                                          hanging[1]->gameObject()->name(), hanging[0]->gameObject()->name()};
  EXPECT_EQ(order, expected) << "Forward, Left, Right, Up";
  EXPECT_TRUE(carrier->joints.empty());
  EXPECT_TRUE(carrierRoot->rigidbodies.empty());
  // The part on the right has no carrier under it, unlike the one on top, so once freed it can
  // drop.
  const float before = hanging[1]->transform()->position().y;
  StepSeconds(0.5);
  for (Root* r : hanging) {
    EXPECT_EQ(r->configurableJoint(), nullptr);
    EXPECT_EQ(r->connectedToRoot(), nullptr);
    EXPECT_EQ(r->MultiblockAttachedToBearing.get(), nullptr);
  }
  // Half a second of free fall is about 1.2 units at ordinary gravity, well over the 0.5 asked
  // for.
  EXPECT_LT(hanging[1]->transform()->position().y, before - 0.5f) << "the freed Root beside it falls";
}

TEST_F(Bearings, AnchorsAreRecalculatedOntoTheBearingAndKinematicStateIsKept) {
  Block* carrier = Carrier();
  Root* hanging = Hang(carrier, Vector3::up);
  engine::ConfigurableJoint* joint = hanging->configurableJoint();
  EXPECT_EQ(joint->connectedAnchor(), Vector3(0, 1, 0));
  // Spoils the anchor, so that the value found afterwards must have been worked out anew.
  joint->SetConnectedAnchor(Vector3(5, 5, 5));
  hanging->rigidbody()->SetIsKinematic(true);
  hanging->RecalculateConnectedAnchor();
  EXPECT_EQ(joint->connectedAnchor(), Vector3(0, 1, 0));
  EXPECT_TRUE(hanging->rigidbody()->isKinematic());
  hanging->rigidbody()->SetIsKinematic(false);
  // Without the block it hangs from there is nothing to measure against: the call logs this, and
  // the body must still come out as dynamic as it went in.
  hanging->multiBlockConnectedTo.Reset();
  hanging->RecalculateConnectedAnchor();
  EXPECT_TRUE(Logged(" !multiBlockConnectedTo"));
  EXPECT_FALSE(hanging->rigidbody()->isKinematic());
}

TEST_F(Bearings, TheConnectedAnchorMeetsAJointAnchorSetOffTheRootsOrigin) {
  // A joint read back from a world file keeps the anchor it was saved with, which need not be the
  // Root's origin: the recalculated connected anchor must land on that same point.
  Block* carrier = Carrier();
  Root* hanging = Hang(carrier, Vector3::down);
  ASSERT_NE(hanging, nullptr);
  engine::ConfigurableJoint* joint = hanging->configurableJoint();
  // The part hangs at y -1, so an anchor 0.5 above its origin lies at -0.5 in the world. The
  // carrier sits at the origin, which makes that its connected anchor too.
  joint->SetAnchor(Vector3(0, 0.5f, 0));
  hanging->RecalculateConnectedAnchor();
  const Vector3 own = hanging->transform()->TransformPoint(joint->anchor());
  const Vector3 held = carrierRoot->transform()->TransformPoint(joint->connectedAnchor());
  EXPECT_LT(Vector3::Distance(own, held), 1e-4f) << "anchor at " << own.y << ", connected anchor at " << held.y;
  EXPECT_LT(Vector3::Distance(joint->connectedAnchor(), Vector3(0, -0.5f, 0)), 1e-4f);
}

TEST_F(Bearings, CarriedAsOneObjectAndLetGoUnlessKeptStatic) {
  Block* carrier = Carrier();
  Root* hanging = Hang(carrier, Vector3::up);
  engine::Rigidbody* body = hanging->rigidbody();
  // While carried, the hanging Root becomes a child of the carrier and its body is kinematic, so
  // it moves along instead of swinging on the joint.
  carrierRoot->ToWholeObject();
  ASSERT_EQ(carrierRoot->attachedRigidbodies.size(), 1u);
  EXPECT_TRUE(body->isKinematic());
  EXPECT_EQ(hanging->transform()->parent(), carrierRoot->transform());
  carrierRoot->ToNormalObject();
  EXPECT_FALSE(body->isKinematic());
  EXPECT_TRUE(body->useGravity());
  EXPECT_EQ(hanging->transform()->parent(), nullptr);

  carrierRoot->ToWholeObject();
  // Switched to static while carried: letting go must still undo the parenting but no longer wake
  // the body.
  carrierRoot->SetKinematic(true);
  carrierRoot->ToNormalObject();
  EXPECT_TRUE(body->isKinematic()) << "kept static by a gravity switch";
  EXPECT_EQ(hanging->transform()->parent(), nullptr);

  // Offline every Root is this player's: pushes and gravity apply at once.
  body->SetIsKinematic(false);
  hanging->SetPhysicsActive(false);
  EXPECT_FALSE(body->useGravity());
  // With the joint gone and gravity off, nothing but drag works against the push.
  hanging->DeleteJoint();
  Step();
  // VelocityChange leaves mass out of account, so a push of 2 should show as a speed of about 2.
  hanging->AddForce(Vector3(0, 0, 2), engine::ForceMode::VelocityChange);
  Step();
  EXPECT_NEAR(body->velocity().z, 2.f, 0.05f);
}

}  // namespace
