#include <cmath>
#include <string>

#include "tests/engine/physics/PhysicsFixture.h"

using namespace engine;
using physics_test::PhysicsTest;

TEST_F(PhysicsTest, FreeFallOfOneSecond) {
  auto* go = Box({0, 10, 0}, Vector3::one, 1.0f);
  StepSeconds(1.0);
  EXPECT_NEAR(go->transform()->position().y - 10.0f, -4.905f, 0.05f);
  EXPECT_NEAR(Body(go)->velocity().y, -9.81f, 0.05f);
}

TEST_F(PhysicsTest, BoxLandsOnGroundAtHalfHeight) {
  Ground();
  auto* go = Box({0, 3, 0}, {1, 2, 1}, 2.0f);
  StepSeconds(3.0);
  EXPECT_NEAR(go->transform()->position().y, 1.0f, 0.02f);
  EXPECT_NEAR(go->transform()->position().x, 0.0f, 0.01f);
}

TEST_F(PhysicsTest, DragAndAngularDragDecayPerStep) {
  struct Case {
    float drag, angularDrag;
  };
  for (Case c : {Case{0.5f, 0.5f}, Case{2.0f, 5.0f}, Case{0.0f, 0.0f}}) {
    auto* go = Box({0, 0, 0}, Vector3::one, 1.0f);
    auto* rb = Body(go);
    rb->SetUseGravity(false);
    rb->SetDrag(c.drag);
    rb->SetAngularDrag(c.angularDrag);
    rb->SetVelocity({10, 0, 0});
    rb->SetAngularVelocity({0, 2, 0});
    Step(10);
    const float n = 10.0f;
    EXPECT_NEAR(rb->velocity().x, 10.0f * std::pow(1.0f - c.drag * 0.02f, n), 0.02f) << c.drag;
    EXPECT_NEAR(rb->angularVelocity().y, 2.0f * std::pow(1.0f - c.angularDrag * 0.02f, n), 0.01f) << c.angularDrag;
    Object::DestroyImmediate(go);
  }
}

TEST_F(PhysicsTest, HighDragSlowsByItsShareInsteadOfStopping) {
  for (float drag : {15.0f, 25.0f, 45.0f}) {
    auto* go = Box({0, 0, 0}, Vector3::one, 1.0f);
    auto* rb = Body(go);
    rb->SetUseGravity(false);
    rb->SetDrag(drag);
    rb->SetAngularDrag(drag);
    rb->SetVelocity({10, 0, 0});
    rb->SetAngularVelocity({0, 2, 0});
    const float keep = 1.0f - drag * 0.02f;
    Step(1);
    EXPECT_NEAR(rb->velocity().x, 10.0f * keep, 1e-3f * 10.0f * keep) << drag;
    EXPECT_NEAR(rb->angularVelocity().y, 2.0f * keep, 1e-3f * 2.0f * keep) << drag;
    Step(1);
    EXPECT_NEAR(rb->velocity().x, 10.0f * keep * keep, 1e-3f * 10.0f * keep * keep) << drag;
    Object::DestroyImmediate(go);
  }
}

TEST_F(PhysicsTest, ForceModesChangeVelocityByMass) {
  struct Case {
    ForceMode mode;
    float mass;
    float expected;  // dv for a push of 10 during one step
  };
  const Case cases[] = {
      {ForceMode::Force, 1, 10 * 0.02f},
      {ForceMode::Force, 10, 1 * 0.02f},
      {ForceMode::Acceleration, 1, 10 * 0.02f},
      {ForceMode::Acceleration, 10, 10 * 0.02f},
      {ForceMode::Impulse, 1, 10},
      {ForceMode::Impulse, 10, 1},
      {ForceMode::VelocityChange, 1, 10},
      {ForceMode::VelocityChange, 10, 10},
  };
  for (const Case& c : cases) {
    auto* go = Box({0, 0, 0}, Vector3::one, c.mass);
    auto* rb = Body(go);
    rb->SetUseGravity(false);
    Step(1);
    rb->AddForce({10, 0, 0}, c.mode);
    Step(1);
    EXPECT_NEAR(rb->velocity().x, c.expected, 1e-3f) << static_cast<int>(c.mode) << " mass " << c.mass;
    Step(1);  // a continuous force lasts one step only
    EXPECT_NEAR(rb->velocity().x, c.expected, 1e-3f);
    Object::DestroyImmediate(go);
  }
}

