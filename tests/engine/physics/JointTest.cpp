/*
 * Drives joints on boxes hung in mid-air and compares the resulting motion with values worked out
 * by hand. Most tests lock all six motions, free or limit the one under study, set a drive and
 * then step the world. A joint given no connected body holds its box to the world, so height near
 * 5 shows that it still carries the weight. JointDrive values are spring, damper and maximum
 * force, in that order. Expected values assume a fixed step of 0.02 s, so changing the step size
 * can move the tolerances that depend on it.
 */
#include <cmath>

#include "engine/core/Time.h"
#include "engine/physics/ConfigurableJoint.h"
#include "tests/engine/physics/PhysicsFixture.h"

using namespace engine;
using physics_test::PhysicsTest;
using Motion = ConfigurableJointMotion;

namespace {

// Must sit on the same object as the joint. The running count lets a test tell one break from
// repeated ones, and lastForce keeps the value from the latest call.
class BreakListener : public Behaviour {
  TINKER_COMPONENT(BreakListener)
 public:
  void OnJointBreak(float force) override {
    ++count;
    lastForce = force;
  }
  int count = 0;
  float lastForce = 0;
};

// Motions 0 to 2 are linear x, y, z and 3 to 5 angular x, y, z, so freeAngular must be 0, 1 or 2.
// Passing 1 frees motion 4, a spin about y, while the three linear locks keep the box in place.
ConfigurableJoint* Bearing(GameObject* go, int freeAngular) {
  auto* j = go->AddComponent<ConfigurableJoint>();
  for (int i = 0; i < 6; ++i) j->SetMotion(i, Motion::Locked);
  j->SetMotion(3 + freeAngular, Motion::Free);
  return j;
}

// Heading of the forward vector about y: +Z gives 0 and +X gives 90. The result wraps at 180
// degrees, so adding up turns needs differences between readings.
float YawDegrees(const Transform* t) {
  const Vector3 f = t->forward();
  return Mathf::Atan2(f.x, f.z) * Mathf::Rad2Deg;
}

}  // namespace

TEST_F(PhysicsTest, DamperDriveReachesTargetAngularVelocityOnEachAxis) {
  for (int axis : {0, 1, 2}) {
    auto* go = Box({0, 5, 0}, Vector3::one, 1.0f);
    auto* j = Bearing(go, axis);
    // With a zero spring, the damper alone pulls the spin towards the target velocity, which makes
    // the drive a motor.
    const JointDrive motor{0, 50000, 50000};
    j->SetAngularXDrive(motor);
    // X has its own drive while Y and Z share one; setting both lets the same loop body serve all
    // three axes.
    j->SetAngularYZDrive(motor);
    Vector3 target = Vector3::zero;
    target[axis] = 5.0f;
    j->SetTargetAngularVelocity(target);
    StepSeconds(0.3);
    EXPECT_NEAR(Body(go)->angularVelocity()[axis], 5.0f, 0.1f) << "axis " << axis;
    EXPECT_NEAR(go->transform()->position().y, 5.0f, 0.01f);
    // The next pass creates its box at the same spot, so this one has to be gone at once.
    Object::DestroyImmediate(go);
  }
}

TEST_F(PhysicsTest, FreeYBearingSpinsMoreThanTwoTurns) {
  auto* go = Box({0, 5, 0}, Vector3::one, 1.0f);
  auto* j = Bearing(go, 1);
  j->SetAngularYZDrive({0, 50000, 50000});
  j->SetTargetAngularVelocity({0, 6, 0});
  float turned = 0, lastYaw = YawDegrees(go->transform());
  // 150 steps are 3 s, and 6 rad/s over that time is about 1031 degrees, leaving room for spin-up
  // above the 720 asked for. One step turns about 7 degrees, far below the 180 at which DeltaAngle
  // would become ambiguous.
  for (int i = 0; i < 150; ++i) {
    Step(1);
    const float yaw = YawDegrees(go->transform());
    turned += Mathf::DeltaAngle(lastYaw, yaw);
    lastYaw = yaw;
  }
  EXPECT_GT(turned, 720.0f);  // positive: +Z turns towards +X
  EXPECT_NEAR(go->transform()->position().y, 5.0f, 0.01f);
}

