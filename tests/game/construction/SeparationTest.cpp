/*
 * Builds small rows and stacks of parts on a Root, takes one part away with DeleteMultiblock or
 * calls TrySeparate, and checks which Root each remaining part ends up on. Parts are attached
 * through On and looked up again through RootOf; a split shows as a Root different from the one
 * the parts started on. The regrouping is done when the call returns, so ownership is checked at
 * once, while destruction and motion are checked after a step.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "tests/game/construction/ConstructionFixture.h"
#include "tests/game/construction/Hanging.h"

using engine::Vector3;
using game::MultiBlock;
using game::Root;

namespace {

class Separation : public construction_testing::ConstructionWorld {
 protected:
  // Uses EXPECT because gtest's ASSERT macros need a function that returns void. A part that fails
  // to attach is reported and still returned.
  MultiBlock* On(Root* root, const char* path, const Vector3& at) {
    MultiBlock* m = Part(path, at);
    EXPECT_TRUE(m && m->SetRoot(root, true));
    return m;
  }
  static Root* RootOf(MultiBlock* m) { return m ? m->Root() : nullptr; }
  // The ground is itself a Root, told apart from free ones by its tag; null when no Root carries
  // it.
  static Root* Ground() {
    for (Root* r : engine::FindObjectsOfType<Root>(true))
      if (r->gameObject()->CompareTag("Terrain")) return r;
    return nullptr;
  }
};

TEST_F(Separation, DeletingTheMiddleOfARowMovesThePlusXPartToANewBody) {
  Root* root = FreeRoot();
  // A kinematic body ignores gravity, so the row keeps its whole-number positions and the exact
  // comparisons below hold.
  root->rigidbody()->SetIsKinematic(true);
  MultiBlock* left = On(root, "blocks/block", Vector3(0, 0, 0));
  MultiBlock* middle = On(root, "blocks/block", Vector3(1, 0, 0));
  MultiBlock* right = On(root, "blocks/block", Vector3(2, 0, 0));
  // With x = 1 gone, the blocks at 0 and 2 no longer touch and form two groups of one cell each.
  root->DeleteMultiblock(middle);
  EXPECT_EQ(RootOf(left), root);
  Root* split = RootOf(right);
  ASSERT_NE(split, nullptr);
  ASSERT_NE(split, root);
  EXPECT_EQ(Keys(*root), (std::vector<Vector3>{{0, 0, 0}}));
  EXPECT_EQ(Keys(*split), (std::vector<Vector3>{{0, 0, 0}})) << "re-centred on its part";
  // Key plus Root position still gives the old place: (0, 0, 0) + (2, 0, 0), so the block has not
  // moved in the world.
  EXPECT_EQ(split->transform()->position(), Vector3(2, 0, 0));
  ASSERT_NE(split->rigidbody(), nullptr);
  EXPECT_FLOAT_EQ(split->rigidbody()->mass(), 0.5f);
  EXPECT_EQ(right->transform()->parent(), split->transform());
  // A destroyed part is still found until a step has run, so the count waits for one.
  Step();
  EXPECT_EQ(engine::FindObjectsOfType<MultiBlock>(true).size(), 2u) << "the deleted part is gone";

  // The last part of a Root goes with the Root.
  root->DeleteMultiblock(left);
  Step();
  EXPECT_EQ(engine::FindObjectsOfType<Root>(true).size(), 1u) << "only the split Root is left";
}

TEST_F(Separation, APartOfSeveralCellsIsCheckedAroundEveryCellItHeld) {
  // Two blocks beside the two ends of a tube: once the tube goes, nothing joins them.
  Root* root = FreeRoot();
  root->rigidbody()->SetIsKinematic(true);
  MultiBlock* tube = On(root, "blocks/tube", Vector3(0, 0, 0));
  MultiBlock* a = On(root, "blocks/block", Vector3(1, 0, -1));
  MultiBlock* b = On(root, "blocks/block", Vector3(1, 0, 1));
  // Looking only around the tube's own position would miss both blocks: the cell beside (0, 0, 0)
  // is (1, 0, 0), while a and b lie at z -1 and 1, beside the tube's ends.
  root->DeleteMultiblock(tube);
  EXPECT_NE(RootOf(a), RootOf(b));
  // Whichever block stays, the old Root must hold exactly its one cell, with none of the tube's
  // cells left behind.
  EXPECT_EQ(root->_matrix.Count(), 1u);
}

TEST_F(Separation, SplitOffGroupsKeepTheMotionOfTheBodyTheyLeft) {
  Root* root = FreeRoot();
  // This body has to move by its own velocity, so it can't be kinematic; gravity is switched off
  // instead.
  root->rigidbody()->SetUseGravity(false);
  On(root, "blocks/block", Vector3(0, 0, 0));
  MultiBlock* middle = On(root, "blocks/block", Vector3(1, 0, 0));
  MultiBlock* right = On(root, "blocks/block", Vector3(2, 0, 0));
  Step();
  root->rigidbody()->SetVelocity(Vector3(3, 0, 0));
  Step();
  root->DeleteMultiblock(middle);
  Root* split = RootOf(right);
  ASSERT_NE(split, root);
  Step();
  // A new body that started from rest would read about 0 here.
  EXPECT_NEAR(split->rigidbody()->velocity().x, 3.f, 0.1f);
}

TEST_F(Separation, OnTheGroundAnOverhangFallsAndAGroupNearTheTerrainStays) {
  game::BuildConstructionSceneObjects();
  Root* ground = Ground();
  ASSERT_NE(ground, nullptr);
  MultiBlock* foot = On(ground, "blocks/block", Vector3(0, 1, 0));  // half a unit above the terrain
  MultiBlock* neck = On(ground, "blocks/block", Vector3(0, 2, 0));
  MultiBlock* top = On(ground, "blocks/block", Vector3(0, 3, 0));
  MultiBlock* arm = On(ground, "blocks/block", Vector3(1, 3, 0));
  Step();
  // Leaves the foot at y 1 and, two units higher, the top and the arm, which touch each other and
  // so must leave as one group.
  ground->DeleteMultiblock(neck);
  EXPECT_EQ(RootOf(foot), ground) << "terrain within 0.6 below it";
  Root* fallen = RootOf(top);
  ASSERT_NE(fallen, ground);
  EXPECT_EQ(RootOf(arm), fallen);
  ASSERT_NE(fallen->rigidbody(), nullptr);
  const float before = fallen->transform()->position().y;
  // At 9.81 of gravity, 0.4 s is a fall of about 0.78: more than the 0.3 asked for below, and less
  // than the gap of 1 between the top block and the foot.
  StepSeconds(0.4);
  EXPECT_LT(fallen->transform()->position().y, before - 0.3f);
  EXPECT_EQ(foot->transform()->position(), Vector3(0, 1, 0));
}

TEST_F(Separation, TrySeparateLiftsAMachineOffTheGroundAndLeavesAWholeFreeRoot) {
  game::BuildConstructionSceneObjects();
  Root* ground = Ground();
  MultiBlock* a = On(ground, "blocks/block", Vector3(5, 1, 0));
  MultiBlock* b = On(ground, "blocks/block", Vector3(6, 1, 0));
  Step();
  // Both blocks stand as high above the terrain as the foot that stays in the test above. Being
  // near the ground holds a group after a deletion, but not when TrySeparate is called on one of
  // its parts.
  ground->TrySeparate(a);
  Root* machine = RootOf(a);
  ASSERT_NE(machine, ground);
  EXPECT_EQ(RootOf(b), machine);
  EXPECT_EQ(ground->_matrix.Count(), 0u);
  EXPECT_NE(ground->gameObject()->IsPendingDestroy(), true) << "the ground stays when emptied";

  machine->rigidbody()->SetIsKinematic(true);
  machine->TrySeparate(a);
  EXPECT_EQ(RootOf(a), machine) << "one group on a free Root: nothing to do";
  EXPECT_EQ(RootOf(b), machine);
}

TEST_F(Separation, AHangingRootKeepsTheGroupOnItsBearingEvenWhenItIsTheSmallerOne) {
  Root* carrierRoot = FreeRoot(Vector3(2, 0, 0));
  carrierRoot->rigidbody()->SetIsKinematic(true);
  MultiBlock* carrier = On(carrierRoot, "blocks/block", Vector3(2, 0, 0));
  game::Bearing* bearing = construction_testing::PlaceBearing(*carrier->Blocks()[0], Vector3::up);
  MultiBlock* onBearing = Part("blocks/block", Vector3(2, 1, 0));
  Root* hanging = construction_testing::HangOnBearing(*bearing, *onBearing);
  ASSERT_NE(hanging, nullptr);
  MultiBlock* cut = On(hanging, "blocks/block", Vector3(1, 1, 0));
  MultiBlock* y = On(hanging, "blocks/block", Vector3(0, 1, 0));
  MultiBlock* z = On(hanging, "blocks/block", Vector3(-1, 1, 0));
  // Leaves one cell on the bearing at x 2 and two cells at 0 and -1. Size alone would let the pair
  // keep the Root; the bearing has to decide.
  hanging->DeleteMultiblock(cut);
  EXPECT_EQ(RootOf(onBearing), hanging) << "the group on the bearing stays";
  ASSERT_NE(RootOf(y), hanging);
  EXPECT_EQ(RootOf(z), RootOf(y));
  EXPECT_EQ(hanging->configurableJoint()->connectedBody(), carrierRoot->rigidbody());
  // The group that was cut off no longer hangs on anything, so the carrier lists the hanging body
  // and not the new one.
  EXPECT_EQ(carrierRoot->rigidbodies.size(), 1u);
  EXPECT_TRUE(RootOf(y)->rigidbodies.empty());

  Root* free = RootOf(y);
  free->rigidbody()->SetIsKinematic(true);
  // Takes y's cell out of the grid, so the TrySeparate that follows is asked about a part with no
  // cell to start from.
  free->Remove(y->Blocks()[0]->PointInRoot(), false);
  free->TrySeparate(y);
  EXPECT_EQ(RootOf(z), free) << "a part outside the grid asks nothing";
}

TEST_F(Separation, RootsHangingOnAMovedBlockHangOnTheNewBody) {
  Root* root = FreeRoot();
  root->rigidbody()->SetIsKinematic(true);
  On(root, "blocks/block", Vector3(0, 0, 0));
  MultiBlock* middle = On(root, "blocks/block", Vector3(1, 0, 0));
  MultiBlock* end = On(root, "blocks/block", Vector3(2, 0, 0));
  game::Bearing* bearing = construction_testing::PlaceBearing(*end->Blocks()[0], Vector3::up);
  Root* hanging = construction_testing::HangOnBearing(*bearing, *Part("blocks/block", Vector3(2, 1, 0)));
  ASSERT_NE(hanging, nullptr);
  // Shows that the link exists before the cut, so the empty list further down means it was moved
  // and not that it was never made.
  ASSERT_EQ(root->rigidbodies.size(), 1u);
  root->DeleteMultiblock(middle);
  Root* moved = RootOf(end);
  ASSERT_NE(moved, root);
  // The entry has to leave the old Root as well as appear on the new one, or two Roots would both
  // claim the hanging body.
  EXPECT_TRUE(root->rigidbodies.empty());
  ASSERT_EQ(moved->rigidbodies.size(), 1u);
  EXPECT_EQ(moved->rigidbodies[0].get(), hanging->rigidbody());
  EXPECT_EQ(hanging->configurableJoint()->connectedBody(), moved->rigidbody());
  EXPECT_EQ(hanging->connectedToRoot(), moved);
  // For a hanging Root, GetRoot gives the Root that carries it, so it has to follow the move too.
  EXPECT_EQ(hanging->GetRoot(), moved);
  EXPECT_EQ(bearing->transform()->parent(), end->Blocks()[0]->transform()) << "the bearing goes with its block";
}

}  // namespace
