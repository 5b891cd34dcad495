// A Root draws its plain blocks through one merge group: one mesh per material look.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/MergeGroup.h"
#include "engine/render/Renderer.h"
#include "game/construction/Colorful.h"
#include "tests/game/construction/ConstructionFixture.h"
#include "tests/game/construction/Hanging.h"

using engine::Color;
using engine::Renderer;
using engine::Vector3;
using game::MultiBlock;
using game::Root;

namespace {

class RootMergeGroups : public construction_testing::ConstructionWorld {
 protected:
  void SetUp() override {
    ConstructionWorld::SetUp();
    auto* cam = engine::GameObject::Create("Main Camera")->AddComponent<engine::Camera>();
    cam->transform()->SetPosition(Vector3(1.5f, 0, -20));
    Renderer::Current().recordDraws = true;
  }
  Root* StillRoot() {
    Root* root = FreeRoot();
    root->rigidbody()->SetIsKinematic(true);
    return root;
  }
  MultiBlock* On(Root* root, const Vector3& at, const char* path = "blocks/block") {
    MultiBlock* m = Part(path, at);
    EXPECT_TRUE(m && m->SetRoot(root, true));
    return m;
  }
  static engine::MergeGroup* GroupOf(Root* root) { return Renderer::Current().FindMergeGroup(root->mergeGroup()); }
  // The merged meshes drawn last frame.
  static int MergedDraws() {
    int n = 0;
    for (const auto& d : Renderer::Current().lastFrame().draws)
      if (d.mesh == "Merged") ++n;
    return n;
  }
  // Part models drawn on their own last frame (every part's model object is named so).
  static int ModelsDrawnAlone() { return Renderer::Current().lastFrame().CountDraws("Model"); }
  void StandStill() { Step(Root::kStillFramesBeforeMerging); }
};

TEST_F(RootMergeGroups, PlainBlocksDrawAsOneMeshPerLookAndOtherPartsDrawAlone) {
  Root* root = StillRoot();
  MultiBlock* first = nullptr;
  for (int x = 0; x < 4; ++x) {
    MultiBlock* m = On(root, Vector3(float(x), 0, 0));
    if (x == 0) first = m;
    if (x == 3) m->colorful()->SetColor(Color(1, 0, 0, 1), false);
  }
  On(root, Vector3(0, 0, 2), "blocks/tube");                             // three cells behind the first block
  construction_testing::PlaceBearing(*first->Blocks()[0], Vector3::up);  // its disc turns with what hangs on it
  StandStill();
  engine::MergeGroup* group = GroupOf(root);
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->memberCount(), 4u) << "the four blocks, not the tube";
  EXPECT_EQ(MergedDraws(), 2) << "grey and red";
  // Three touching pairs hide two faces (four triangles) each, across colours too.
  EXPECT_EQ(group->triangleCount(), 4 * 12 - 3 * 4);
  EXPECT_EQ(ModelsDrawnAlone(), 2) << "the tube's model and the bearing's disc";

  // Painted alike again: one mesh.
  root->MultiBlocks().back()->colorful()->SetColor(Color(1, 0, 0, 1), false);
  for (auto& m : root->MultiBlocks())
    if (m->ItemType == game::ItemKind::block) m->colorful()->SetColor(Color(1, 0, 0, 1), false);
  Step();
  EXPECT_EQ(MergedDraws(), 1);
}

TEST_F(RootMergeGroups, DeletingAndSplittingMoveBlocksBetweenTheGroupsOfTheirRoots) {
  Root* root = StillRoot();
  MultiBlock* left = On(root, Vector3(0, 0, 0));
  MultiBlock* middle = On(root, Vector3(1, 0, 0));
  MultiBlock* right = On(root, Vector3(2, 0, 0));
  StandStill();
  ASSERT_NE(GroupOf(root), nullptr);
  EXPECT_EQ(GroupOf(root)->triangleCount(), 3 * 12 - 2 * 4);
  EXPECT_EQ(MergedDraws(), 1);

  root->DeleteMultiblock(middle);  // the right block breaks off on a Root of its own
  Root* split = right->Root();
  ASSERT_NE(split, nullptr);
  ASSERT_NE(split, root);
  Step();
  Step();  // the deleted block still draws, on its own, until the frame it is destroyed ends
  EXPECT_EQ(GroupOf(root)->memberCount(), 1u);
  EXPECT_EQ(GroupOf(root)->triangleCount(), 12);
  EXPECT_EQ(split->mergeGroup(), 0) << "a falling body would build its mesh again every frame";
  EXPECT_EQ(ModelsDrawnAlone(), 1);

  split->rigidbody()->SetIsKinematic(true);  // at rest
  StandStill();
  ASSERT_NE(GroupOf(split), nullptr);
  EXPECT_NE(split->mergeGroup(), root->mergeGroup());
  EXPECT_EQ(GroupOf(split)->memberCount(), 1u);
  EXPECT_EQ(MergedDraws(), 2) << "one mesh per Root";
  EXPECT_EQ(ModelsDrawnAlone(), 0);

  // A block placed on the resting Root joins at once, on cells that line up with the grid's.
  On(split, split->transform()->TransformPoint(Vector3(1, 0, 0)));
  Step();
  EXPECT_EQ(GroupOf(split)->memberCount(), 2u);
  EXPECT_EQ(GroupOf(split)->triangleCount(), 2 * 12 - 4);

  const int emptied = root->mergeGroup();
  root->DeleteMultiblock(left);  // its last part: the Root leaves, and its group with it
  Step();
  EXPECT_EQ(Renderer::Current().FindMergeGroup(emptied), nullptr);
  EXPECT_EQ(MergedDraws(), 1);
}

}  // namespace