TEST_F(PhysicsTest, SpringDriveTurnsToTargetRotationAndBack) {
  auto* go = Box({0, 5, 0}, Vector3::one, 1.0f);
  auto* j = Bearing(go, 1);
  const JointDrive seat{200000, 50000, 50000};
  j->SetAngularXDrive(seat);
  j->SetAngularYZDrive(seat);
  j->SetTargetRotation(Quaternion::AngleAxis(30, Vector3::up));
  StepSeconds(1.0);
  EXPECT_NEAR(YawDegrees(go->transform()), 30.0f, 1.0f);
  // Identity is the pose the box had when the joint was made, so the spring has to bring the yaw
  // back to 0.
  j->SetTargetRotation(Quaternion::identity);
  StepSeconds(1.0);
  EXPECT_NEAR(YawDegrees(go->transform()), 0.0f, 1.0f);
}

TEST_F(PhysicsTest, FreeAxisWithoutDriveSlowsOnlyByAngularDrag) {
  auto* go = Box({0, 5, 0}, Vector3::one, 1.0f);
  Body(go)->SetAngularDrag(1.0f);
  auto* j = Bearing(go, 1);
  // Spring and damper are both zero, so the large maximum force has nothing to cap and the drive
  // must not brake the spin.
  j->SetAngularYZDrive({0, 0, 50000});
  Step(1);
  Body(go)->SetAngularVelocity({0, 4, 0});
  Step(25);
  // Drag 1 removes 2% of the speed per 0.02 s step: 4 * 0.98^25 is about 2.41 rad/s.
  EXPECT_NEAR(Body(go)->angularVelocity().y, 4.0f * std::pow(1.0f - 0.02f, 25.0f), 0.05f);
}

TEST_F(PhysicsTest, LockedJointHoldsHeavyBody) {
  auto* go = Box({0, 5, 0}, Vector3::one, 10.0f);
  auto* j = go->AddComponent<ConfigurableJoint>();
  for (int i = 0; i < 6; ++i) j->SetMotion(i, Motion::Locked);
  // Anchored at the middle of the top face, so the 98 N weight hangs below the held point.
  j->SetAnchor({0, 0.5f, 0});
  StepSeconds(2.0);
  EXPECT_LT(Vector3::Distance(go->transform()->position(), {0, 5, 0}), 0.01f);
}

TEST_F(PhysicsTest, LinearSpringSagsByWeightOverStiffness) {
  auto* go = Box({0, 5, 0}, Vector3::one, 1.0f);
  auto* j = go->AddComponent<ConfigurableJoint>();
  for (int i = 0; i < 6; ++i) j->SetMotion(i, Motion::Locked);
  j->SetYMotion(Motion::Free);
  j->SetYDrive({1000, 20, Mathf::Infinity});
  StepSeconds(3.0);
  const float sag = 5.0f - go->transform()->position().y;
  EXPECT_NEAR(sag, 9.81f / 1000.0f, 0.2f * 0.00981f);
}

