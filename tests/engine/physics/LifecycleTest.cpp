#include <algorithm>

#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/PhysicsWorld.h"
#include "tests/engine/physics/PhysicsFixture.h"

using namespace engine;
using physics_test::PhysicsTest;

namespace {

class Hits : public Behaviour {
  TINKER_COMPONENT(Hits)
 public:
  void OnCollisionEnter(const Collision&) override { ++enter; }
  void OnTriggerEnter(Collider&) override { ++trigger; }
  int enter = 0, trigger = 0;
};

}  // namespace

TEST_F(PhysicsTest, ManyChangesInOneFrameRebuildTheCompoundOnce) {
  auto* root = GameObject::Create("machine");
  auto* rb = root->AddComponent<Rigidbody>();
  rb->SetUseGravity(false);
  Step(1);
  const auto before = PhysicsWorld::Current().compoundRebuilds();
  std::vector<GameObject*> parts;
  for (int i = 0; i < 50; ++i) {
    auto* part = GameObject::Create("block");
    part->transform()->SetParent(root->transform());
    part->transform()->SetLocalPosition({static_cast<float>(i), 0, 0});
    part->AddComponent<BoxCollider>();
    parts.push_back(part);
  }
  parts[3]->transform()->SetLocalPosition({3, 1, 0});
  parts[4]->SetActive(false);
  Step(1);
  EXPECT_EQ(PhysicsWorld::Current().compoundRebuilds() - before, 1);
  Step(3);  // nothing changed inside the body while it drifts
  EXPECT_EQ(PhysicsWorld::Current().compoundRebuilds() - before, 1);
  rb->SetVelocity({1, 0, 0});
  Step(3);
  EXPECT_EQ(PhysicsWorld::Current().compoundRebuilds() - before, 1);
  // Moving, placing or removing a block edits the compound in place.
  parts[5]->transform()->SetLocalPosition({5, 2, 0});
  auto* extra = GameObject::Create("block");
  extra->transform()->SetParent(root->transform());
  extra->AddComponent<BoxCollider>();
  parts[6]->SetActive(false);
  Step(1);
  EXPECT_EQ(PhysicsWorld::Current().compoundRebuilds() - before, 1);
}

// A machine edited block by block has the mass, the shape and the hits of the same machine built at once.
TEST_F(PhysicsTest, MachineEditedInPlaceMatchesOneBuiltAtOnce) {
  auto build = [&](const std::vector<Vector3>& at, float z) {
    auto* root = GameObject::Create("machine");
    root->transform()->SetPosition({0, 0, z});
    auto* rb = root->AddComponent<Rigidbody>();
    rb->SetUseGravity(false);
    rb->SetMass(10);
    std::vector<GameObject*> parts;
    for (const Vector3& p : at) {
      auto* part = GameObject::Create("block");
      part->transform()->SetParent(root->transform());
      part->transform()->SetLocalPosition(p);
      part->AddComponent<BoxCollider>();
      parts.push_back(part);
    }
    return parts;
  };
  std::vector<GameObject*> edited = build({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}}, 0);
  Rigidbody* rb = edited[0]->transform()->parent()->gameObject()->GetComponent<Rigidbody>();
  Step(1);
  const auto before = PhysicsWorld::Current().compoundRebuilds();
  edited[1]->SetActive(false);                              // the last block takes its place inside
  edited[3]->transform()->SetLocalPosition({3, 2, 0});      // moved
  for (Vector3 p : {Vector3(0, 1, 0), Vector3(0, 2, 0)}) {  // placed
    auto* part = GameObject::Create("block");
    part->transform()->SetParent(rb->transform());
    part->transform()->SetLocalPosition(p);
    part->AddComponent<BoxCollider>();
  }
  Step(1);
  EXPECT_EQ(PhysicsWorld::Current().compoundRebuilds(), before);

  const std::vector<Vector3> final = {{0, 0, 0}, {2, 0, 0}, {3, 2, 0}, {0, 1, 0}, {0, 2, 0}};
  std::vector<GameObject*> fresh = build(final, 20);
  Rigidbody* freshBody = fresh[0]->transform()->parent()->gameObject()->GetComponent<Rigidbody>();
  Step(1);
  EXPECT_LT(Vector3::Distance(rb->centerOfMass(), freshBody->centerOfMass()), 1e-4f);
  EXPECT_NEAR(rb->centerOfMass().x, (0 + 2 + 3 + 0 + 0) / 5.0f, 1e-4f);
  Vector3 a = rb->inertiaTensor(), b = freshBody->inertiaTensor();
  std::sort(&a[0], &a[0] + 3);
  std::sort(&b[0], &b[0] + 3);
  EXPECT_LT(Vector3::Distance(a, b), 1e-3f);
  EXPECT_LT(Vector3::Distance(rb->transform()->position(), {0, 0, 0}), 1e-4f);  // the body did not jump
  // Each block is hit where it stands and names its own collider; the removed one is gone.
  for (const Vector3& p : final) {
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(p + Vector3(0, 0, -5), Vector3::forward, hit, 10)) << p.x << " " << p.y;
    EXPECT_NEAR(hit.point.z, p.z - 0.5f, 1e-3f);
    EXPECT_EQ(hit.collider->transform()->localPosition(), p);
  }
  RaycastHit gone;
  EXPECT_FALSE(Physics::Raycast({1, 0, -5}, Vector3::forward, gone, 10));
}

