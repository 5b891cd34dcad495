/*
 * Tests filling a whole area with parts by two presses of the placement tool. The first press
 * fixes a corner, the ghost's scale then stands for the size of the area, and the second press
 * turns it into a number of parts, spread over frames when there are many. The tests stretch the
 * ghost directly, then count the parts in the world and look at the Root, stock or colour they
 * ended up with.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/construction/Bearing.h"
#include "game/construction/Root.h"
#include "game/shell/ColorPanelScript.h"
#include "tests/game/construction/BuildFixture.h"
#include "tests/game/construction/Hanging.h"

using namespace engine;
using namespace game;

namespace {

class AreaFill : public build_testing::BuildWorld {
 protected:
  void SetUp() override {
    BuildWorld::SetUp();
    Inject();
    tool = PlacementTool();
    build->massiveBuildingMode = true;
  }
  // The first press aimed from above at `corner`, then the ghost stretched to `scale` and the
  // second press, within one frame.
  void Fill(const Vector3& corner, const Vector3& scale) {
    // The eye is 6 above the corner and a hair off in z, so the aim is not exactly vertical.
    Aim(corner + Vector3(0, 6, -0.01f), corner);
    Step(2);
    tool->Use();
    // A failed ASSERT leaves just this helper; the calling test goes on.
    ASSERT_TRUE(tool->areaStarted);
    Step();
    tool->preview->SetScale(scale);
    tool->Use();
  }
  // The template block is a MultiBlock in the world as well, hence the one taken off.
  int Parts() const { return static_cast<int>(FindObjectsOfType<MultiBlock>().size()) - 1; }
  std::shared_ptr<ItemPlacementTool> tool;
};

TEST_F(AreaFill, TheBoxSizeGivesTheCountOfParts) {
  // Sizes are rounded per axis and their sign dropped. For 2.5 by 1.5 the expected 4 fits 2 x 2,
  // halves going to the even number; rounding halves up would give 3 x 2 = 6 and cutting them off
  // 2 x 1 = 2. A width of 0.4 becomes 0 and places nothing.
  const struct {
    Vector3 scale;
    int parts;
  } cases[] = {{{3, 1, 2}, 6}, {{2.5f, 1, 1.5f}, 4}, {{-2, 1, 1}, 2}, {{0.4f, 1, 3}, 0}};
  float x = 4.f;
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.scale.x << "," << c.scale.z);
    // Parts of earlier cases stay in the world, so each case counts the difference.
    const int before = Parts();
    Fill(Vector3(x, 0, 4), c.scale);
    EXPECT_EQ(Parts() - before, c.parts) << "all in the frame of the press";
    Step(2);
    EXPECT_EQ(tool->preview->scale(), Vector3::one) << "the ghost is reset";
    // Moves on by more than the widest area, 3, so the cases don't overlap.
    x += 5.f;
  }
}

TEST_F(AreaFill, AnAreaOnBareGroundJoinsTheGroundsRootAndANegativeScaleFillsTowardMinusX) {
  Fill(Vector3(6, 0, 6), Vector3(-2, 1, 2));
  Step(2);
  std::vector<Vector3> placed;
  for (MultiBlock* m : FindObjectsOfType<MultiBlock>()) {
    if (m == block.get()) continue;
    EXPECT_EQ(m->Root(), groundRoot);
    placed.push_back(m->transform()->position());
  }
  ASSERT_EQ(placed.size(), 4u);
  float minX = 1e9f, maxX = -1e9f;
  for (const Vector3& p : placed) minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
  // Two columns of unit blocks have centres 1 apart. The 0.51 below allows for a centre half a
  // block off the aimed corner.
  EXPECT_NEAR(maxX - minX, 1.f, 1e-3f);
  EXPECT_NEAR(maxX, 6.f, 0.51f) << "the corner is the largest x";
}

TEST_F(AreaFill, ATenByTenAreaTakesTwoFrames) {
  Fill(Vector3(-12, 0, -12), Vector3(10, 1, 10));
  // Fill runs no frame after its second press, so these 51 were placed by the press itself; the
  // remaining 49 come with the next frame.
  EXPECT_EQ(Parts(), 51) << "a batch of blocksPerFrame + 1";
  Step();
  EXPECT_EQ(Parts(), 100);
}

TEST_F(AreaFill, ACountableItemStopsTheFillWhenItRunsOut) {
  tool->item->countable = true;
  tool->item->SetCount(3);
  // Asks for 3 x 1 x 2 = 6 parts with 3 in stock: the fill must end at 0 and not go below it.
  Fill(Vector3(5, 0, 5), Vector3(3, 1, 2));
  Step(2);
  EXPECT_EQ(Parts(), 3);
  EXPECT_EQ(tool->item->count(), 0);
}

TEST_F(AreaFill, AFirstPressAtNothingIsRefused) {
  // The ghost stands on each of these, but none gives a Root for an area to join: a loose crate
  // that is neither a part nor the ground, and a piece of ground that stands for no Root.
  const struct {
    const char* name;
    const char* tag;
    float x;
  } cases[] = {{"Crate", "Untagged", 0.f}, {"Rock", "Terrain", 8.f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* thing = GameObject::Create(c.name);
    thing->SetTag(c.tag);
    thing->transform()->SetPosition(Vector3(c.x, 1, -6));
    // Centred at y 1 and 2 high, so its top is at y 2, the point aimed at.
    thing->AddComponent<BoxCollider>()->SetSize(Vector3(4, 2, 4));
    Aim(Vector3(c.x, 7, -6.01f), Vector3(c.x, 2, -6));
    Step(2);
    ASSERT_TRUE(tool->preview->activeInHierarchy()) << "the press is not stopped by a hidden ghost";
    // With the ghost shown and unblocked, the refusal can be put down to the missing Root.
    ASSERT_FALSE(tool->preview->blocked || tool->preview->IsCollided);
    const int before = Parts();
    tool->Use();
    EXPECT_FALSE(tool->areaStarted);
    Step();
    // Nine parts would appear if the first press had started an area after all.
    tool->preview->SetScale(Vector3(3, 1, 3));
    tool->Use();
    Step(2);
    EXPECT_EQ(Parts(), before) << "a second press places nothing either";
  }
}

TEST_F(AreaFill, AnAreaStartedOnABearingFaceHangsEveryPartOnOneNewRoot) {
  Root* carrier = FreeRoot(Vector3(0, 6, 10));
  // Keeps the carrier at its height while frames are stepped.
  carrier->rigidbody()->SetIsKinematic(true);
  MultiBlock* base = Part("blocks/block", Vector3(0, 6, 10));
  ASSERT_TRUE(base->SetRoot(carrier, false));
  ASSERT_NE(construction_testing::PlaceBearing(*base->Blocks()[0], Vector3::up), nullptr);
  // The aim point is the top face of the unit block centred at y 6, where the bearing was placed.
  Aim(Vector3(0, 9, 9.99f), Vector3(0, 6.5f, 10));
  Step(2);
  tool->Use();
  ASSERT_TRUE(tool->areaStarted);
  Step();
  tool->preview->SetScale(Vector3(2, 1, 1));
  tool->Use();
  Step(2);
  std::vector<Root*> roots;
  for (MultiBlock* m : FindObjectsOfType<MultiBlock>())
    if (m != block.get() && m != base) roots.push_back(m->Root());
  ASSERT_EQ(roots.size(), 2u);
  EXPECT_NE(roots[0], carrier);
  EXPECT_EQ(roots[0], roots[1]) << "the later parts join the first one's joint root";
  EXPECT_NE(roots[0]->configurableJoint(), nullptr);
}

}  // namespace

namespace {

TEST_F(AreaFill, TheRainbowBlockTakesTheColourPanelsColourOnThisScreen) {
  auto* panelObject = GameObject::Create("ColorPanel");
  // The panel is hidden, yet its selected colour must still be used.
  panelObject->SetActive(false);
  auto* panel = panelObject->AddComponent<ColorPanelScript>();
  panel->colors = {Color(1, 0, 0, 1), Color(0.2f, 0.4f, 1, 1)};
  // Picks the second colour, so a fill that always took the first would show red and fail.
  panel->selectedIndex = 1;
  tool->item->gameObject()->SetName("RainbowBlock");
  Fill(Vector3(5, 0, 5), Vector3(2, 1, 1));
  Step(2);
  int tinted = 0;
  for (MultiBlock* m : FindObjectsOfType<MultiBlock>()) {
    if (m == block.get()) continue;
    for (MeshRenderer* r : m->GetComponentsInChildren<MeshRenderer>(true)) {
      EXPECT_EQ(r->sharedMaterial()->GetColor("_Color"), Color(0.2f, 0.4f, 1, 1));
      ++tinted;
    }
  }
  // Makes sure the loop saw something: one renderer for each of the two parts.
  EXPECT_EQ(tinted, 2);
  EXPECT_NE(block->GetComponentInChildren<MeshRenderer>(true)->sharedMaterial()->GetColor("_Color"),
            Color(0.2f, 0.4f, 1, 1))
      << "the template's shared material is untouched";
}

}  // namespace