// A 1 kg body pulled 1 m along z by a critically damped spring (k 100, c 20): with a cap of 5 N it
// accelerates at 5 m/s^2 (0.1 m at 0.2 s); without one it follows 1 - (1 + 10t)e^(-10t) (0.594 m).
TEST_F(PhysicsTest, SpringDriveForceIsClampedToMaximumForce) {
  struct Case {
    float cap, expected;
  };
  // The spring starts at 100 N, so a cap of 5 binds for the whole 0.2 s, while a cap of 1000 is
  // never reached and must give the same result as no cap.
  for (Case c : {Case{5, 0.1f}, Case{1000, 1.0f - 3.0f * std::exp(-2.0f)},
                 Case{Mathf::Infinity, 1.0f - 3.0f * std::exp(-2.0f)}}) {
    auto* go = Box({0, 5, 0}, Vector3::one, 1.0f);
    Body(go)->SetUseGravity(false);
    auto* j = go->AddComponent<ConfigurableJoint>();
    for (int i = 0; i < 6; ++i) j->SetMotion(i, Motion::Locked);
    j->SetZMotion(Motion::Free);
    j->SetZDrive({100, 20, c.cap});
    j->SetTargetPosition({0, 0, 1});
    StepSeconds(0.2);
    // Only the distance is compared; the direction of travel is left open here.
    EXPECT_NEAR(std::fabs(go->transform()->position().z), c.expected, 0.05f * c.expected) << "cap " << c.cap;
    Object::DestroyImmediate(go);
  }
}

// At rest the spring balances the damper's pull towards the target velocity: offset c*v/k = 0.1 m
// (k 100, c 10, v 1 m/s).
TEST_F(PhysicsTest, SpringDriveRestsAheadByTargetVelocity) {
  for (float cap : {Mathf::Infinity, 1000.0f}) {
    auto* go = Box({0, 5, 0}, Vector3::one, 1.0f);
    Body(go)->SetUseGravity(false);
    auto* j = go->AddComponent<ConfigurableJoint>();
    for (int i = 0; i < 6; ++i) j->SetMotion(i, Motion::Locked);
    j->SetXMotion(Motion::Free);
    j->SetXDrive({100, 10, cap});
    j->SetTargetVelocity({1, 0, 0});
    StepSeconds(3.0);
    EXPECT_NEAR(std::fabs(go->transform()->position().x), 0.1f, 0.005f) << "cap " << cap;
    EXPECT_NEAR(Body(go)->velocity().x, 0.0f, 0.01f) << "cap " << cap;
    Object::DestroyImmediate(go);
  }
}

// With k 9999 on 0.3 kg the spring's natural frequency is about 183 rad/s, or 3.7 radians per
// step. Plain explicit integration diverges above 2, so this checks that the drive is solved in a
// way that stays stable.
TEST_F(PhysicsTest, StiffSuspensionOnLightBodyStaysStable) {
  auto* go = Box({0, 5, 0}, {0.5f, 0.2f, 0.5f}, 0.3f);
  auto* j = go->AddComponent<ConfigurableJoint>();
  for (int i = 0; i < 6; ++i) j->SetMotion(i, Motion::Locked);
  j->SetYMotion(Motion::Limited);
  j->SetLinearLimit({0.5f, 0, 0});
  j->SetYDrive({9999, 10, Mathf::Infinity});
  float worst = 0;
  for (int i = 0; i < 200; ++i) {
    Step(1);
    worst = std::max(worst, std::fabs(go->transform()->position().y - 5.0f));
    // A kick of 20 N s gives 0.3 kg about 67 m/s. It acts from the next step on, leaving 149 steps
    // for the swing to die down before the final speed check.
    if (i == 50) Body(go)->AddForce({0, 20, 0}, ForceMode::Impulse);
  }
  EXPECT_LT(worst, 0.5f);
  EXPECT_LT(std::fabs(Body(go)->velocity().y), 0.5f);
}

TEST_F(PhysicsTest, BreakForceFiresCallbackOnceAndRemovesJoint) {
  auto* go = Box({0, 5, 0}, Vector3::one, 10.0f);
  auto* listener = go->AddComponent<BreakListener>();
  auto* j = go->AddComponent<ConfigurableJoint>();
  for (int i = 0; i < 6; ++i) j->SetMotion(i, Motion::Locked);
  j->SetBreakForce(50.0f);  // the body weighs 98 N
  StepSeconds(1.0);
  EXPECT_EQ(listener->count, 1);
  EXPECT_GT(listener->lastForce, 50.0f);
  EXPECT_EQ(go->GetComponent<ConfigurableJoint>(), nullptr);
  // A body still held would be at 5; one second of free fall is nearly 5 m.
  EXPECT_LT(go->transform()->position().y, 4.0f);
}

