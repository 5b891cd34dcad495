#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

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

// A move reaches every child and grandchild, whether its pose was read since the last move or not,
// and whatever left, joined, moved on its own or was destroyed in between.
TEST_F(Transforms, AMoveReachesEveryChildWhetherItsPoseWasReadOrNot) {
  auto* root = GameObject::Create("root")->transform();
  std::vector<Transform*> kids;
  for (int i = 0; i < 8; ++i) {
    auto* kid = GameObject::Create("kid")->transform();
    kid->SetParent(root, false);
    kid->SetLocalPosition({float(i), 0, 0});
    auto* grandchild = GameObject::Create("grandchild")->transform();
    grandchild->SetParent(kid, false);
    grandchild->SetLocalPosition({0, 1, 0});
    kids.push_back(kid);
  }
  auto expectAll = [&](const Vector3& at) {
    for (Transform* kid : kids) {
      SCOPED_TRACE(kid->GetSiblingIndex());
      ExpectNear(kid->position(), at + kid->localPosition());
      ExpectNear(kid->GetChild(0)->position(), at + kid->localPosition() + Vector3(0, 1, 0));
    }
  };
  kids[1]->position();
  kids[2]->GetChild(0)->position();
  kids[3]->position();
  kids[3]->SetLocalPosition({3, 0, 1});  // moved on its own after its pose was read
  kids[4]->position();
  kids[4]->SetParent(nullptr, true);  // read, taken out and put back
  kids[4]->SetParent(root, true);
  kids[5]->GetChild(0)->position();
  Object::DestroyImmediate(kids[5]->gameObject());
  kids.erase(kids.begin() + 5);
  const uint64_t read = kids[1]->poseVersion(), readBelow = kids[2]->GetChild(0)->poseVersion();
  root->SetPosition({0, 10, 0});
  EXPECT_NE(kids[1]->poseVersion(), read);
  EXPECT_NE(kids[2]->GetChild(0)->poseVersion(), readBelow);
  expectAll({0, 10, 0});
  // Moved again with every pose read, then again with none read.
  root->SetPosition({0, 20, 0});
  expectAll({0, 20, 0});
  root->SetPosition({5, 0, 0});
  root->SetPosition({0, 30, 0});
  expectAll({0, 30, 0});
  // A child read under one parent and moved to another follows the new one only.
  auto* other = GameObject::Create("other")->transform();
  kids[0]->SetParent(other, false);
  other->SetPosition({0, -5, 0});
  root->SetPosition({0, 40, 0});
  ExpectNear(kids[0]->position(), Vector3(0, -5, 0));
  kids.erase(kids.begin());
  expectAll({0, 40, 0});
}

// A machine's own moves leave its count of changes below it; a part set anywhere below, one taken out
// and one put in all change it, for every transform above them.
TEST_F(Transforms, DescendantsVersionCountsChangesBelowOnly) {
  auto* root = GameObject::Create("machine")->transform();
  auto* mid = GameObject::Create("group")->transform();
  auto* leaf = GameObject::Create("block")->transform();
  mid->SetParent(root);
  leaf->SetParent(mid);
  auto v = root->descendantsVersion();
  root->SetPosition(Vector3(1, 2, 3));
  root->SetRotation(Quaternion::Euler(0, 30, 0));
  EXPECT_EQ(root->descendantsVersion(), v);
  const auto leafOwn = leaf->descendantsVersion();
  leaf->SetLocalPosition(Vector3(0, 1, 0));
  EXPECT_NE(root->descendantsVersion(), v);
  EXPECT_EQ(leaf->descendantsVersion(), leafOwn);
  v = root->descendantsVersion();
  const auto m = mid->descendantsVersion();
  mid->SetLocalScale(Vector3(2, 2, 2));
  EXPECT_NE(root->descendantsVersion(), v);
  EXPECT_EQ(mid->descendantsVersion(), m);
  v = root->descendantsVersion();
  leaf->SetParent(nullptr);
  EXPECT_NE(root->descendantsVersion(), v);
  EXPECT_NE(mid->descendantsVersion(), m);
  v = root->descendantsVersion();
  leaf->SetParent(root);
  EXPECT_NE(root->descendantsVersion(), v);
}

// The transforms that changed below one since an earlier version, as a set; "unknown" when not kept.
std::string ChangedBelow(const Transform* t, uint64_t since) {
  const Transform* out[Transform::kChangesKept];
  int count = 0;
  if (!t->ChangedBelowSince(since, out, count)) return "unknown";
  std::vector<std::string> names;
  for (int i = 0; i < count; ++i) names.push_back(out[i]->name());
  std::sort(names.begin(), names.end());
  std::string joined;
  for (auto& n : names) joined += (joined.empty() ? "" : " ") + n;
  return joined;
}