TEST_F(PhysicsTest, DisabledOrInactiveCollidersLeaveTheWorld) {
  auto* wall = Box({0, 0, 5}, {4, 4, 1});
  auto* col = wall->GetComponent<BoxCollider>();
  EXPECT_TRUE(Physics::Raycast({0, 0, 0}, Vector3::forward));
  col->SetEnabled(false);
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, Vector3::forward));
  col->SetEnabled(true);
  EXPECT_TRUE(Physics::Raycast({0, 0, 0}, Vector3::forward));
  wall->SetActive(false);
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, Vector3::forward));
  wall->SetActive(true);
  Object::DestroyImmediate(col);
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, Vector3::forward));
}

TEST_F(PhysicsTest, RemovingTheBodyLeavesStaticColliders) {
  auto* go = Box({0, 5, 0}, Vector3::one, 1.0f);
  Step(5);
  const float y = go->transform()->position().y;
  EXPECT_LT(y, 5.0f);
  auto* col = go->GetComponent<Collider>();
  EXPECT_EQ(col->attachedRigidbody(), Body(go));
  Object::DestroyImmediate(Body(go));
  Step(5);
  EXPECT_FLOAT_EQ(go->transform()->position().y, y);
  EXPECT_EQ(col->attachedRigidbody(), nullptr);
  EXPECT_TRUE(Physics::Raycast({0, 10, 0}, Vector3::down));
}

TEST_F(PhysicsTest, CallbacksReachTheBodyObjectFromChildColliders) {
  Ground();
  auto* car = GameObject::Create("car");
  car->transform()->SetPosition({0, 2, 0});
  car->AddComponent<Rigidbody>();
  auto* hits = car->AddComponent<Hits>();
  auto* block = GameObject::Create("block");
  block->transform()->SetParent(car->transform());
  block->transform()->SetLocalPosition(Vector3::zero);
  block->AddComponent<BoxCollider>();
  auto* zone = Box({0, 0.5f, 0}, {4, 1, 4}, 0, "zone");
  zone->GetComponent<Collider>()->SetIsTrigger(true);
  StepSeconds(1.5);
  EXPECT_EQ(hits->enter, 1);
  EXPECT_EQ(hits->trigger, 1);
}

TEST_F(PhysicsTest, JointWhoseConnectedBodyDiesHoldsToTheWorld) {
  auto* base = Box({0, 5, 0}, Vector3::one, 1.0f, "base");
  Body(base)->SetIsKinematic(true);
  auto* arm = Box({2, 5, 0}, Vector3::one, 1.0f, "arm");
  auto* j = arm->AddComponent<ConfigurableJoint>();
  for (int i = 0; i < 6; ++i) j->SetMotion(i, ConfigurableJointMotion::Locked);
  j->SetConnectedBody(Body(base));
  Step(5);
  Object::DestroyImmediate(base);
  StepSeconds(1.0);
  EXPECT_LT(Vector3::Distance(arm->transform()->position(), {2, 5, 0}), 0.01f);
  EXPECT_EQ(j->connectedBody(), nullptr);
}

