#include "tests/engine/physics/PhysicsFixture.h"

using namespace engine;
using physics_test::PhysicsTest;

// A carried structure: hanging bodies turn kinematic under the carried root, which is moved
// kinematically; every body must be found where its transform is.
TEST_F(PhysicsTest, KinematicBodiesUnderAMovedKinematicRootFollowIt) {
  auto* root = Box({0, 5, 0}, Vector3::one, 1.0f, "root");
  auto* hanging = Box({0, 5, 3}, Vector3::one, 1.0f, "hanging");
  Step(1);
  Body(root)->SetIsKinematic(true);
  Body(hanging)->SetIsKinematic(true);
  hanging->transform()->SetParent(root->transform());
  for (int i = 1; i <= 20; ++i) {
    Body(root)->MovePosition({0.1f * static_cast<float>(i), 5, 0});
    Step(1);
  }
  EXPECT_NEAR(root->transform()->position().x, 2.0f, 1e-3f);
  EXPECT_NEAR(hanging->transform()->position().x, 2.0f, 1e-3f);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({2, 10, 3}, Vector3::down, hit));
  EXPECT_EQ(hit.collider->gameObject(), hanging);
  EXPECT_EQ(hit.rigidbody.get(), Body(hanging));
  // Released: the hanging body falls on its own again.
  hanging->transform()->SetParent(nullptr);
  Body(hanging)->SetIsKinematic(false);
  Body(root)->SetIsKinematic(false);
  StepSeconds(0.5);
  EXPECT_LT(hanging->transform()->position().y, 4.0f);
}

// A spring model squashed flat (scale y = 0) must not poison the body it belongs to.
TEST_F(PhysicsTest, FlatScaledChildColliderKeepsTheBodyFinite) {
  Ground();
  auto* root = Box({0, 2, 0}, Vector3::one, 1.0f, "root");
  auto* spring = GameObject::Create("spring");
  spring->transform()->SetParent(root->transform());
  spring->transform()->SetLocalPosition({0, 1, 0});
  spring->AddComponent<BoxCollider>();
  for (float len : {1.0f, 0.5f, 0.0f, 0.0f, 0.3f}) {
    spring->transform()->SetLocalScale({1, len, 1});
    Step(5);
  }
  auto* lone = Box({5, 2, 0}, Vector3::one, 1.0f, "lone");
  lone->transform()->SetLocalScale({1, 0, 1});
  StepSeconds(1.0);
  for (GameObject* go : {root, lone}) {
    const Vector3 p = go->transform()->position();
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) << go->name();
    EXPECT_GT(p.y, -1.0f) << go->name();
  }
}
