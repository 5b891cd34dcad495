/*
 * Checks the joint drive presets first as plain numbers and then by their effect in stepped
 * physics. The fixture builds a part whose joint leaves one turning axis free, a test puts a
 * preset on it and sets a target speed or angle, and the body's motion after some simulated time
 * shows whether the preset drives, steers or lets go.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Rigidbody.h"
#include "game/constants/GameConstants.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using game::GameConstants;

namespace {

class BearingPresetTest : public testing_support::TestWorld {
 protected:
  // A one-block part hanging on a bearing face of a static block: linear and two angular axes locked.
  ConfigurableJoint* Bearing(int freeAngular) {
    auto* part = GameObject::Create("part");
    part->transform()->SetPosition({0, 5, 0});
    part->AddComponent<BoxCollider>();
    // Kept in the fixture for the tests to read; each call to Bearing replaces it.
    body = part->AddComponent<Rigidbody>();
    body->SetDrag(0.1f);
    body->SetAngularDrag(1.0f);
    auto* j = part->AddComponent<ConfigurableJoint>();
    for (int i = 0; i < 6; ++i) j->SetMotion(i, ConfigurableJointMotion::Locked);
    // Motions 0 to 2 are linear and 3 to 5 angular, so freeAngular 1 frees motion 4, the turn
    // about y.
    j->SetMotion(3 + freeAngular, ConfigurableJointMotion::Free);
    return j;
  }
  // X has its own drive while Y and Z share one; setting both makes the preset act whichever axis
  // is free.
  static void Apply(ConfigurableJoint* j, const JointDrive& d) {
    j->SetAngularXDrive(d);
    j->SetAngularYZDrive(d);
  }
  // Heading of the forward vector in degrees: (0.5, 0, 0.866) gives 30.
  static float Yaw(const Transform* t) { return Mathf::Atan2(t->forward().x, t->forward().z) * Mathf::Rad2Deg; }
  Rigidbody* body = nullptr;
};

}  // namespace

TEST(GameConstants, PresetValues) {
  struct Case {
    const JointDrive& drive;
    float spring, damper, force;
  };
  for (const Case& c : {Case{GameConstants::MotorDrive, 0, 50000, 50000}, Case{GameConstants::FreeDrive, 0, 0, 50000},
                        Case{GameConstants::SeatDrive, 200000, 50000, 50000}}) {
    EXPECT_EQ(c.drive.positionSpring, c.spring);
    EXPECT_EQ(c.drive.positionDamper, c.damper);
    EXPECT_EQ(c.drive.maximumForce, c.force);
  }
  EXPECT_FLOAT_EQ(GameConstants::doubleClickInterval, 0.5f);
}

TEST_F(BearingPresetTest, MotorPresetReachesTargetSpeedOnFreeXAndY) {
  for (int axis : {0, 1}) {
    auto* j = Bearing(axis);
    Apply(j, GameConstants::MotorDrive);
    Vector3 w = Vector3::zero;
    w[axis] = 5.0f;
    j->SetTargetAngularVelocity(w);
    StepSeconds(0.3);
    EXPECT_NEAR(body->angularVelocity()[axis], 5.0f, 0.1f) << axis;
    // Both rounds build at the same spot, so the first part must be gone before the second
    // appears.
    Object::DestroyImmediate(j->gameObject());
  }
}

TEST_F(BearingPresetTest, SeatPresetSteersToAngleAndBack) {
  auto* j = Bearing(1);
  Apply(j, GameConstants::SeatDrive);
  j->SetTargetRotation(Quaternion::identity);
  StepSeconds(0.2);
  EXPECT_NEAR(Yaw(j->transform()), 0.0f, 1.0f);
  j->SetTargetRotation(Quaternion::AngleAxis(30, Vector3::up));
  StepSeconds(1.0);
  EXPECT_NEAR(Yaw(j->transform()), 30.0f, 1.0f);
  // Going back to identity shows that the target is an absolute angle, not a turn added to the
  // present one.
  j->SetTargetRotation(Quaternion::identity);
  StepSeconds(1.0);
  EXPECT_NEAR(Yaw(j->transform()), 0.0f, 1.0f);
}

TEST_F(BearingPresetTest, MotorThenFreeLeavesTheBearingCoasting) {
  auto* j = Bearing(1);
  Apply(j, GameConstants::MotorDrive);
  j->SetTargetAngularVelocity({0, 5, 0});
  StepSeconds(0.5);
  // The target speed of 5 stays set, but with no damper it no longer pulls on the body.
  Apply(j, GameConstants::FreeDrive);
  EXPECT_EQ(j->angularXDrive().positionDamper, 0.0f);
  EXPECT_EQ(j->angularYZDrive().positionSpring, 0.0f);
  const float w0 = body->angularVelocity().y;
  // 25 steps of 0.02 s, each keeping 0.98 of the speed: 0.98^25 is about 0.60, so 5 falls to about
  // 3.
  Step(25);
  // Only the body's angular drag slows it now.
  EXPECT_NEAR(body->angularVelocity().y, w0 * std::pow(1.0f - 1.0f * 0.02f, 25.0f), 0.1f);
}