TEST_F(PhysicsTest, EachEngineGetsItsOwnWorld) {
  Box({0, 0, 5}, {4, 4, 1});
  EXPECT_TRUE(Physics::Raycast({0, 0, 0}, Vector3::forward));
  {
    Engine other;
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, Vector3::forward));
  }
  EXPECT_TRUE(Physics::Raycast({0, 0, 0}, Vector3::forward));
}

// A machine sets its mass after every placement, often to what it already was: neither that nor a new
// mass rebuilds the compound, and the new mass still moves the body as it should.
TEST_F(PhysicsTest, SettingTheMassOfAMachineKeepsItsCompound) {
  auto* root = GameObject::Create("machine");
  auto* rb = root->AddComponent<Rigidbody>();
  rb->SetUseGravity(false);
  rb->SetMass(3);
  for (int i = 0; i < 3; ++i) {
    auto* part = GameObject::Create("block");
    part->transform()->SetParent(root->transform());
    part->transform()->SetLocalPosition({static_cast<float>(i), 0, 0});
    part->AddComponent<BoxCollider>();
  }
  Step(1);
  const Vector3 tensorOf3 = rb->inertiaTensor();
  const auto before = PhysicsWorld::Current().compoundRebuilds();
  // What a placement does: a block, and the mass summed again.
  auto* part = GameObject::Create("block");
  part->transform()->SetParent(root->transform());
  part->transform()->SetLocalPosition({3, 0, 0});
  part->AddComponent<BoxCollider>();
  rb->SetMass(4);
  Step(1);
  rb->SetMass(4);
  Step(1);
  EXPECT_EQ(PhysicsWorld::Current().compoundRebuilds() - before, 0);
  EXPECT_NEAR(rb->centerOfMass().x, 1.5f, 1e-4f);
  // Twice the mass: twice the tensor about the same centre, half the speed from the same push.
  rb->SetMass(8);
  Step(1);
  const Vector3 tensorOf4 = rb->inertiaTensor();
  rb->SetMass(16);
  Step(1);
  EXPECT_EQ(PhysicsWorld::Current().compoundRebuilds() - before, 0);
  EXPECT_NEAR(rb->inertiaTensor().y, 2.0f * tensorOf4.y, 1e-3f * tensorOf4.y);
  EXPECT_GT(tensorOf4.y, tensorOf3.y);
  rb->SetVelocity(Vector3::zero);
  rb->AddForce({16, 0, 0}, ForceMode::Impulse);
  Step(1);
  EXPECT_NEAR(rb->velocity().x, 1.0f, 1e-3f);
}

// A placement resets the machine's centre of mass and tensor two steps later: when neither was ever set
// that changes nothing and keeps the compound; one that was set still goes back to the blocks' own.
TEST_F(PhysicsTest, ResettingACentreOfMassThatWasNeverSetKeepsTheCompound) {
  auto* root = GameObject::Create("machine");
  auto* rb = root->AddComponent<Rigidbody>();
  rb->SetUseGravity(false);
  for (int i = 0; i < 3; ++i) {
    auto* part = GameObject::Create("block");
    part->transform()->SetParent(root->transform());
    part->transform()->SetLocalPosition({static_cast<float>(i), 0, 0});
    part->AddComponent<BoxCollider>();
  }
  Step(1);
  const Vector3 ownTensor = rb->inertiaTensor();
  const auto before = PhysicsWorld::Current().compoundRebuilds();
  rb->ResetCenterOfMass();
  rb->ResetInertiaTensor();
  Step(1);
  EXPECT_EQ(PhysicsWorld::Current().compoundRebuilds() - before, 0);
  EXPECT_NEAR(rb->centerOfMass().x, 1.0f, 1e-4f);

  rb->SetCenterOfMass({0, 0, 0});
  rb->SetInertiaTensor({5, 5, 5});
  Step(1);
  EXPECT_NEAR(rb->centerOfMass().x, 0.0f, 1e-4f);
  EXPECT_NEAR(rb->inertiaTensor().y, 5.0f, 1e-4f);
  rb->ResetCenterOfMass();
  rb->ResetInertiaTensor();
  Step(1);
  EXPECT_NEAR(rb->centerOfMass().x, 1.0f, 1e-4f);
  EXPECT_NEAR(rb->inertiaTensor().y, ownTensor.y, 1e-4f * ownTensor.y);
}

