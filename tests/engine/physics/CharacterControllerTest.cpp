#include "engine/physics/CharacterController.h"
#include "tests/engine/physics/PhysicsFixture.h"

using namespace engine;
using physics_test::PhysicsTest;

namespace {

class ControllerTest : public PhysicsTest {
 protected:
  CharacterController* Player(const Vector3& feet) {
    auto* go = GameObject::Create("player");
    go->transform()->SetPosition(feet);
    auto* cc = go->AddComponent<CharacterController>();
    cc->SetHeight(2.0f);
    cc->SetRadius(0.5f);
    cc->SetCenter({0, 1, 0});
    return cc;
  }
  // Walks with gravity for a number of fixed steps; returns the flags of the last move.
  int Walk(CharacterController* cc, const Vector3& perStep, int steps) {
    int flags = 0;
    for (int i = 0; i < steps; ++i) flags = cc->Move(perStep + Vector3(0, -0.05f, 0));
    return flags;
  }
};

}  // namespace

TEST_F(ControllerTest, LandsOnFloorAndIsGrounded) {
  Ground();
  auto* cc = Player({0, 1, 0});
  int flags = Walk(cc, Vector3::zero, 40);
  EXPECT_TRUE(flags & CollisionBelow);
  EXPECT_TRUE(cc->isGrounded());
  EXPECT_NEAR(cc->transform()->position().y, 0.0f, 0.02f);
  flags = Walk(cc, {0.05f, 0, 0}, 20);
  EXPECT_EQ(flags, CollisionBelow);
  EXPECT_NEAR(cc->transform()->position().x, 1.0f, 0.01f);
}

TEST_F(ControllerTest, StopsAtWallWithSideFlag) {
  Ground();
  Box({0, 2, 3}, {10, 4, 1});
  auto* cc = Player({0, 0, 0});
  int hits = 0;
  cc->onControllerColliderHit().Subscribe([&](const ControllerColliderHit& h) {
    if (std::fabs(h.normal.z) > 0.9f) ++hits;
  });
  const int flags = Walk(cc, {0, 0, 0.1f}, 60);
  EXPECT_TRUE(flags & CollisionSides);
  EXPECT_TRUE(flags & CollisionBelow);
  EXPECT_NEAR(cc->transform()->position().z, 2.0f, 0.03f);
  EXPECT_GT(hits, 0);
  // Sliding along the wall keeps the sideways part of the move.
  Walk(cc, {0.1f, 0, 0.1f}, 10);
  EXPECT_NEAR(cc->transform()->position().x, 1.0f, 0.03f);
}

TEST_F(ControllerTest, ClimbsStepBelowOffsetButNotAboveIt) {
  Ground();
  Box({0, 0.1f, 3}, {10, 0.2f, 2});    // 0.2 m step
  Box({0, 0.25f, -3}, {10, 0.5f, 2});  // 0.5 m ledge
  auto* cc = Player({0, 0, 0});
  cc->SetStepOffset(0.3f);
  Walk(cc, {0, 0, 0.05f}, 60);
  EXPECT_NEAR(cc->transform()->position().y, 0.2f, 0.03f);
  EXPECT_GT(cc->transform()->position().z, 2.5f);
  EXPECT_TRUE(cc->isGrounded());

  auto* other = Player({3, 0, 0});
  other->gameObject()->SetLayer(3);
  const int flags = Walk(other, {0, 0, -0.05f}, 60);
  EXPECT_TRUE(flags & CollisionSides);
  EXPECT_NEAR(other->transform()->position().y, 0.0f, 0.03f);
  EXPECT_NEAR(other->transform()->position().z, -1.5f, 0.03f);
}

