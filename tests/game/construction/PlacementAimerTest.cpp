/*
 * Builds a small world with one block on the ground, aims a ray, steps a few frames and then reads
 * where the placement ghost ended up and whether it may be used. Each aiming test makes its tool
 * first, because the ghost, the aimer and the area flag all hang off it. The ghost follows the aim
 * as frames are stepped, so a test steps after Aim before it reads a position. Placement is judged
 * by the cells of the ground's Root or by the number of parts in the world. A second fixture
 * follows a part counter's text and the colour it flashes.
 */
#include <cmath>
#include <string>
#include <vector>

#include "engine/ui/Text.h"
#include "game/construction/BlockCounter.h"
#include "tests/game/construction/BuildFixture.h"

using namespace engine;
using namespace game;

namespace {

// The comparison is strict, and a vector holding NaN is near nothing, since a NaN distance is not
// less than eps.
bool Near(const Vector3& a, const Vector3& b, float eps = 1e-4f) { return Vector3::Distance(a, b) < eps; }

class PlacementAimerTest : public build_testing::BuildWorld {
 protected:
  void SetUp() override {
    BuildWorld::SetUp();
    Inject();
  }
};

TEST_F(PlacementAimerTest, AimingAtTheSideOfABlockPutsTheGhostInTheNextCellUnderThePart) {
  auto tool = PlacementTool();
  Aim(Vector3(3, 0.5f, 0), Vector3(0, 0.5f, 0));  // the block's +x face
  Step(2);
  Preview* ghost = tool->preview.get();
  EXPECT_TRUE(ghost->activeInHierarchy());
  EXPECT_TRUE(Near(ghost->position(), Vector3(1, 0.5f, 0))) << ghost->position().x << " " << ghost->position().y;
  // The same cell in the block's own space: (1, 0.5, 0) less the block's centre (0, 0.5, 0) is (1,
  // 0, 0), exactly one cell along its x axis.
  EXPECT_TRUE(Near(block->transform()->InverseTransformPoint(ghost->position()), Vector3(1, 0, 0)));
  EXPECT_EQ(ghost->parent(), block->transform());
  EXPECT_EQ(tool->logic->aimedMultiBlock.get(), block.get());
  EXPECT_FALSE(ghost->IsCollided);
  EXPECT_FALSE(ghost->blocked);

  build->Place();
  Step(2);
  EXPECT_EQ(groundRoot->_matrix.Keys().size(), 2u) << "the placed block joined the ground's Root";
}

TEST_F(PlacementAimerTest, AimingAtTheGroundSnapsJustAboveItAndLiftsHalfACell) {
  auto tool = PlacementTool();
  Aim(Vector3(3.2f, 3, -2.9f), Vector3(3.2f, 0, 2.1f));
  Step(2);
  RaycastHit hit = tool->logic->hit;
  ASSERT_TRUE(hit.collider);
  // The point is nudged off the surface before rounding. The ray meets the ground at (3.2, 0,
  // 2.1), the nudge gives (3.2, 0.05, 2.1), rounding gives (3, 0, 2), and half a cell of lift
  // gives (3, 0.5, 2).
  const Vector3 raw = hit.point + hit.normal * 0.05f;
  const Vector3 expected(std::round(raw.x), std::round(raw.y) + 0.5f, std::round(raw.z));
  EXPECT_TRUE(Near(tool->preview->position(), expected));
  EXPECT_FLOAT_EQ(tool->preview->position().y, 0.5f);
  EXPECT_EQ(tool->logic->parent.get(), ground->transform());
  EXPECT_EQ(tool->logic->target.get(), ground->transform());
  EXPECT_FALSE(tool->preview->IsCollided);

  // Placing there joins the ground's Root, found through the ground's proxy.
  EXPECT_EQ(tool->GetTargetParent(), groundRoot->transform());
}

TEST_F(PlacementAimerTest, AnOccupiedCellMarksTheGhostCollidedAndUseRefuses) {
  MultiBlock* neighbour = Part("blocks/block", Vector3(1, 0.5f, 0));
  neighbour->SetRoot(groundRoot, false);
  auto tool = PlacementTool();
  Aim(Vector3(0, 0.5f, -3), Vector3(0, 0.5f, 0));  // the first block's -z face: a free cell
  Step(2);
  ASSERT_FALSE(tool->preview->IsCollided);
  // The ghost moved into the neighbour's cell.
  tool->preview->SetPosition(Vector3(1, 0.5f, 0));
  // Refreshes the flag on the spot. Stepping a frame instead could let the aimer carry the ghost
  // back to the free cell under the ray.
  tool->preview->CheckOnce();
  EXPECT_TRUE(tool->preview->IsCollided);
  const size_t before = groundRoot->_matrix.Keys().size();
  tool->Use();
  Step();
  EXPECT_EQ(groundRoot->_matrix.Keys().size(), before);
  // Counts the parts of the whole world, the first block and its neighbour, so a part placed
  // outside the ground's Root would show up here too.
  EXPECT_EQ(FindObjectsOfType<MultiBlock>().size(), 2u) << "nothing was placed";
}

TEST_F(PlacementAimerTest, BuildRulesBlockAKindOnTheGroundAndOnPartsThatRefuseIt) {
  rules->cantBuildOnGround = {ItemKind::Wheel};
  auto tool = PlacementTool(ItemKind::Wheel, "Wheel");
  Aim(Vector3(3, 3, -3), Vector3(3, 0, 2));
  Step(2);
  EXPECT_TRUE(tool->preview->blocked);
  EXPECT_TRUE(tool->preview->IsCollided) << "a blocked ghost is collided with nothing around it";
  tool->Use();
  Step();
  // Still just the fixture's block: the refused wheel was not created at all, not merely left
  // without a Root.
  EXPECT_EQ(FindObjectsOfType<MultiBlock>().size(), 1u);

  rules->canBuildOnToolTypes = {};
  Aim(Vector3(3, 0.5f, 0), Vector3(0, 0.5f, 0));
  Step(2);
  EXPECT_TRUE(tool->preview->blocked) << "the block allows no part on it";
  // The aim stays as it was. The ghost is freed by the changed list alone, which shows that the
  // rules are read again while aiming.
  rules->canBuildOnToolTypes = {ItemKind::block};
  Step(2);
  EXPECT_FALSE(tool->preview->blocked);
}

TEST_F(PlacementAimerTest, AnAreaDragOfThreeCellsStretchesTheGhostAndAStillDragIsOneCell) {
  auto tool = PlacementTool();
  Aim(Vector3(4, 3, -3), Vector3(4, 0, 2));
  Step(2);
  const Vector3 start = tool->preview->position();
  // The drag is started by hand, without a first Use, so the test covers just the stretching of
  // the ghost.
  tool->areaStarted = true;
  build->massiveBuildingMode = true;
  Step();
  EXPECT_TRUE(Near(tool->preview->scale(), Vector3(1, 1, 1)));
  EXPECT_TRUE(Near(tool->preview->addonTranform->localPosition(), Vector3(0, 0, 0)));
  // The aim moves 3 along x, from 4 to 7. The ghost's position must stay at the first corner while
  // its scale grows to 3 on that axis.
  Aim(Vector3(7, 3, -3), Vector3(7, 0, 2));
  Step();
  EXPECT_TRUE(Near(tool->preview->position(), start))
      << "the first corner stays " << tool->preview->position().x << "," << tool->preview->position().y << ","
      << tool->preview->position().z << " vs " << start.x << "," << start.y << "," << start.z << " scale "
      << tool->preview->scale().x << "," << tool->preview->scale().y << "," << tool->preview->scale().z;
  EXPECT_TRUE(Near(tool->preview->scale(), Vector3(3, 1, 1)));
  // The shift keeps the first face in place while the ghost stretches: 0.5 - 0.5 / 3 is 1/3, which
  // at a scale of 3 is one whole cell. A box three cells long then runs from half a cell before
  // the start to two and a half after it. At scale 1 the same sum gives the 0 checked above.
  EXPECT_NEAR(tool->preview->addonTranform->localPosition().x, 0.5f - 1.f / 6.f, 1e-4f);

  build->massiveBuildingMode = false;
  Step();
  EXPECT_FALSE(tool->areaStarted) << "leaving mass-building ends the drag";
  EXPECT_TRUE(Near(tool->preview->scale(), Vector3(1, 1, 1)));
}

TEST_F(PlacementAimerTest, FourTurnsAddAFullCircleAndTheGhostEndsAtTheGoal) {
  auto tool = PlacementTool(ItemKind::Engine, "engine");
  Aim(Vector3(3, 3, -3), Vector3(3, 0, 2));
  Step(2);
  const float before = tool->logic->targetEulerAngles.y;
  for (int i = 0; i < 4; ++i) build->Rotate("y");
  // The goal is kept as a running sum, 90 degrees a turn, and is not wrapped back to its starting
  // value.
  EXPECT_FLOAT_EQ(tool->logic->targetEulerAngles.y, before + 360.f);
  build->Rotate("w");
  EXPECT_TRUE(Logged("WRONG AXIS"));
  build->Rotate("x");
  // The turn is animated, so time has to pass before the ghost's rotation can be compared with the
  // goal.
  StepSeconds(1.2);
  EXPECT_FALSE(tool->logic->rotationRoutine) << "the animation ends by itself";
  const Quaternion goal = Quaternion::Euler(tool->logic->targetEulerAngles);
  // The absolute value matters because q and -q are the same rotation. Euler angles past a full
  // circle can give the negative one: 360 degrees about y gives w = cos(180) = -1.
  EXPECT_GT(std::fabs(Quaternion::Dot(tool->preview->localRotation(), goal)), 0.9999f);
}

TEST_F(PlacementAimerTest, NearestAxisPrefersTheEarlierCandidateOnATie) {
  // The new object is not rotated, so its own axes are the world's and the expected answers can be
  // written as plain constants.
  Transform* t = GameObject::Create("T")->transform();
  EXPECT_TRUE(Near(PlacementAimer::NearestAxis(*t, Vector3(0, 0.2f, 1)), Vector3::forward));
  EXPECT_TRUE(Near(PlacementAimer::NearestAxis(*t, Vector3(1, 0, 0)), Vector3::right));
  // Forward and up are equally near: forward comes first.
  EXPECT_TRUE(Near(PlacementAimer::NearestAxis(*t, Vector3(0, 1, 1)), Vector3::forward));
  // -right comes before right in the order.
  EXPECT_TRUE(Near(PlacementAimer::NearestAxis(*t, Vector3(-1, 0, 0)), -Vector3::right));
}

TEST_F(PlacementAimerTest, AimingAtOpenAirHidesTheGhostAndKeepsTheLastPart) {
  auto tool = PlacementTool();
  Aim(Vector3(3, 0.5f, 0), Vector3(0, 0.5f, 0));
  Step(2);
  ASSERT_EQ(tool->logic->aimedMultiBlock.get(), block.get());
  Aim(Vector3(0, 5, 0), Vector3(0, 10, 0));
  Step(2);
  EXPECT_FALSE(tool->preview->activeSelf());
  EXPECT_FALSE(tool->logic->parent);
  // The last aimed part is remembered although the parent was cleared, so a remembered part must
  // not be enough for Place to build on.
  EXPECT_EQ(tool->logic->aimedMultiBlock.get(), block.get());
  build->Place();
  Step();
  EXPECT_EQ(FindObjectsOfType<MultiBlock>().size(), 1u) << "a hidden ghost places nothing";
}

TEST_F(PlacementAimerTest, AGhostThatNeedsSupportBelowIsFreeOnlyWithSomethingThere) {
  auto tool = PlacementTool(ItemKind::Engine, "engine");
  tool->preview->needDownPillar = true;
  Aim(Vector3(3, 3, -3), Vector3(3, 0, 2));
  Step(2);
  EXPECT_FALSE(tool->preview->IsCollided);
  EXPECT_TRUE(Near(tool->preview->pillar, -tool->preview->transform()->parent()->up()));
  // Lifted into the air: nothing below within 0.7.
  tool->preview->Reset();
  tool->preview->SetPosition(Vector3(3, 5, 3));
  tool->preview->CheckOnce();
  // IsCollided also stands for missing support: the ghost overlaps nothing up here and still may
  // not be placed.
  EXPECT_TRUE(tool->preview->IsCollided);
}

class BlockCounterTest : public build_testing::BuildWorld {};

TEST_F(BlockCounterTest, TheCounterFlashesItsFirstColourOnADecreaseAndItsSecondOnAnIncrease) {
  auto* go = GameObject::Create("Counter");
  auto* label = go->AddComponent<Text>();
  // The text starts at the number of parts already in the world, so the first count finds no
  // change and must not flash.
  label->SetText("1");
  label->SetColor(Color::white);
  auto* counter = go->AddComponent<BlockCounter>();
  counter->time = 0.1f;
  counter->lerp = 20.f;
  counter->colors = {Color::red, Color::green};
  Step(2);
  EXPECT_EQ(label->text(), "1") << "the template's number matches one part";
  EXPECT_EQ(label->color(), Color::white);

  Object::Destroy(block->gameObject());
  // Just longer than the counter's time of 0.1, so the new count is in, yet soon enough to catch
  // the colour before it fades.
  StepSeconds(0.16);
  EXPECT_EQ(label->text(), "0");
  EXPECT_EQ(counter->count, 0);
  EXPECT_GT(label->color().r, 0.9f);
  // White has full red as well, so the check on red alone would pass without a flash. The drop in
  // green is what proves it.
  EXPECT_LT(label->color().g, 0.9f) << "red while the count went down";

  StepSeconds(2.0);
  EXPECT_TRUE(BlockCounter::SameColor(label->color(), Color::white)) << "back to white";
  // Both parts are made with no step between them, so the counter goes from 0 straight to 2.
  Part("blocks/block", Vector3(5, 0.5f, 5));
  Part("blocks/block", Vector3(7, 0.5f, 5));
  StepSeconds(0.16);
  EXPECT_EQ(label->text(), "2") << "two parts between counts give one change";
  EXPECT_LT(label->color().r, 0.9f);
  EXPECT_GT(label->color().g, 0.9f) << "green while the count went up";
}

}  // namespace
