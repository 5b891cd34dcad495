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
    car = Box({0, 1.0f, 0}, {2, 0.5f, 4}, kMass, "car");
    const Vector3 corners[] = {{-0.9f, 0, 1.6f}, {0.9f, 0, 1.6f}, {-0.9f, 0, -1.6f}, {0.9f, 0, -1.6f}};
    for (int i = 0; i < 4; ++i) {
      auto* go = GameObject::Create("wheel");
      go->transform()->SetParent(car->transform());
      go->transform()->SetLocalPosition(corners[i]);
      wheels[i] = go->AddComponent<WheelCollider>();
      wheels[i]->SetRadius(kRadius);
      wheels[i]->SetSuspensionDistance(kTravel);
      wheels[i]->SetSuspensionSpring({kSpring, 3000, 0.5f});
    }
  }
  // Height of the body when each spring carries a quarter of the weight.
  float RestHeight() const {
    const float compression = 0.5f * kTravel + kMass * 9.81f / 4.0f / kSpring;
    return kRadius + kTravel - compression;
  }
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
  EXPECT_LT(car->transform()->eulerAngles().y, 180.0f);
}
