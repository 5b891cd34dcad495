#include "engine/core/Layers.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/construction/Bearing.h"
#include "game/construction/Preview.h"
#include "game/tools/BearingPlacementTool.h"
#include "game/tools/PlacementPreview.h"
#include "tests/game/construction/BuildFixture.h"
#include "tests/game/construction/Hanging.h"

using namespace engine;
using namespace game;

namespace {

class BearingPlacement : public build_testing::BuildWorld {
 protected:
  void SetUp() override {
    BuildWorld::SetUp();
    ghostObject = GameObject::Create("BearingGhost");
    ghostObject->SetActive(false);
    tool.ghost = ghostObject;
    tool.prefabPath = "blocks/BearingPrefab";
    tool.indificator = "bearing";
    tool.logic = std::make_unique<BearingPlacementAimer>(camera, ghostObject, LayerMask::GetMask({"Default"}));
  }
  GameObject* ghostObject = nullptr;
  BearingPlacementTool tool;
};

TEST(BearingAimerAxes, DominantAxisTable) {
  struct Case {
    Vector3 in, out;
  };
  for (const Case& c : {Case{Vector3(1, 1, 0), Vector3(0, 0, 1)}, Case{Vector3(-2, 1, 1), Vector3(-1, 0, 0)},
                        Case{Vector3(0, 0, 0), Vector3(0, 0, 1)}, Case{Vector3(0, -3, 1), Vector3(0, -1, 0)},
                        Case{Vector3(0, 0, -0.2f), Vector3(0, 0, -1)}})
    EXPECT_EQ(BearingPlacementAimer::DominantAxis(c.in), c.out) << c.in.x << " " << c.in.y << " " << c.in.z;
}

TEST_F(BearingPlacement, TheGhostShowsWithinReachOnAFreeFaceOnly) {
  // The block's +x face is at x = 0.5.
  Aim(Vector3(9.0f, 0.5f, 0), Vector3(0, 0.5f, 0));
  Step();
  tool.UpdateControl();
  EXPECT_FALSE(ghostObject->activeSelf()) << "8.5 units away";

  Aim(Vector3(8.0f, 0.5f, 0), Vector3(0, 0.5f, 0));
  Step();
  tool.UpdateControl();
  EXPECT_TRUE(ghostObject->activeSelf()) << "7.5 units away";
  EXPECT_EQ(tool.logic->target.get(), block->Blocks()[0]->transform());

  // A block in the cell beyond the face leaves no room.
  MultiBlock* beside = Part("blocks/block", Vector3(1, 0.5f, 0));
  beside->SetRoot(groundRoot, false);
  // Let the ray through to the first block: the cell stays taken in the grid.
  beside->Blocks()[0]->GetComponent<BoxCollider>()->SetEnabled(false);
  Aim(Vector3(5, 0.5f, 0.2f), Vector3(0.5f, 0.5f, 0.2f));
  Step();
  tool.UpdateControl();
  EXPECT_FALSE(ghostObject->activeSelf()) << "a block stands in the cell beyond the +x face";
  Aim(Vector3(0, 0.5f, 5), Vector3(0, 0.5f, 0));  // the +z face is still free
  Step();
  tool.UpdateControl();
  ASSERT_TRUE(ghostObject->activeSelf());

  tool.Use();
  EXPECT_FALSE(ghostObject->activeSelf());
  GameObject* placed = block->Blocks()[0]->GetBearingObject(Side::Forward);
  ASSERT_NE(placed, nullptr);
  EXPECT_EQ(placed->GetComponentInChildren<Bearing>()->indificator(), "bearing");

  // That face now carries a bearing: no ghost there any more.
  Step();
  tool.UpdateControl();
  EXPECT_FALSE(ghostObject->activeSelf());
  tool.Use();
  EXPECT_EQ(FindObjectsOfType<Bearing>().size(), 1u);
}

// The bearing's real ghost stands on the block that carries it: where the tool will place, the
// ghost shows in the free colour and never in the refused one.
TEST_F(BearingPlacement, AShownGhostNeverLooksRefused) {
  GameObject* ghost = PlacementPreview::Build("bearing", "blocks/BearingPrefab", nullptr);
  ASSERT_NE(ghost, nullptr);
  BearingPlacementTool real;
  real.ghost = ghost;
  real.prefabPath = "blocks/BearingPrefab";
  real.logic = std::make_unique<BearingPlacementAimer>(camera, ghost, LayerMask::GetMask({"Default"}));
  Preview* check = ghost->GetComponentInChildren<Preview>(true);
  ASSERT_NE(check, nullptr);
  for (int frame = 0; frame < 5; ++frame) {
    Aim(Vector3(0, 0.5f, 5), Vector3(0, 0.5f, 0));
    Step();
    real.UpdateControl();
  }
  ASSERT_TRUE(ghost->activeSelf());
  std::vector<MeshRenderer*> looks = ghost->GetComponentsInChildren<MeshRenderer>(true);
  ASSERT_FALSE(looks.empty());
  for (MeshRenderer* r : looks) {
    ASSERT_NE(r->firstMaterial(), nullptr);
    EXPECT_EQ(r->firstMaterial()->GetColor("_BaseColor"), check->DefaultColor) << r->gameObject()->name();
  }
  real.Use();
  EXPECT_NE(block->Blocks()[0]->GetBearingObject(Side::Forward), nullptr) << "placed where it showed";
}

}  // namespace
