/*
 * Exercises a Root by itself, with no room or players: filling its grid, refusing parts, removing
 * cells, ending its life, linking Roots and keeping the body's mass. Tests place a part in the
 * world and hand it over with SetRoot, which turns its position into whole cells counted from the
 * Root, then read the grid, the hierarchy and the Rigidbody. Part of the work is put off to later
 * frames, so the number of Step calls before a check is itself part of what is tested.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "tests/game/construction/ConstructionFixture.h"

using engine::Vector3;
using game::MultiBlock;
using game::Point;
using game::Root;

namespace {

class RootGrid : public construction_testing::ConstructionWorld {};

TEST_F(RootGrid, ThreePartsInARowMakeOneCompoundWithTheirMassAndCentre) {
  Root* root = FreeRoot(Vector3(0, 5, 0));
  ASSERT_NE(root, nullptr);
  // Finding the text at position 0 means that the name starts with it.
  EXPECT_EQ(root->gameObject()->name().rfind("object", 0), 0u) << "free Roots carry the save's prefix";
  std::vector<MultiBlock*> parts;
  for (int x = 0; x < 3; ++x) {
    parts.push_back(Part("blocks/block", Vector3(float(x), 5, 0)));
    ASSERT_TRUE(parts.back()->SetRoot(root, true));
  }
  EXPECT_EQ(Keys(*root), (std::vector<Vector3>{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}));
  // Three blocks of 0.5 each.
  EXPECT_FLOAT_EQ(root->rigidbody()->mass(), 1.5f);
  for (MultiBlock* m : parts) {
    EXPECT_EQ(m->transform()->parent(), root->transform());
    EXPECT_EQ(m->Root(), root);
    auto* block = m->Blocks()[0].get();
    EXPECT_EQ(block->Root.get(), root);
    EXPECT_EQ(block->PointInRoot(), root->CalculatePoint(*block->transform()));
  }
  Step(2);  // two physics steps: the delayed centre-of-mass reset has run
  int boxes = 0;
  for (auto* box : root->gameObject()->GetComponentsInChildren<engine::BoxCollider>()) {
    // The parts bring colliders but must share the Root's body, which makes them one compound.
    EXPECT_EQ(box->attachedRigidbody(), root->rigidbody());
    ++boxes;
  }
  EXPECT_EQ(boxes, 3);
  const Vector3 com = root->rigidbody()->centerOfMass();
  // The blocks sit at x = 0, 1 and 2 with equal mass, so the centre is at 1, measured from the
  // Root; the world height of 5 does not show.
  EXPECT_NEAR(com.x, 1.f, 1e-4f);
  EXPECT_NEAR(com.y, 0.f, 1e-4f);
  EXPECT_NEAR(com.z, 0.f, 1e-4f);
}

TEST_F(RootGrid, APartPutIntoATakenCellIsRefusedAndStaysOutside) {
  Root* root = FreeRoot();
  MultiBlock* first = Part("blocks/block", Vector3::zero);
  ASSERT_TRUE(first->SetRoot(root, true));
  // An offset of 0.2 still falls into cell 0, which the first block holds.
  MultiBlock* second = Part("blocks/block", Vector3(0.2f, 0, 0));
  EXPECT_FALSE(second->SetRoot(root, true));
  EXPECT_EQ(second->transform()->parent(), nullptr);
  EXPECT_EQ(second->Root(), nullptr);
  EXPECT_EQ(root->_matrix.Count(), 1u);
  EXPECT_FLOAT_EQ(root->rigidbody()->mass(), 0.5f);

  // A tube reaching into the taken cell registers none of its three cells.
  MultiBlock* tube = Part("blocks/tube", Vector3(0, 0, 1));
  // Its centre is at z = 1, so it needs the cells z = 0, 1 and 2. The first is taken, and placing
  // is all or nothing.
  EXPECT_FALSE(tube->SetRoot(root, true));
  EXPECT_EQ(root->_matrix.Count(), 1u);
  // One step further it needs z = 1, 2 and 3, which are free: three cells more make four.
  EXPECT_TRUE(Part("blocks/tube", Vector3(0, 0, 2))->SetRoot(root, true));
  EXPECT_EQ(root->_matrix.Count(), 4u);
}

TEST_F(RootGrid, RemoveDropsTheWholePartDeleteOneCell) {
  Root* root = FreeRoot();
  ASSERT_TRUE(Part("blocks/block", Vector3(1, 0, 0))->SetRoot(root, true));
  MultiBlock* tube = Part("blocks/tube", Vector3::zero);
  ASSERT_TRUE(tube->SetRoot(root, true));
  ASSERT_EQ(root->_matrix.Count(), 4u);

  // The tube covers z = -1, 0 and 1. Naming just one end cell is enough for Remove to drop all
  // three.
  root->Remove(Point(0, 0, 1), true);
  EXPECT_EQ(Keys(*root), (std::vector<Vector3>{{1, 0, 0}}));

  root->Clear();
  ASSERT_TRUE(tube->SetRoot(root, true));
  EXPECT_EQ(root->_matrix.Count(), 3u);
  // Delete with the same cell takes only that one; the other two stay and weigh 0.5 each.
  root->Delete(Point(0, 0, 1), true);
  EXPECT_EQ(Keys(*root), (std::vector<Vector3>{{0, 0, -1}, {0, 0, 0}}));
  EXPECT_FLOAT_EQ(root->rigidbody()->mass(), 1.0f);
  root->Delete(Point(5, 5, 5), true);  // not a key: nothing
  EXPECT_EQ(root->_matrix.Count(), 2u);
}

TEST_F(RootGrid, DeletingTheLastCellRemovesAFreeRootButNotTheGround) {
  game::BuildConstructionSceneObjects();
  Root* ground = engine::GameObject::Find("Ground")->GetComponent<Root>();
  ASSERT_NE(ground, nullptr);
  ASSERT_TRUE(Part("blocks/block", Vector3(0, 0.5f, 0))->SetRoot(ground, true));
  Root* free = FreeRoot(Vector3(5, 0, 0));
  ASSERT_TRUE(Part("blocks/block", Vector3(5, 0, 0))->SetRoot(free, true));
  // A Ref turns false once its object is destroyed, whereas the raw pointers must not be used to
  // find that out.
  engine::Ref<Root> freeRef(free), groundRef(ground);

  free->Delete(Point(0, 0, 0), true);
  // The cell is read from the grid, so the test does not depend on how the ground maps positions
  // to cells.
  ground->Delete(ground->_matrix.Keys()[0], true);
  Step();
  EXPECT_FALSE(freeRef) << "an emptied free Root leaves the world";
  EXPECT_TRUE(groundRef) << "the ground stays";
  EXPECT_FALSE(ground->isEmpty()) << "a Terrain Root never counts as empty";
}

TEST_F(RootGrid, HeightBandIsStrictAndAMarkedRootGoesTheNextFrame) {
  struct Case {
    float y;
    bool destroyed;
  };
  // The two limits themselves still count as inside; only a height beyond them marks the Root.
  for (const Case& c : {Case{-200.f, false}, Case{1000.f, false}, Case{-200.01f, true}, Case{1000.5f, true}}) {
    Root* root = FreeRoot(Vector3(0, c.y, 0));
    // Without this the Root at exactly -200 would fall out of the band during the first Step.
    root->rigidbody()->SetUseGravity(false);
    engine::Ref<Root> ref(root);
    Step();
    EXPECT_TRUE(ref) << c.y << ": marked only";
    EXPECT_EQ(root->destroy, c.destroyed) << c.y;
    Step();
    EXPECT_EQ(!ref, c.destroyed) << c.y << ": gone in the next frame";
    // Survivors are removed so that the next case starts without them.
    if (ref) engine::Object::Destroy(root->gameObject());
    Step();
  }
}

TEST_F(RootGrid, DestroyTakesPartsOneAFrameAndThenTheRootItself) {
  Root* root = FreeRoot();
  root->rigidbody()->SetUseGravity(false);
  std::vector<engine::Ref<MultiBlock>> parts;
  for (int x = 0; x < 3; ++x) {
    parts.emplace_back(Part("blocks/cornerblock", Vector3(float(x), 0, 0)));
    ASSERT_TRUE(parts.back()->SetRoot(root, true));
  }
  engine::Ref<Root> ref(root);
  root->Destroy();
  EXPECT_TRUE(root->isDestroying);
  root->Destroy();  // a second call does nothing
  Step();
  // After Destroy and a single Step the last two parts are gone and the first is still there, with
  // the Root waiting for it.
  EXPECT_TRUE(parts[0]);
  EXPECT_FALSE(parts[1] || parts[2]) << "last part first, one a frame";
  EXPECT_TRUE(ref);
  Step(3);
  for (auto& p : parts) EXPECT_FALSE(p);
  EXPECT_FALSE(ref) << "no empty Root is left behind";
}

TEST_F(RootGrid, GetRootStopsOnAnyCycle) {
  Root* a = FreeRoot();
  Root* b = FreeRoot();
  Root* c = FreeRoot();
  // The chain runs from c over b to a, so the climb from c ends at a.
  c->SetConnectedToRoot(b);
  b->SetConnectedToRoot(a);
  EXPECT_EQ(c->GetRoot(), a);
  a->SetConnectedToRoot(b);  // a two-cycle, as a bad save could make
  Root* top = c->GetRoot();
  // In a cycle no Root is truly the top, so either is accepted; what counts is that the climb
  // ends.
  EXPECT_TRUE(top == a || top == b);
  a->SetConnectedToRoot(a);
  EXPECT_EQ(a->GetRoot(), a);

  std::vector<engine::Ref<engine::Rigidbody>> list;
  a->AddRigidbody(b->rigidbody());
  b->AddRigidbody(a->rigidbody());
  b->AddRigidbody(c->rigidbody());
  // From a the walk finds b, and from b it finds a again and c. The repeat is skipped, which
  // leaves three bodies.
  a->GetRigidbodies(list);
  EXPECT_EQ(list.size(), 3u) << "each body once, even round a cycle";
}

TEST_F(RootGrid, CentreEstimateAndRegeneratedIdentifiers) {
  Root* root = FreeRoot();
  EXPECT_EQ(root->centerOfRoot(), Vector3::zero);
  MultiBlock* only = Part("blocks/block", Vector3(3, 0, 0));
  ASSERT_TRUE(only->SetRoot(root, true));
  EXPECT_EQ(root->centerOfRoot(), Vector3(3, 0, 0)) << "one child: its own position";

  Root* empty = FreeRoot();
  const engine::Guid before = empty->GUID;
  EXPECT_FALSE(before.IsEmpty());
  empty->RegenerateGUID();
  EXPECT_NE(empty->GUID, before);

  const engine::Guid part = only->GUID;
  // New identifiers go down to the parts too, not just to the Root.
  root->RegenerateGUID();
  EXPECT_NE(only->GUID, part);

  // The Root moves from the origin to its block at x = 3 while the block stays in place, so the
  // block's cell changes from (3,0,0) to (0,0,0).
  root->CorrectCenter();
  EXPECT_EQ(root->transform()->position(), Vector3(3, 0, 0));
  EXPECT_EQ(Keys(*root), (std::vector<Vector3>{{0, 0, 0}})) << "the parts are keyed again around the new centre";
}

}  // namespace

namespace {

// The masses summed over the grid in its own order, as a fresh walk gives them.
float WalkedMass(const Root& root) {
  float sum = 0.f;
  root._matrix.ForEach([&](const Point&, game::Block* b) {
    // A block destroyed while in the grid leaves a cell with no live block, which adds nothing.
    if (b) sum += b->mass;
  });
  return sum;
}

class RootMass : public construction_testing::ConstructionWorld {};

// The body's mass is kept as a running sum; whatever happens to the grid it must equal, bit for
// bit, the sum a walk over the grid gives (masses picked so that the order of adding shows).
TEST_F(RootMass, TheKeptSumEqualsAWalkAfterAdditionsRemovalsAndDeaths) {
  Root* root = FreeRoot(Vector3(0, 5, 0));
  // Floats near 5000 are about 0.0005 apart, so a small mass such as 1e-3 is rounded differently
  // depending on what has been added before it.
  const float masses[] = {0.1f, 1000.3f, 0.7f, 3.3f, 1e-3f, 77.7f, 0.2f, 5000.1f, 0.3f, 1.1f};
  std::vector<MultiBlock*> parts;
  auto place = [&](int x, float mass) {
    MultiBlock* m = Part("blocks/block", Vector3(float(x), 5, 0));
    // Set before SetRoot, so that the Root takes in this mass and not the template's.
    m->Blocks()[0]->mass = mass;
    EXPECT_TRUE(m->SetRoot(root, true));
    parts.push_back(m);
    EXPECT_EQ(root->rigidbody()->mass(), WalkedMass(*root)) << "after placing at " << x;
  };
  for (int x = 0; x < 10; ++x) place(x, masses[x]);

  struct Case {
    const char* what;
    std::function<void()> act;
  };
  // The cases run in this order on one grid, each on what the last one left. Deleting does not
  // shrink parts, so parts[5] is still the block placed at x = 5.
  const Case cases[] = {
      {"the last block deleted", [&] { root->Delete(Point(9, 0, 0), false); }},
      {"a middle block deleted", [&] { root->Delete(Point(3, 0, 0), false); }},
      {"a block destroyed in the grid, then a part placed",
       [&] {
         // Destroyed directly and not through the Root, so the kept sum still has to drop this
         // mass by the time place compares it.
         engine::Object::DestroyImmediate(parts[5]->gameObject());
         place(12, 0.9f);
       }},
      {"the first block destroyed in the grid, then a part placed",
       [&] {
         engine::Object::DestroyImmediate(parts[0]->gameObject());
         place(13, 2.2f);
       }},
      {"a part placed into a dead block's cell", [&] { place(5, 9.9f); }},
  };
  for (const Case& c : cases) {
    c.act();
    EXPECT_EQ(root->rigidbody()->mass(), WalkedMass(*root)) << c.what;
  }
  const float kept = root->rigidbody()->mass();
  // A full recalculation must land on exactly the value already kept.
  root->RecalculateMass();
  EXPECT_EQ(root->rigidbody()->mass(), kept);
}

}  // namespace
