/*
 * Checks a four-wheeled car on spring suspension against hand-computed physics: rest height, wheel
 * load, driving, braking and steering. The fixture lays the ground and builds a default car before
 * each test; tests that need other masses or springs destroy that car and build their own.
 * Simulated time then passes, and heights, ground hits and wheel poses are compared with the
 * weight divided by the stiffness. The height helpers rely on the same radius, travel and
 * half-travel rest point that the wheels are built with.
 */
#include <algorithm>

#include "engine/physics/WheelCollider.h"
#include "tests/engine/physics/PhysicsFixture.h"

using namespace engine;
using physics_test::PhysicsTest;

namespace {

class CarTest : public PhysicsTest {
 protected:
  void SetUp() override {
    PhysicsTest::SetUp();
    Ground();
    Build(kMass, kSpring, 3000);
  }
  // Overwrites car and wheels without destroying the previous car, so a test that wants other
  // values destroys the old one first; otherwise two cars would stand in the same place.
  void Build(float mass, float spring, float damper) {
    // The car starts at height 1.0, above its default rest height of about 0.54, so it drops and
    // needs simulated time to settle before it is measured.
    car = Box({0, 1.0f, 0}, {2, 0.5f, 4}, mass, "car");
    // The front pair, at positive z, comes first: Drive picks the steered wheels by index and
    // depends on this order.
    const Vector3 corners[] = {{-0.9f, 0, 1.6f}, {0.9f, 0, 1.6f}, {-0.9f, 0, -1.6f}, {0.9f, 0, -1.6f}};
    for (int i = 0; i < 4; ++i) {
      auto* go = GameObject::Create("wheel");
      go->transform()->SetParent(car->transform());
      go->transform()->SetLocalPosition(corners[i]);
      wheels[i] = go->AddComponent<WheelCollider>();
      wheels[i]->SetRadius(kRadius);
      wheels[i]->SetSuspensionDistance(kTravel);
      wheels[i]->SetSuspensionSpring({spring, damper, 0.5f});
    }
  }
  // Height of the body when each spring carries a quarter of the weight.
  float RestHeight() const {
    // The load of 100 * 9.81 / 4 = 245 N presses the spring 245 / 20000 = 0.012 past the
    // half-travel point 0.15, so the body rests at 0.4 + 0.3 - 0.162 = 0.538. This uses the fixed
    // mass and spring and fits just the car from SetUp.
    const float compression = 0.5f * kTravel + kMass * 9.81f / 4.0f / kSpring;
    return kRadius + kTravel - compression;
  }
  // How far the springs are pressed past their rest point.
  float Sag() const { return kRadius + 0.5f * kTravel - car->transform()->position().y; }
  void Drive(float torque, float brake, float steer) {
    for (int i = 0; i < 4; ++i) {
      wheels[i]->SetMotorTorque(torque);
      wheels[i]->SetBrakeTorque(brake);
      if (i < 2) wheels[i]->SetSteerAngle(steer);
    }
  }
  static constexpr float kMass = 100, kRadius = 0.4f, kTravel = 0.3f, kSpring = 20000;
  GameObject* car = nullptr;
  WheelCollider* wheels[4] = {};
};

}  // namespace

TEST_F(CarTest, RestsOnSuspensionAtRestLength) {
  StepSeconds(3.0);
  EXPECT_NEAR(car->transform()->position().y, RestHeight(), 0.02f);
  for (auto* w : wheels) {
    EXPECT_TRUE(w->isGrounded());
    WheelHit hit;
    ASSERT_TRUE(w->GetGroundHit(hit));
    EXPECT_NEAR(hit.force, kMass * 9.81f / 4.0f, 30.0f);
    Vector3 p;
    Quaternion q;
    w->GetWorldPose(p, q);
    EXPECT_NEAR(p.y, kRadius, 0.02f);
  }
  EXPECT_NEAR(car->transform()->position().x, 0.0f, 0.03f);
  EXPECT_NEAR(car->transform()->position().z, 0.0f, 0.03f);
}

TEST_F(CarTest, DrivesBrakesAndSteers) {
  StepSeconds(1.0);
  Drive(30, 0, 0);
  StepSeconds(2.0);
  const float z = car->transform()->position().z;
  EXPECT_GT(z, 3.0f);
  EXPECT_LT(std::fabs(car->transform()->position().x), 0.05f * z);
  EXPECT_GT(wheels[0]->rpm(), 10.0f);
  Drive(0, 3000, 0);
  StepSeconds(2.0);
  EXPECT_LT(Body(car)->velocity().magnitude(), 0.05f);
  EXPECT_NEAR(wheels[0]->rpm(), 0.0f, 1.0f);
  Drive(30, 0, 25);
  StepSeconds(2.0);
  EXPECT_GT(car->transform()->position().x, 0.3f);  // steering right turns +Z towards +X
  EXPECT_GT(car->transform()->eulerAngles().y, 5.0f);
  // The upper bound rejects a slight left turn, should it be reported as an angle just below 360.
  EXPECT_LT(car->transform()->eulerAngles().y, 180.0f);
}