TEST_F(PhysicsTest, ChangingConnectedBodyKeepsThePose) {
  auto* base = Box({0, 5, 0}, Vector3::one, 2.0f, "base");
  Body(base)->SetIsKinematic(true);
  auto* arm = Box({1.5f, 5, 0}, Vector3::one, 1.0f, "arm");
  arm->transform()->SetRotation(Quaternion::AngleAxis(20, Vector3::up));
  auto* j = arm->AddComponent<ConfigurableJoint>();
  for (int i = 0; i < 6; ++i) j->SetMotion(i, Motion::Locked);
  j->SetConnectedBody(Body(base));
  StepSeconds(0.5);
  const Vector3 p0 = arm->transform()->position();
  const Quaternion q0 = arm->transform()->rotation();
  EXPECT_LT(Vector3::Distance(p0, {1.5f, 5, 0}), 0.01f);
  // Without a connected body the joint ties the arm to the world where it now is, so it must
  // neither fall nor snap to an earlier pose.
  j->SetConnectedBody(nullptr);
  StepSeconds(0.5);
  EXPECT_LT(Vector3::Distance(arm->transform()->position(), p0), 0.01f);
  EXPECT_LT(Quaternion::Angle(arm->transform()->rotation(), q0), 0.5f);
  j->SetConnectedBody(Body(base));
  // Moved only after reconnecting: the joint takes up the current offset first, so raising the
  // base by 1 must raise the arm from 5 to 6 with its 20 degree turn unchanged.
  base->transform()->SetPosition({0, 6, 0});  // the arm follows its new carrier
  StepSeconds(0.5);
  EXPECT_LT(Vector3::Distance(arm->transform()->position(), {1.5f, 6, 0}), 0.02f);
  EXPECT_LT(Quaternion::Angle(arm->transform()->rotation(), q0), 0.5f);
}

TEST_F(PhysicsTest, HingeMotorAndFixedJoint) {
  auto* wheel = Box({0, 5, 0}, Vector3::one, 1.0f);
  auto* hinge = wheel->AddComponent<HingeJoint>();
  hinge->SetAxis(Vector3::up);
  // The motor speed is in degrees per second while angularVelocity is in radians, hence 180
  // against PI below.
  hinge->SetMotor({180.0f, 1000.0f, false});
  hinge->SetUseMotor(true);
  auto* stuck = Box({3, 5, 0}, Vector3::one, 1.0f);
  stuck->AddComponent<FixedJoint>();
  StepSeconds(0.5);
  EXPECT_NEAR(Body(wheel)->angularVelocity().y, Mathf::PI, 0.05f);
  EXPECT_LT(Vector3::Distance(stuck->transform()->position(), {3, 5, 0}), 0.01f);
}

TEST_F(PhysicsTest, LinearMotorAndLimitsAlongJointAxes) {
  auto* slider = Box({0, 5, 0}, Vector3::one, 1.0f);
  Body(slider)->SetUseGravity(false);
  auto* j = slider->AddComponent<ConfigurableJoint>();
  for (int i = 0; i < 6; ++i) j->SetMotion(i, Motion::Locked);
  j->SetZMotion(Motion::Limited);
  j->SetLinearLimit({1.0f, 0, 0});
  j->SetZDrive({0, 1000, 1000});
  j->SetTargetVelocity({0, 0, 2});
  // At 2 m/s the slider covers about 0.6 m in this time, still short of the 1 m limit, so the
  // motor speed can be read undisturbed. The following second would carry it well past the limit.
  StepSeconds(0.3);
  EXPECT_NEAR(Body(slider)->velocity().z, 2.0f, 0.1f);
  StepSeconds(1.0);
  EXPECT_NEAR(slider->transform()->position().z, 1.0f, 0.02f);  // held at the limit
  EXPECT_NEAR(slider->transform()->position().x, 0.0f, 0.005f);
  // A spring drive moves it to the target position along the same axis.
  j->SetZDrive({500, 50, Mathf::Infinity});
  // A leftover target velocity of 2 would shift the rest position by c*v/k = 50 * 2 / 500 = 0.2 m,
  // ten times the tolerance.
  j->SetTargetVelocity(Vector3::zero);
  j->SetTargetPosition({0, 0, -0.5f});
  StepSeconds(2.0);
  EXPECT_NEAR(slider->transform()->position().z, -0.5f, 0.02f);
}

