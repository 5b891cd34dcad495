/*
 * Checks the state a block keeps per face: multiplier, bearing angle, joint and bearing, all
 * looked up by Side. Each test takes a real block out of a placed part. Where a motor is needed, a
 * loose joint is attached to a face, and speed or angle set on the block is then read back from
 * that joint. The later tests go from world positions to faces and ask whether a new bearing would
 * fit there.
 */
#include <gtest/gtest.h>

#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Rigidbody.h"
#include "game/constants/GameConstants.h"
#include "tests/game/construction/ConstructionFixture.h"

using engine::Vector3;
using game::Block;
using game::Side;

namespace {

class Blocks : public construction_testing::ConstructionWorld {
 protected:
  // The part keeps ownership; the caller gets a plain pointer to its first block, or null when no
  // part could be made.
  Block* NewBlock(const Vector3& at = Vector3::zero) {
    game::MultiBlock* m = Part("blocks/block", at);
    return m ? m->Blocks()[0].get() : nullptr;
  }
  // A joint on a body of its own, as a hanging Root would carry.
  engine::ConfigurableJoint* HangingJoint() {
    auto* go = engine::GameObject::Create("hanging");
    go->AddComponent<engine::Rigidbody>()->SetUseGravity(false);
    return go->AddComponent<engine::ConfigurableJoint>();
  }
};

TEST_F(Blocks, ANewBlockHasUnitMultipliersAndNoAngles) {
  Block* b = NewBlock();
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->ItemType, game::ItemKind::block) << "copied from its part";
  EXPECT_EQ(b->MultiBlock->Blocks()[0].get(), b);
  // The six real faces must hold the Side values 0 to 5, because this loop casts plain integers.
  // None, X, Y and Z lie outside that range and answer with neutral values.
  for (int s = 0; s < 6; ++s) {
    EXPECT_EQ(b->GetMultiplierBySide(static_cast<Side>(s)), 1);
    EXPECT_EQ(b->GetBearingRotation(static_cast<Side>(s)), 0.f);
  }
  for (Side s : {Side::None, Side::X, Side::Y, Side::Z}) {
    EXPECT_EQ(b->GetMultiplierBySide(s), 0);
    EXPECT_EQ(Block::GetAxisBySide(s), Vector3::zero);
    EXPECT_EQ(b->GetJointBySide(s), nullptr);
  }
}

TEST_F(Blocks, OfflineToggleFlipsAtOnceAndOnlyFaceNamesCount) {
  Block* b = NewBlock();
  b->ToggleMultiplier(Side::Up);
  EXPECT_EQ(b->GetMultiplierBySide(Side::Up), -1);
  b->ToggleMultiplier(Side::Up);
  EXPECT_EQ(b->GetMultiplierBySide(Side::Up), 1);
  // None of these three calls names a face: X is an axis, and the text lookup is case-sensitive,
  // so "left" is ignored while "Left" flips the face.
  b->ToggleMultiplier(Side::X);
  b->ToggleMultiplier(std::string("X"));
  b->ToggleMultiplier(std::string("left"));
  for (int s = 0; s < 6; ++s) EXPECT_EQ(b->GetMultiplierBySide(static_cast<Side>(s)), 1);
  b->ToggleMultiplier(std::string("Left"));
  EXPECT_EQ(b->GetMultiplierBySide(Side::Left), -1);
}