// Walking (2.5 and 1 m/s) and crouching speeds, each step height on its own stretch of floor.
TEST_F(ControllerTest, StepHeightsTableAtWalkingAndCrouchingSpeeds) {
  Ground();
  const float perStep[] = {0.05f, 0.038f, 0.02f, 0.01f};
  const float heights[] = {0.05f, 0.1f, 0.2f, 0.25f, 0.28f, 0.32f, 0.4f};
  float x = -40;  // one lane each, all on the 100 m ground
  for (float h : heights)
    for (float move : perStep) {
      SCOPED_TRACE(testing::Message() << "step " << h << " at " << move << " m a step");
      Box({x, h * 0.5f, 1.5f}, {2, h, 1});
      auto* cc = Player({x, 0, 0});
      cc->SetStepOffset(0.3f);
      Walk(cc, Vector3::zero, 5);
      Walk(cc, {0, 0, move}, static_cast<int>(1.6f / move));
      const Vector3 feet = cc->transform()->position();
      if (h < 0.3f) {
        EXPECT_NEAR(feet.y, h, 0.02f);
        EXPECT_GT(feet.z, 1.0f);
        EXPECT_TRUE(cc->isGrounded());
      } else {
        EXPECT_NEAR(feet.y, 0.0f, 0.02f);
        EXPECT_LT(feet.z, 0.6f);  // against the riser (the rounded bottom reaches under its edge)
      }
      x += 3;
    }
}

TEST_F(ControllerTest, SlopeAboveLimitBlocksAndGentleSlopeIsWalked) {
  Ground();
  auto* steep = Box({0, 0, 4}, {4, 0.2f, 8});
  steep->transform()->SetRotation(Quaternion::AngleAxis(-60, Vector3::right));  // rises towards +Z
  auto* gentle = Box({10, 0, 4}, {4, 0.2f, 8});
  gentle->transform()->SetRotation(Quaternion::AngleAxis(-20, Vector3::right));
  auto* a = Player({0, 0, 1});
  auto* b = Player({10, 0, 1});
  a->SetSlopeLimit(45);
  b->SetSlopeLimit(45);
  int flags = Walk(a, {0, 0, 0.05f}, 100);
  EXPECT_TRUE(flags & CollisionSides);
  EXPECT_LT(a->transform()->position().y, 0.5f);
  Walk(b, {0, 0, 0.05f}, 120);
  EXPECT_GT(b->transform()->position().y, 0.8f);
  EXPECT_TRUE(b->isGrounded());
}

TEST_F(ControllerTest, CeilingSetsAboveFlag) {
  Ground();
  Box({0, 2.5f, 0}, {10, 0.2f, 10});
  auto* cc = Player({0, 0, 0});
  Walk(cc, Vector3::zero, 5);
  const int flags = cc->Move({0, 0.5f, 0});
  EXPECT_TRUE(flags & CollisionAbove);
  EXPECT_NEAR(cc->transform()->position().y, 0.4f, 0.03f);
}

TEST_F(ControllerTest, ReadsBackCapsuleAndVelocity) {
  Ground();
  auto* cc = Player({0, 0, 0});
  Walk(cc, Vector3::zero, 3);
  cc->SetHeight(1.0f);
  cc->SetCenter({0, 0.5f, 0});
  EXPECT_FLOAT_EQ(cc->height(), 1.0f);
  Box({0, 1.8f, 2}, {4, 1, 1});  // a beam the short capsule passes under
  Walk(cc, {0, 0, 0.05f}, 60);
  EXPECT_GT(cc->transform()->position().z, 2.5f);
  EXPECT_NEAR(cc->velocity().z, 0.05f / 0.02f, 0.3f);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(cc->transform()->position() + Vector3(0, 0.5f, -3), Vector3::forward, hit));
  EXPECT_EQ(hit.collider.get(), cc);
}