// Thrown objects are made and pushed in one call: the push must reach the body's first step.
TEST_F(PhysicsTest, ForcesAndTorquesOnABodyMadeThisFrameAreKept) {
  struct Case {
    ForceMode mode;
    float linear;   // dv for a push of 10 on 2 kg during one step
    float angular;  // dw for a torque of 1 on a 2 kg unit cube (inertia 1/3)
  };
  const Case cases[] = {
      {ForceMode::Force, 10 / 2.0f * 0.02f, 1 * 3.0f * 0.02f},
      {ForceMode::Acceleration, 10 * 0.02f, 1 * 0.02f},
      {ForceMode::Impulse, 10 / 2.0f, 1 * 3.0f},
      {ForceMode::VelocityChange, 10, 1},
  };
  for (const Case& c : cases) {
    for (bool bodyFirst : {false, true}) {
      auto* go = GameObject::Create("thrown");
      Rigidbody* rb = nullptr;
      if (bodyFirst) rb = go->AddComponent<Rigidbody>();
      go->AddComponent<BoxCollider>()->SetSize(Vector3::one);
      if (!bodyFirst) rb = go->AddComponent<Rigidbody>();
      rb->SetMass(2);
      rb->SetUseGravity(false);
      rb->SetAngularDrag(0);
      rb->AddForce({10, 0, 0}, c.mode);
      rb->AddTorque({0, 1, 0}, c.mode);
      Step(1);
      const std::string what = std::to_string(static_cast<int>(c.mode)) + (bodyFirst ? " body first" : "");
      EXPECT_NEAR(rb->velocity().x, c.linear, 1e-3f) << what;
      EXPECT_NEAR(rb->angularVelocity().y, c.angular, 1e-3f) << what;
      Step(1);  // given once, not again at the next step
      EXPECT_NEAR(rb->velocity().x, c.linear, 1e-3f) << what;
      Object::DestroyImmediate(go);
    }
  }
}

TEST_F(PhysicsTest, PushAtPositionBeforeFirstStepSpinsTheBody) {
  auto* go = Box({0, 0, 0}, Vector3::one, 1.0f);
  auto* rb = Body(go);
  rb->SetUseGravity(false);
  rb->SetAngularDrag(0);
  rb->SetVelocity({0, 1, 0});
  rb->AddForceAtPosition({0, 0, 1}, {0.5f, 0, 0}, ForceMode::Impulse);
  Step(1);
  EXPECT_NEAR(rb->velocity().y, 1.0f, 1e-3f);  // the velocity set in the same frame stays too
  EXPECT_NEAR(rb->velocity().z, 1.0f, 1e-3f);
  // r x J = (0.5, 0, 0) x (0, 0, 1) = (0, -0.5, 0), over the unit cube's inertia of 1/6.
  EXPECT_NEAR(rb->angularVelocity().y, -3.0f, 1e-3f);
}

TEST_F(PhysicsTest, TorqueTurnsPositiveYFromZTowardX) {
  auto* go = Box({0, 0, 0}, Vector3::one, 1.0f);
  auto* rb = Body(go);
  rb->SetUseGravity(false);
  rb->SetAngularDrag(0);
  Step(1);
  rb->AddTorque({0, 1, 0}, ForceMode::VelocityChange);
  Step(10);
  EXPECT_NEAR(rb->angularVelocity().y, 1.0f, 1e-3f);
  EXPECT_GT((go->transform()->rotation() * Vector3::forward).x, 0.1f);
}

TEST_F(PhysicsTest, SleepingBodyWakesOnSmallForce) {
  Ground();
  auto* go = Box({0, 0.5f, 0}, Vector3::one, 1.0f);
  auto* rb = Body(go);
  StepSeconds(4.0);
  ASSERT_TRUE(rb->IsSleeping());
  const float x0 = go->transform()->position().x;
  rb->AddForce({0, 30, 0}, ForceMode::Force);
  Step(1);
  EXPECT_FALSE(rb->IsSleeping());
  EXPECT_GT(go->transform()->position().y, 0.5f);
  EXPECT_NEAR(go->transform()->position().x, x0, 1e-3f);
}

TEST_F(PhysicsTest, CompoundCentreOfMassOfThreeBoxes) {
  auto* root = GameObject::Create("machine");
  auto* rb = root->AddComponent<Rigidbody>();
  rb->SetUseGravity(false);
  const Vector3 at[] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
  const Vector3 size[] = {{1, 1, 1}, {1, 1, 1}, {1, 2, 1}};  // the last one has twice the volume
  for (int i = 0; i < 3; ++i) {
    auto* part = GameObject::Create("part");
    part->transform()->SetParent(root->transform());
    part->transform()->SetLocalPosition(at[i]);
    part->AddComponent<BoxCollider>()->SetSize(size[i]);
  }
  EXPECT_NEAR(rb->centerOfMass().x, (0 + 1 + 2 * 2) / 4.0f, 1e-4f);
  EXPECT_NEAR(rb->centerOfMass().y, 0.0f, 1e-4f);
  rb->SetCenterOfMass({0, 0, 0});
  EXPECT_EQ(rb->centerOfMass(), Vector3::zero);
  rb->ResetCenterOfMass();
  EXPECT_NEAR(rb->centerOfMass().x, 1.25f, 1e-4f);
  // A push through the centre of mass does not turn the machine.
  Step(1);
  rb->AddForceAtPosition({0, 0, 5}, root->transform()->TransformPoint(rb->centerOfMass()), ForceMode::Impulse);
  Step(5);
  EXPECT_NEAR(rb->angularVelocity().magnitude(), 0.0f, 1e-4f);
  // Removing a part moves the centre of mass at the next step.
  Object::DestroyImmediate(root->transform()->GetChild(2)->gameObject());
  Step(1);
  EXPECT_NEAR(rb->centerOfMass().x, 0.5f, 1e-4f);
}

