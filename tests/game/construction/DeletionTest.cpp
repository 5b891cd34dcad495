#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/physics/Rigidbody.h"
#include "game/construction/ItemPlacementTool.h"
#include "game/construction/Preview.h"
#include "tests/game/construction/BuildFixture.h"

using namespace engine;
using namespace game;

namespace {

class Deletion : public build_testing::BuildWorld {};

// A block destroyed without leaving its Root's grid (as a charge-less explosive once did) leaves
// its keys behind; placing into those cells must register the new part, not report it joined.
TEST_F(Deletion, APartPutIntoTheCellsOfADestroyedPartIsHeldByTheGrid) {
  struct Case {
    const char* name;
    const char* dead;   // template of the part destroyed in place
    Vector3 at;         // where the new block goes, inside the dead part's cells
    bool waitForFrame;  // the dead part is gone (true) or only going (false)
  };
  const std::vector<Case> cases = {
      {"a block, gone", "blocks/block", Vector3(0, 0, 0), true},
      {"a block, going this frame", "blocks/block", Vector3(0, 0, 0), false},
      {"the far cell of a tube, gone", "blocks/tube", Vector3(0, 0, 1), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Root* root = FreeRoot(Vector3(20, 5, 20));
    root->rigidbody()->SetIsKinematic(true);
    MultiBlock* dead = Part(c.dead, Vector3(20, 5, 20));
    ASSERT_TRUE(dead->SetRoot(root, false));
    MultiBlock* anchor = Part("blocks/block", Vector3(21, 5, 20));
    ASSERT_TRUE(anchor->SetRoot(root, false));
    Object::Destroy(dead->gameObject());
    if (c.waitForFrame) Step();
    MultiBlock* fresh = Part("blocks/block", Vector3(20, 5, 20) + c.at);
    EXPECT_FALSE(root->Overlaps(fresh));
    ASSERT_TRUE(fresh->SetRoot(root, false));
    const Point key = root->CalculatePoint(*fresh->Blocks()[0]->transform());
    EXPECT_EQ(root->_matrix.Get(key), fresh->Blocks()[0].get()) << "the grid holds what it said it took";
    Step();
  }
}

TEST_F(Deletion, ThePlacementGhostOutlivesItsHostPartAndRootHoweverTheyGo) {
  Inject();
  GameObject* ghostObject = GameObject::Create("Ghost");
  auto* preview = ghostObject->AddComponent<Preview>();
  preview->SetRoot(ghostObject->transform());
  auto tool = std::make_shared<ItemPlacementTool>();
  tool->preview = preview;
  build->SetupTool("block", tool);
  Step();  // the build controller starts
  struct Case {
    const char* name;
    std::function<void(MultiBlock&, Root&)> go;
  };
  const std::vector<Case> cases = {
      {"the part is destroyed in place (another player's delete)",
       [](MultiBlock& m, Root&) { Object::Destroy(m.gameObject()); }},
      {"the Root's object goes (a charge, an emptied Root)",
       [](MultiBlock&, Root& r) { Object::Destroy(r.gameObject()); }},
      {"the Root leaves through a border", [](MultiBlock&, Root& r) { r.Destroy(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Root* root = FreeRoot(Vector3(-20, 5, 0));
    root->rigidbody()->SetIsKinematic(true);
    MultiBlock* host = Part("blocks/block", Vector3(-20, 5, 0));
    ASSERT_TRUE(host->SetRoot(root, false));
    ghostObject->transform()->SetParent(host->transform(), true);
    c.go(*host, *root);
    Step(3);
    ASSERT_FALSE(ghostObject->IsPendingDestroy());
    EXPECT_EQ(ghostObject->transform()->parent(), nullptr);
  }
}

}  // namespace