TEST_F(PhysicsTest, BreakTorqueAndCollisionBetweenJoinedBodies) {
  auto* go = Box({0, 5, 0}, Vector3::one, 1.0f);
  auto* listener = go->AddComponent<BreakListener>();
  auto* j = go->AddComponent<ConfigurableJoint>();
  for (int i = 0; i < 6; ++i) j->SetMotion(i, Motion::Locked);
  j->SetBreakTorque(5.0f);
  // The first two steps show that merely holding the box does not break the joint; the 500 torque
  // afterwards is a hundred times the limit.
  Step(2);
  EXPECT_EQ(listener->count, 0);
  Body(go)->AddTorque({0, 0, 500}, ForceMode::Force);
  Step(2);
  EXPECT_EQ(listener->count, 1);

  // Overlapping bodies joined with collision enabled push apart; with it disabled they stay.
  auto* a = Box({10, 5, 0}, Vector3::one, 1.0f, "a");
  // Being kinematic, this box cannot be pushed away, so the whole separation shows up in the other
  // one.
  Body(a)->SetIsKinematic(true);
  auto* b = Box({10.5f, 5, 0}, Vector3::one, 1.0f, "b");
  Body(b)->SetUseGravity(false);
  // Its motions keep their defaults, which leave the box free to slide out along x. Unit boxes 0.5
  // apart overlap by half and part at about x = 11.
  auto* free = b->AddComponent<ConfigurableJoint>();
  free->SetConnectedBody(Body(a));
  StepSeconds(0.5);
  EXPECT_NEAR(b->transform()->position().x, 10.5f, 0.01f);
  free->SetEnableCollision(true);
  StepSeconds(0.5);
  EXPECT_GT(b->transform()->position().x, 10.9f);
}

TEST_F(PhysicsTest, SpringJointHangsByWeightOverStiffness) {
  auto* go = Box({0, 5, 0}, Vector3::one, 1.0f);
  auto* s = go->AddComponent<SpringJoint>();
  s->SetSpring(200.0f);
  s->SetDamper(10.0f);
  StepSeconds(3.0);
  // The weight stretches the spring by 9.81 / 200, about 0.049 m.
  EXPECT_NEAR(5.0f - go->transform()->position().y, 9.81f / 200.0f, 0.005f);
  EXPECT_NEAR(go->transform()->position().x, 0.0f, 1e-3f);
}

TEST_F(PhysicsTest, JointSurvivesItsBodyTurningKinematicAndBack) {
  auto* go = Box({0, 5, 0}, Vector3::one, 2.0f);
  auto* j = go->AddComponent<ConfigurableJoint>();
  for (int i = 0; i < 6; ++i) j->SetMotion(i, Motion::Locked);
  Step(5);
  Body(go)->SetIsKinematic(true);
  // Puts the body back exactly where the joint was made, so the joint has no offset to correct
  // once the body is dynamic again. If the joint had been lost, the body would then fall nearly 5
  // m in the last second.
  go->transform()->SetPosition({0, 5.0f, 0});
  Step(5);
  Body(go)->SetIsKinematic(false);
  StepSeconds(1.0);
  EXPECT_LT(Vector3::Distance(go->transform()->position(), {0, 5, 0}), 0.01f);
}