TEST_F(CarTest, SagsByItsWeightOverTheStiffness) {
  struct Case {
    float mass, spring, damper;
  };
  Object::DestroyImmediate(car);
  for (Case c : {Case{100, 20000, 3000}, Case{800, 35000, 4500}}) {
    SCOPED_TRACE(testing::Message() << c.mass << " kg on " << c.spring << " N/m");
    Build(c.mass, c.spring, c.damper);
    StepSeconds(3.0);
    const float expected = c.mass * 9.81f / (c.spring * 4.0f);
    EXPECT_NEAR(Sag(), expected, 0.05f * expected);
    for (auto* w : wheels) {
      WheelHit hit;
      ASSERT_TRUE(w->GetGroundHit(hit));
      EXPECT_NEAR(hit.force, c.mass * 9.81f / 4.0f, 0.1f * c.mass * 9.81f / 4.0f);
    }
    Object::DestroyImmediate(car);
  }
}

TEST_F(CarTest, ParkedCarStaysPutWhileAwake) {
  StepSeconds(2.0);
  const Vector3 parked = car->transform()->position();
  float lowest = 1e9f, highest = 0;
  for (int i = 0; i < 250; ++i) {
    // Waking the body before each step keeps it simulated, so the drift and force limits below
    // test the suspension and not a body that has gone to sleep.
    Body(car)->WakeUp();
    Step(1);
    WheelHit hit;
    ASSERT_TRUE(wheels[0]->GetGroundHit(hit));
    lowest = std::min(lowest, hit.force);
    if (i % 50 == 0)
      for (auto* w : wheels) {
        w->GetGroundHit(hit);
        printf("%d n=%g %g %g f=%g fs=%g ss=%g p=%g %g %g\n", i, hit.normal.x, hit.normal.y, hit.normal.z, hit.force,
               hit.forwardSlip, hit.sidewaysSlip, hit.point.x, hit.point.y, hit.point.z);
      }
    highest = std::max(highest, hit.force);
  }
  EXPECT_FALSE(Body(car)->IsSleeping());
  EXPECT_LT(Vector3::Distance(car->transform()->position(), parked), 0.001f);
  // A settled wheel carries a steady quarter of the weight.
  EXPECT_GT(lowest, 0.9f * kMass * 9.81f / 4.0f);
  EXPECT_LT(highest, 1.1f * kMass * 9.81f / 4.0f);
}

// A symmetric car at rest against the closed form: each of the n = 4 springs carries m·g/n, so each
// is pressed m·g/(k·n) past its rest point, all by the same amount, with a steady force.
TEST_F(CarTest, AParkedCarSitsAtItsWeightOverTheStiffnessOnEveryWheelAlike) {
  struct Case {
    float mass, spring, damper;
  };
  Object::DestroyImmediate(car);
  // The last two cases differ in the damper alone and must reach the same sag, 245.25 / 20000 =
  // 0.0123, since damping acts on motion and not on the resting balance.
  for (Case c : {Case{1000, 35000, 4500}, Case{100, 20000, 3000}, Case{100, 20000, 1000}}) {
    SCOPED_TRACE(testing::Message() << c.mass << " kg on " << c.spring << " N/m, damper " << c.damper);
    Build(c.mass, c.spring, c.damper);
    StepSeconds(3.0);
    const float quarter = c.mass * 9.81f / 4.0f;
    const float sag = quarter / c.spring;
    // The pressed range pools all four wheels over 100 frames, so one narrow spread rules out both
    // a tilted car and a bouncing one. The force range follows wheel 0 alone.
    float lowest = 1e9f, highest = -1e9f, weakest = 1e9f, strongest = -1e9f;
    for (int frame = 0; frame < 100; ++frame) {
      Body(car)->WakeUp();
      Step(1);
      for (auto* w : wheels) {
        Vector3 p;
        Quaternion q;
        w->GetWorldPose(p, q);
        // The mount's height above the wheel centre is how far the wheel hangs down; the rest of
        // the travel is compression. For the 100 kg cases that is 0.3 - (0.538 - 0.4) = 0.162.
        const float pressed = kTravel - (w->transform()->position().y - p.y);
        lowest = std::min(lowest, pressed);
        highest = std::max(highest, pressed);
      }
      WheelHit hit;
      ASSERT_TRUE(wheels[0]->GetGroundHit(hit));
      weakest = std::min(weakest, hit.force);
      strongest = std::max(strongest, hit.force);
    }
    EXPECT_LT(highest - lowest, 0.1e-3f) << "the four wheels are pressed alike";
    EXPECT_LT(strongest - weakest, 0.02f * quarter) << "a wheel at rest carries a steady load";
    EXPECT_NEAR(Sag(), sag, 0.01f * sag);
    EXPECT_NEAR(0.5f * (lowest + highest) - 0.5f * kTravel, sag, 0.01f * sag);
    Object::DestroyImmediate(car);
  }
}