TEST_F(PhysicsTest, KinematicBodyKeepsMassAndFollowsMovePosition) {
  auto* go = Box({0, 0, 0}, Vector3::one, 5.0f);
  auto* rb = Body(go);
  rb->SetIsKinematic(true);
  Step(5);
  EXPECT_NEAR(go->transform()->position().y, 0.0f, 1e-5f);
  rb->MovePosition({1, 0, 0});
  Step(1);
  EXPECT_NEAR(go->transform()->position().x, 1.0f, 1e-4f);
  EXPECT_FLOAT_EQ(rb->mass(), 5.0f);
  rb->SetIsKinematic(false);
  Step(1);
  rb->AddForce({0, 0, 10}, ForceMode::Impulse);
  Step(1);
  EXPECT_NEAR(rb->velocity().z, 2.0f, 1e-3f);
}

TEST_F(PhysicsTest, MovingTransformTeleportsBodyAndStaticColliderFollows) {
  auto* wall = Box({0, 0, 5}, {10, 10, 1});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vector3::forward, hit));
  EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
  wall->transform()->SetPosition({0, 0, 8});
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vector3::forward, hit));
  EXPECT_NEAR(hit.distance, 7.5f, 1e-3f);

  auto* go = Box({0, 0, 0}, Vector3::one, 1.0f);
  Body(go)->SetUseGravity(false);
  Step(1);
  go->transform()->SetPosition({3, 0, 0});
  Step(1);
  EXPECT_NEAR(go->transform()->position().x, 3.0f, 1e-4f);
  EXPECT_NEAR(Body(go)->position().x, 3.0f, 1e-4f);
}

TEST_F(PhysicsTest, ContinuousDetectionStopsFastSmallBody) {
  Box({0, 0, 5}, {10, 10, 0.1f});
  auto shoot = [&](CollisionDetectionMode mode) {
    auto* go = GameObject::Create("bullet");
    go->AddComponent<SphereCollider>()->SetRadius(0.05f);
    auto* rb = go->AddComponent<Rigidbody>();
    rb->SetUseGravity(false);
    rb->SetCollisionDetectionMode(mode);
    rb->SetVelocity({0, 0, 200});
    return go;
  };
  auto* fast = shoot(CollisionDetectionMode::ContinuousDynamic);
  StepSeconds(0.2);
  EXPECT_LT(fast->transform()->position().z, 5.0f);
}

// An awake body that did not move in a step leaves its transform alone, so its parts' world poses
// are not worked out again; one that moved, or was moved by the game, or whose parent moved, is written.
TEST_F(PhysicsTest, AStillBodyLeavesItsTransformAloneAndAMovingOneIsWritten) {
  auto* go = Box({0, 5, 0}, Vector3::one, 1.0f);
  Body(go)->SetUseGravity(false);
  auto* part = GameObject::Create("part");
  part->transform()->SetParent(go->transform(), false);
  part->transform()->SetLocalPosition({1, 0, 0});
  Step(2);
  Transform* t = go->transform();
  part->transform()->position();  // its world pose worked out, so a move of the body counts again
  const uint64_t still = part->transform()->poseVersion();
  Step(3);
  EXPECT_EQ(part->transform()->poseVersion(), still) << "nothing moved";
  EXPECT_FALSE(Body(go)->IsSleeping());

  Body(go)->SetVelocity({1, 0, 0});
  Step(1);
  EXPECT_NE(part->transform()->poseVersion(), still);
  EXPECT_NEAR(part->transform()->position().x, 1.02f, 1e-3f);
  Body(go)->SetVelocity(Vector3::zero);
  Step(1);

  // Moved by the game between steps: the body goes there and stays there.
  t->SetPosition({4, 5, 0});
  Step(2);
  EXPECT_NEAR(t->position().x, 4.f, 1e-4f);
  EXPECT_NEAR(part->transform()->position().x, 5.f, 1e-4f);

  // A body under a moving body follows Bullet's pose for it, not its parent's move.
  auto* rider = Box({4, 7, 0}, Vector3::one, 1.0f, "rider");
  Body(rider)->SetUseGravity(false);
  rider->transform()->SetParent(t, true);
  Step(2);
  Body(go)->SetVelocity({0, 0, 2});
  Step(1);
  EXPECT_NEAR(t->position().z, 0.04f, 1e-3f);
  EXPECT_NEAR(rider->transform()->position().z, 0.f, 1e-3f) << "the rider's own body did not move";
}
