#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {

class Transforms : public testing_support::TestWorld {};

void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

TEST_F(Transforms, ParentingKeepsOrResetsWorldPose) {
  auto* parent = GameObject::Create("parent")->transform();
  parent->SetPosition(Vector3(10, 0, 0));
  parent->SetRotation(Quaternion::Euler(0, 90, 0));
  parent->SetLocalScale(Vector3(2, 2, 2));

  auto* kept = GameObject::Create("kept")->transform();
  kept->SetPosition(Vector3(1, 2, 3));
  kept->SetParent(parent, true);
  ExpectNear(kept->position(), Vector3(1, 2, 3));
  ExpectNear(kept->lossyScale(), Vector3(1, 1, 1));

  auto* moved = GameObject::Create("moved")->transform();
  moved->SetPosition(Vector3(1, 0, 0));
  moved->SetParent(parent, false);
  ExpectNear(moved->localPosition(), Vector3(1, 0, 0));
  // Local +X under a parent turned 90 degrees about Y points to world -Z, scaled by 2.
  ExpectNear(moved->position(), Vector3(10, 0, -2));
  ExpectNear(parent->InverseTransformPoint(moved->position()), Vector3(1, 0, 0));
  ExpectNear(moved->TransformDirection(Vector3::forward), Vector3::right);
  ExpectNear(moved->InverseTransformDirection(Vector3::right), Vector3::forward);

  parent->SetPosition(Vector3(0, 5, 0));
  ExpectNear(moved->position(), Vector3(0, 5, -2));  // children follow a parent's move
}

TEST_F(Transforms, SiblingOrderAndFind) {
  auto* root = GameObject::Create("root")->transform();
  auto* a = GameObject::Create("a")->transform();
  auto* b = GameObject::Create("b")->transform();
  auto* c = GameObject::Create("c")->transform();
  for (auto* t : {a, b, c}) t->SetParent(root);
  auto* hand = GameObject::Create("hand")->transform();
  hand->SetParent(b);
  EXPECT_EQ(c->GetSiblingIndex(), 2);
  c->SetAsFirstSibling();
  EXPECT_EQ(root->GetChild(0), c);
  EXPECT_EQ(a->GetSiblingIndex(), 1);
  a->SetAsLastSibling();
  EXPECT_EQ(root->GetChild(2), a);
  b->SetSiblingIndex(0);
  EXPECT_EQ(root->GetChild(0), b);
  EXPECT_EQ(root->Find("b/hand"), hand);
  EXPECT_EQ(root->Find("b/nothing"), nullptr);
  EXPECT_TRUE(hand->IsChildOf(root));
  EXPECT_EQ(hand->root(), root);
  root->SetParent(hand);  // a cycle is refused
  EXPECT_EQ(root->parent(), nullptr);
  EXPECT_EQ(CountLogs(LogType::Error), 1);
}

TEST_F(Transforms, LookAtAndAxes) {
  auto* t = GameObject::Create("eye")->transform();
  t->SetPosition(Vector3(0, 0, 0));
  t->LookAt(Vector3(5, 0, 0));
  ExpectNear(t->forward(), Vector3::right);
  ExpectNear(t->right(), Vector3::back);
  ExpectNear(t->up(), Vector3::up);
  t->LookAt(Vector3(0, -3, 3));  // looking down 45 degrees is a positive pitch
  EXPECT_NEAR(t->eulerAngles().x, 45.0f, 1e-3);
  t->SetEulerAngles(Vector3(0, -90, 0));
  EXPECT_NEAR(t->eulerAngles().y, 270.0f, 1e-3);
}

TEST_F(Transforms, PoseVersionChangesWithParentMoves) {
  auto* parent = GameObject::Create("p")->transform();
  auto* child = GameObject::Create("c")->transform();
  child->SetParent(parent);
  child->position();
  const auto v = child->poseVersion();
  parent->SetPosition(Vector3(1, 0, 0));
  EXPECT_NE(child->poseVersion(), v);
}

TEST_F(Transforms, ReparentingUnderInactiveParentDeactivates) {
  auto* parent = GameObject::Create("p");
  auto* child = GameObject::Create("c");
  parent->SetActive(false);
  child->transform()->SetParent(parent->transform());
  EXPECT_TRUE(child->activeSelf());
  EXPECT_FALSE(child->activeInHierarchy());
  child->transform()->SetParent(nullptr);
  EXPECT_TRUE(child->activeInHierarchy());
}

}  // namespace