// A scaled player object scales the capsule as it scales the centre: radius by the wider of x and z,
// height by y.
TEST_F(ControllerTest, CapsuleFollowsTheObjectScale) {
  Ground();
  Box({0, 2, 4}, {10, 4, 1});
  auto* cc = Player({0, 0.5f, 0});
  cc->transform()->SetLocalScale({2, 2, 2});
  Walk(cc, Vector3::zero, 40);
  EXPECT_NEAR(cc->transform()->position().y, 0.0f, 0.02f);
  Walk(cc, {0, 0, 0.1f}, 60);
  EXPECT_NEAR(cc->transform()->position().z, 2.5f, 0.03f);  // wall face at 3.5, radius 1
  // Stretched only upwards: 4 high under a ceiling at 4.3, so a jump of 0.5 stops after 0.3.
  auto* tall = Player({-5, 0.5f, 0});
  tall->transform()->SetLocalScale({1, 2, 1});
  Box({-5, 4.8f, 0}, {2, 1, 2});
  Walk(tall, Vector3::zero, 40);
  EXPECT_NEAR(tall->transform()->position().y, 0.0f, 0.02f);
  const int flags = tall->Move({0, 0.5f, 0});
  EXPECT_TRUE(flags & CollisionAbove);
  EXPECT_NEAR(tall->transform()->position().y, 0.3f, 0.02f);
}

// The walker pushes loose bodies itself from the contact callback; the hit must name the body.
TEST_F(ControllerTest, ContactWithALooseBodyNamesItAndAPushMovesIt) {
  Ground();
  auto* crate = Box({0, 0.5f, 2}, Vector3::one, 2.0f, "crate");
  auto* cc = Player({0, 0, 0});
  Ref<Rigidbody> touched;
  cc->onControllerColliderHit().Subscribe([&](const ControllerColliderHit& h) {
    if (!h.rigidbody || h.rigidbody->isKinematic()) return;
    touched = h.rigidbody;
    h.rigidbody->AddForceAtPosition(h.moveDirection * (1.25f / h.rigidbody->mass()), h.point,
                                    ForceMode::VelocityChange);
  });
  for (int i = 0; i < 30; ++i) {
    cc->Move({0, -0.05f, 0.05f});
    Step(1);
  }
  ASSERT_TRUE(touched);
  EXPECT_EQ(touched.get(), Body(crate));
  EXPECT_GT(crate->transform()->position().z, 2.2f);
}

// Placed partly into a machine's floor or wall, the player comes out of it as out of one box of the
// same shape: the machine's parts push it the same way and as far.
TEST_F(ControllerTest, IsPushedOutOfAMachinesPartsAsOutOfABox) {
  auto* machine = GameObject::Create("machine");
  machine->AddComponent<Rigidbody>()->SetIsKinematic(true);
  auto part = [&](const Vector3& at) {
    auto* p = GameObject::Create("part");
    p->transform()->SetParent(machine->transform(), false);
    p->transform()->SetLocalPosition(at);
    p->AddComponent<BoxCollider>();
  };
  for (int x = -4; x < 4; ++x)
    for (int z = -4; z < 4; ++z) part({float(x), -0.5f, float(z)});  // a floor with its top at 0
  for (int y = 0; y < 3; ++y)
    for (int z = -4; z < 4; ++z) part({4.0f, float(y) + 0.5f, float(z)});  // a wall from x 3.5 on
  Step();
  auto settle = [&](const Vector3& feet) {
    auto* cc = Player(feet);
    cc->Move({0, -0.01f, 0});
    const Vector3 out = cc->transform()->position();
    Object::DestroyImmediate(cc->gameObject());
    return out;
  };
  const Vector3 intoFloor(0.2f, -0.3f, 0.1f), intoWall(3.2f, 0.5f, 0.1f);
  const Vector3 fromFloor = settle(intoFloor), fromWall = settle(intoWall);
  EXPECT_NEAR(fromFloor.y, 0.0f, 0.05f);
  EXPECT_NEAR(fromWall.x, 3.0f, 0.05f);

  Object::DestroyImmediate(machine);
  Box({0, -0.5f, 0}, {8, 1, 8});
  Box({4, 1.5f, 0}, {1, 3, 8});
  Step();
  const Vector3 boxFloor = settle(intoFloor), boxWall = settle(intoWall);
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(fromFloor[i], boxFloor[i], 1e-3f) << i;
    EXPECT_NEAR(fromWall[i], boxWall[i], 1e-3f) << i;
  }
}