TEST_F(Transforms, TheTransformsThatChangedBelowAreKnownWhileFewDid) {
  auto* root = GameObject::Create("machine")->transform();
  std::vector<Transform*> parts;
  for (const char* name : {"a", "b", "c", "d", "e"}) {
    parts.push_back(GameObject::Create(name)->transform());
    parts.back()->SetParent(root);
  }
  auto* aChild = GameObject::Create("a1")->transform();
  aChild->SetParent(parts[0]);
  auto* joining = GameObject::Create("joining")->transform();
  joining->SetPosition(Vector3(4, 0, 0));

  const auto start = root->descendantsVersion();
  EXPECT_EQ(ChangedBelow(root, start), "");
  // Joining with the world pose kept sets its parent and local pose: one source for all of it.
  joining->SetParent(root, true);
  joining->SetLocalRotation(Quaternion::Euler(0, 90, 0));
  EXPECT_EQ(ChangedBelow(root, start), "joining");
  const auto joined = root->descendantsVersion();
  const auto aBefore = parts[0]->descendantsVersion();
  // A change further down names the transform that changed, on every level above it.
  aChild->SetLocalPosition(Vector3(0, 0, 1));
  EXPECT_EQ(ChangedBelow(root, start), "a1 joining");
  EXPECT_EQ(ChangedBelow(root, joined), "a1");
  EXPECT_EQ(ChangedBelow(parts[0], aBefore), "a1");
  // Leaving counts as a change of the one that left; the body's own moves count for nothing.
  const auto beforeLeave = root->descendantsVersion();
  parts[1]->SetParent(nullptr);
  root->SetPosition(Vector3(9, 9, 9));
  EXPECT_EQ(ChangedBelow(root, beforeLeave), "b");
  // Past the number kept, the oldest source is forgotten and what changed before its last is unknown.
  const auto beforeMany = root->descendantsVersion();
  parts[2]->SetLocalPosition(Vector3(1, 0, 0));
  const auto afterC = root->descendantsVersion();
  parts[3]->SetLocalPosition(Vector3(2, 0, 0));
  parts[4]->SetLocalPosition(Vector3(3, 0, 0));
  parts[0]->SetLocalPosition(Vector3(4, 0, 0));
  EXPECT_EQ(ChangedBelow(root, beforeMany), "a c d e");
  aChild->SetLocalPosition(Vector3(5, 0, 0));
  EXPECT_EQ(ChangedBelow(root, beforeMany), "unknown");
  EXPECT_EQ(ChangedBelow(root, afterC), "a a1 d e");
  EXPECT_EQ(ChangedBelow(root, root->descendantsVersion()), "");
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

TEST_F(Transforms, RotatedNonUniformParentsKeepPointsAndScale) {
  // A block stretched along X and turned a quarter about Y, with a turned child below it.
  auto* block = GameObject::Create("block")->transform();
  block->SetPosition(Vector3(4, 0, 0));
  block->SetRotation(Quaternion::Euler(0, 90, 0));
  block->SetLocalScale(Vector3(2, 1, 1));
  auto* arm = GameObject::Create("arm")->transform();
  arm->SetParent(block, false);
  arm->SetLocalRotation(Quaternion::Euler(0, 30, 0));
  auto* hand = GameObject::Create("hand")->transform();
  hand->SetParent(arm, false);

  hand->SetPosition(Vector3(1, 2, 3));
  ExpectNear(hand->position(), Vector3(1, 2, 3));
  const Vector3 p(0.3f, -2, 5);
  ExpectNear(arm->InverseTransformPoint(arm->TransformPoint(p)), p);
  ExpectNear(arm->InverseTransformVector(arm->TransformVector(p)), p);

  // Under the quarter turn, the parent's stretched X lies along the child's Z.
  auto* kept = GameObject::Create("kept")->transform();
  kept->SetParent(block, true);
  ExpectNear(kept->lossyScale(), Vector3(1, 1, 1));
  ExpectNear(kept->localScale(), Vector3(1, 1, 0.5f));
  const Vector3 axisLengths(kept->TransformVector(Vector3::right).magnitude(),
                            kept->TransformVector(Vector3::up).magnitude(),
                            kept->TransformVector(Vector3::forward).magnitude());
  ExpectNear(axisLengths, Vector3(1, 1, 1));
  kept->SetParent(nullptr, true);
  ExpectNear(kept->localScale(), Vector3(1, 1, 1));

  // A zero scale axis still inverts without NaN.
  block->SetLocalScale(Vector3(0, 1, 1));
  ExpectNear(block->InverseTransformPoint(Vector3(4, 2, 0)), Vector3(0, 2, 0));
}

TEST_F(Transforms, RootSiblingOrder) {
  auto* a = GameObject::Create("a")->transform();
  auto* b = GameObject::Create("b")->transform();
  auto* c = GameObject::Create("c")->transform();
  EXPECT_EQ(c->GetSiblingIndex(), 2);
  c->SetAsFirstSibling();
  a->SetAsLastSibling();
  EXPECT_EQ((std::vector<int>{a->GetSiblingIndex(), b->GetSiblingIndex(), c->GetSiblingIndex()}),
            (std::vector<int>{2, 1, 0}));
  b->SetParent(a);
  b->SetParent(nullptr);  // back among the roots, last
  EXPECT_EQ((std::vector<int>{a->GetSiblingIndex(), b->GetSiblingIndex(), c->GetSiblingIndex()}),
            (std::vector<int>{1, 2, 0}));
}

}  // namespace