TEST_F(Blocks, SpeedAndAngleDriveTheFacesJoint) {
  Block* b = NewBlock();
  engine::ConfigurableJoint* joint = HangingJoint();
  b->SetJointBySide(Side::Left, joint);
  EXPECT_EQ(b->GetJointBySide(Side::Left), joint);
  ASSERT_EQ(b->joints.size(), 1u);
  b->AddJoint(joint);
  EXPECT_EQ(b->joints.size(), 1u) << "each joint once";

  b->SetMultiplierBySide(Side::Left, -1);
  // The last argument picks the drive, MotorDrive for true and FreeDrive for false. The target
  // velocity stays at 10 about x in both cases.
  b->SetSpeed(Side::Left, 10, true);
  EXPECT_EQ(joint->targetAngularVelocity(), Vector3(10, 0, 0));
  EXPECT_EQ(joint->angularXDrive().positionDamper, game::GameConstants::MotorDrive.positionDamper);
  b->SetSpeed(Side::Left, 10, false);
  EXPECT_EQ(joint->targetAngularVelocity(), Vector3(10, 0, 0));
  EXPECT_EQ(joint->angularYZDrive().positionDamper, game::GameConstants::FreeDrive.positionDamper);

  b->SetBearingRotation(Side::Left, 30);
  EXPECT_LT(engine::Quaternion::Angle(joint->targetRotation(), engine::Quaternion::AngleAxis(-30, Vector3(-1, 0, 0))),
            0.01f);
  b->SetBearingRotation(Side::Forward, 30);  // no joint there: only stored
  EXPECT_EQ(b->GetBearingRotation(Side::Forward), 30.f);
  b->SetSpeed(Side::Up, 5, true);  // nothing to drive
}

TEST_F(Blocks, FacesTowardAPositionByEachRule) {
  Block* b = NewBlock(Vector3(4, 0, 0));
  auto* bearing = engine::GameObject::Create("bearing");
  b->SetBearing(bearing, Side::Right);
  EXPECT_EQ(b->GetSideByPosition(Vector3(4, 0, 0)), Side::Back) << "the centre: strict rule ties to z";
  EXPECT_EQ(b->GetBearing(Vector3(4, 0, 0)), bearing) << "the centre: first-maximum rule looks right";
  // The block's centre is at x = 4, so 0.6 above it means Up. Below, x = 3.4 is 0.6 to the left,
  // where no bearing sits, and 4.6 is 0.6 to the right.
  EXPECT_EQ(b->GetSideByPosition(Vector3(4, 0.6f, 0)), Side::Up);
  EXPECT_EQ(b->GetBearing(Vector3(3.4f, 0, 0)), nullptr);
  bearing->transform()->SetPosition(Vector3(4.6f, 0, 0));
  EXPECT_TRUE(b->IsThereBearing(*bearing));
}

TEST_F(Blocks, PlaceForANewBearingNeedsAFreeFaceAnEmptyCellBeyondAndASurface) {
  game::Root* root = FreeRoot();
  root->rigidbody()->SetIsKinematic(true);
  game::MultiBlock* part = Part("blocks/block", Vector3::zero);
  ASSERT_TRUE(part->SetRoot(root, true));
  Block* b = part->Blocks()[0].get();
  Step();  // colliders in the world
  // A probe on the right face, looking out of it: its back points into the block.
  auto* probe = engine::GameObject::Create("probe");
  // With the block centred on zero its right face is at x = 0.5, so the probe floats 0.2 in front
  // of it.
  probe->transform()->SetPosition(Vector3(0.7f, 0, 0));
  probe->transform()->SetForward(Vector3(1, 0, 0));
  EXPECT_TRUE(b->IsTherePlaceForNewBearingAndNoBlock(*probe));

  probe->transform()->SetPosition(Vector3(3, 0, 0));  // in the air, nothing behind it within reach
  EXPECT_FALSE(b->IsTherePlaceForNewBearingAndNoBlock(*probe));

  probe->transform()->SetPosition(Vector3(0.7f, 0, 0));
  auto* bearing = engine::GameObject::Create("bearing");
  b->SetBearing(bearing, Side::Right);
  EXPECT_FALSE(b->IsTherePlaceForNewBearingAndNoBlock(*probe));
  // Freeing the face again leaves the neighbour at x = 1 as the one reason for the last refusal.
  b->SetBearing(nullptr, Side::Right);
  ASSERT_TRUE(Part("blocks/block", Vector3(1, 0, 0))->SetRoot(root, true));
  EXPECT_FALSE(b->IsTherePlaceForNewBearingAndNoBlock(*probe)) << "the next cell is taken";
}

}  // namespace