// A moving machine's children keep their places without being looked at again, yet a child moved
// inside it, one moved twice before a step and a machine scaled still reach the compound.
TEST_F(PhysicsTest, AMovingMachineStillSeesItsChildrenMoveAndItsScaleChange) {
  auto* root = GameObject::Create("machine");
  auto* rb = root->AddComponent<Rigidbody>();
  rb->SetUseGravity(false);
  std::vector<GameObject*> parts;
  for (int i = 0; i < 3; ++i) {
    auto* part = GameObject::Create("block");
    part->transform()->SetParent(root->transform());
    part->transform()->SetLocalPosition({static_cast<float>(i), 0, 0});
    part->AddComponent<BoxCollider>();
    parts.push_back(part);
  }
  rb->SetVelocity({0, 0, 1});
  Step(5);
  auto hitAt = [](const Vector3& from) {
    RaycastHit hit;
    return Physics::Raycast(from, Vector3(0, -1, 0), hit, 20.f) ? hit.point.y : -100.f;
  };
  const float z = root->transform()->position().z;
  EXPECT_NEAR(hitAt({2, 5, z}), 0.5f, 1e-3f);
  // Moved twice between steps, the second time while its pose was not yet taken.
  parts[2]->transform()->SetLocalPosition({2, 1, 0});
  parts[2]->transform()->SetLocalPosition({2, 2, 0});
  Step(1);
  const float z2 = root->transform()->position().z;
  EXPECT_NEAR(hitAt({2, 5, z2}), 2.5f, 1e-3f);
  EXPECT_NEAR(hitAt({1, 5, z2}), 0.5f, 1e-3f);
  // The machine at twice the size: its children's shapes and places double.
  root->transform()->SetLocalScale({2, 2, 2});
  Step(1);
  const float z3 = root->transform()->position().z;
  EXPECT_NEAR(hitAt({4, 9, z3}), 5.f, 1e-3f);
  EXPECT_NEAR(hitAt({2, 9, z3}), 1.f, 1e-3f);
}

// A part two levels below a moving machine, whose pose nobody read while the machine moved: moving the
// group it sits in, or the part itself, still reaches the compound.
TEST_F(PhysicsTest, AMovingMachineSeesAPartMoveThroughTheGroupItSitsIn) {
  auto* root = GameObject::Create("machine");
  auto* rb = root->AddComponent<Rigidbody>();
  rb->SetUseGravity(false);
  auto* group = GameObject::Create("group");
  group->transform()->SetParent(root->transform());
  std::vector<GameObject*> parts;
  for (int i = 0; i < 3; ++i) {
    auto* part = GameObject::Create("block");
    part->transform()->SetParent(group->transform());
    part->transform()->SetLocalPosition({static_cast<float>(i), 0, 0});
    part->AddComponent<BoxCollider>();
    parts.push_back(part);
  }
  rb->SetVelocity({0, 0, 1});
  Step(5);
  auto hitAt = [](const Vector3& from) {
    RaycastHit hit;
    return Physics::Raycast(from, Vector3(0, -1, 0), hit, 20.f) ? hit.point.y : -100.f;
  };
  group->transform()->SetLocalPosition({0, 1, 0});
  Step(1);
  float z = root->transform()->position().z;
  EXPECT_NEAR(hitAt({0, 5, z}), 1.5f, 1e-3f);
  EXPECT_NEAR(hitAt({2, 5, z}), 1.5f, 1e-3f);
  Step(3);
  parts[1]->transform()->SetLocalPosition({1, 2, 0});
  Step(1);
  z = root->transform()->position().z;
  EXPECT_NEAR(hitAt({1, 5, z}), 3.5f, 1e-3f);
  EXPECT_NEAR(hitAt({2, 5, z}), 1.5f, 1e-3f);
}
