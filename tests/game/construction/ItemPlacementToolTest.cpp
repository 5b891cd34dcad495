/*
 * Drives the item placement tool as a player would: aim, let frames pass, place, then look at the
 * parts, Roots and joints that result. Parts put on the ground or on a block's face join an
 * existing Root, while one put on a bearing gets its own Root and a joint. Other tests check that
 * an item's count drops just when a part really appears. The world starts with one block already
 * on the ground Root, so part counts begin at 1.
 */
#include <cmath>
#include <string>
#include <vector>

#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Rigidbody.h"
#include "game/construction/Bearing.h"
#include "tests/game/construction/BuildFixture.h"
#include "tests/game/construction/Hanging.h"

using namespace engine;
using namespace game;

namespace {

bool Near(const Vector3& a, const Vector3& b, float eps = 1e-3f) { return Vector3::Distance(a, b) < eps; }

class ItemPlacement : public build_testing::BuildWorld {
 protected:
  void SetUp() override {
    BuildWorld::SetUp();
    Inject();
  }
  // Aims, lets the ghost settle and places once.
  void PlaceAt(const Vector3& from, const Vector3& at) {
    // The order matters: the ghost needs frames after aiming to reach its place, and the frames
    // after Place let the new part settle into the world before it is inspected.
    Aim(from, at);
    Step(2);
    build->Place();
    Step(2);
  }
  std::vector<MultiBlock*> Parts() {
    std::vector<MultiBlock*> out;
    for (MultiBlock* m : FindObjectsOfType<MultiBlock>()) out.push_back(m);
    return out;
  }
};

TEST_F(ItemPlacement, ABlockOnTheGroundJoinsTheGroundRootAndOneOnAFaceSitsInItsCell) {
  auto tool = PlacementTool();
  PlaceAt(Vector3(4, 3, 0), Vector3(4, 0, 0.1f));
  ASSERT_EQ(Parts().size(), 2u);
  // One key for the starting block and one for the new one, so the new block was entered in the
  // ground Root's grid.
  EXPECT_EQ(groundRoot->_matrix.Keys().size(), 2u);
  EXPECT_EQ(tool->preview->pillar, Vector3::zero);

  // The ray starts at x = 3, between the two blocks, and runs towards -x, so it meets the starting
  // block's face at x = 0.5. The cell beside it is centred at x = 1.
  PlaceAt(Vector3(3, 0.5f, 0), Vector3(0, 0.5f, 0));  // the first block's +x face
  ASSERT_EQ(Parts().size(), 3u);
  bool found = false;
  for (MultiBlock* m : Parts())
    if (Near(m->transform()->position(), Vector3(1, 0.5f, 0))) {
      found = true;
      EXPECT_EQ(m->Root(), block->Root());
      EXPECT_EQ(m->indificator(), "block.test");
    }
  EXPECT_TRUE(found) << "a part at the cell beside the block";
}

TEST_F(ItemPlacement, ACountableItemIsTakenOnlyWhenAPartIsPlaced) {
  auto tool = PlacementTool();
  tool->item->countable = true;
  tool->item->SetCount(1);

  // Aimed at a part of nothing (no Root to join): refused, nothing taken.
  Aim(Vector3(4, 3, 0), Vector3(4, 0, 0.1f));
  Step(2);
  // Cleared after the frames and followed directly by Use, so no frame in between can aim again
  // and fill them in.
  tool->logic->parent.Reset();
  tool->logic->target.Reset();
  tool->Use();
  EXPECT_EQ(tool->item->count(), 1);
  EXPECT_EQ(Parts().size(), 1u);

  PlaceAt(Vector3(4, 3, 0), Vector3(4, 0, 0.1f));
  EXPECT_EQ(tool->item->count(), 0);
  EXPECT_EQ(Parts().size(), 2u);
  // A free spot on the other side, so the empty count is what refuses this placement.
  PlaceAt(Vector3(-4, 3, 0), Vector3(-4, 0, 0.1f));
  EXPECT_EQ(Parts().size(), 2u) << "none left";
}

TEST_F(ItemPlacement, AFailedInstantiationKeepsTheCount) {
  auto tool = PlacementTool();
  tool->item->countable = true;
  tool->item->SetCount(2);
  // The aim is valid and the count is 2, but no template has this path; the count must not drop
  // before the part exists.
  tool->prefabPath = "blocks/no-such-part";
  PlaceAt(Vector3(4, 3, 0), Vector3(4, 0, 0.1f));
  EXPECT_EQ(tool->item->count(), 2);
  EXPECT_EQ(Parts().size(), 1u);
}

// An unknown axis name leaves the angles alone. The name is matched by case: "X" is refused, while
// "y" adds a quarter turn.
TEST_F(ItemPlacement, WrongAxisOnlyLogs) {
  auto tool = PlacementTool();
  const Vector3 before = tool->logic->targetEulerAngles;
  tool->RotatePreview("X");
  EXPECT_TRUE(Logged("WRONG AXIS"));
  EXPECT_EQ(tool->logic->targetEulerAngles, before);
  tool->RotatePreview("y");
  EXPECT_FLOAT_EQ(tool->logic->targetEulerAngles.y, before.y + 90.f);
}

TEST_F(ItemPlacement, ABlockOnABearingsUpFaceHangsOnItsOwnRootTurningAboutY) {
  struct Case {
    bool engine;
    bool seat;
    float damper;
    float spring;
  };
  for (const Case c :
       {Case{false, false, 0.f, 0.f}, Case{true, false, 50000.f, 0.f}, Case{false, true, 50000.f, 200000.f}}) {
    // The framework has already run SetUp once, so each case tears that world down and builds a
    // new one; the last is left for the framework to tear down. Pointers such as `block` must be
    // read again after this.
    TearDown();
    SetUp();
    Bearing* bearing = construction_testing::PlaceBearing(*block->Blocks()[0], Vector3::up);
    ASSERT_NE(bearing, nullptr);
    // The flags are set before placing because the joint's drive is chosen from them: no control
    // gives damper and spring 0, an engine gives damper 50000, and a seat adds spring 200000.
    bearing->IsControlledByEngine = c.engine;
    bearing->IsControlledBySeat = c.seat;
    auto tool = PlacementTool();
    // Counted before placing, inactive Roots included, because the new Root's name carries this
    // number: with 3 Roots present it is "object3".
    const size_t roots = FindObjectsOfType<Root>(true).size();
    PlaceAt(Vector3(0.1f, 4, 0.1f), Vector3(0, 0, 0));
    MultiBlock* placed = nullptr;
    for (MultiBlock* m : Parts())
      if (m != block.get()) placed = m;
    ASSERT_NE(placed, nullptr);
    Root* own = placed->Root();
    ASSERT_NE(own, nullptr);
    EXPECT_NE(own, groundRoot);
    EXPECT_EQ(own->gameObject()->name(), "object" + std::to_string(roots));
    ConfigurableJoint* joint = own->configurableJoint();
    ASSERT_NE(joint, nullptr);
    // The bearing points up, so Y is the one free turning axis; the other two turning axes and x
    // movement are locked.
    EXPECT_EQ(joint->angularYMotion(), ConfigurableJointMotion::Free);
    EXPECT_EQ(joint->angularXMotion(), ConfigurableJointMotion::Locked);
    EXPECT_EQ(joint->angularZMotion(), ConfigurableJointMotion::Locked);
    EXPECT_EQ(joint->xMotion(), ConfigurableJointMotion::Locked);
    EXPECT_TRUE(joint->enableCollision());
    EXPECT_FLOAT_EQ(joint->angularXDrive().positionDamper, c.damper);
    EXPECT_FLOAT_EQ(joint->angularXDrive().positionSpring, c.spring);
    EXPECT_FLOAT_EQ(own->rigidbody()->drag(), 0.1f);
  }
}

TEST_F(ItemPlacement, ATorqueTurnsABearingHungPartAboutYOnly) {
  construction_testing::PlaceBearing(*block->Blocks()[0], Vector3::up);
  auto tool = PlacementTool();
  PlaceAt(Vector3(0.1f, 4, 0.1f), Vector3(0, 0, 0));
  MultiBlock* placed = nullptr;
  for (MultiBlock* m : Parts())
    if (m != block.get()) placed = m;
  ASSERT_NE(placed, nullptr);
  Rigidbody* body = placed->Root()->rigidbody();
  ASSERT_NE(body, nullptr);
  for (int i = 0; i < 20; ++i) {
    // A force-type torque acts for one step, so it is applied again before each of the 20 steps.
    // It pushes equally on all three axes, so any difference in spin comes from the joint.
    body->AddTorque(Vector3(5, 5, 5), ForceMode::Force);
    Step();
  }
  const Vector3 w = body->angularVelocity();
  EXPECT_GT(std::fabs(w.y), 0.05f);
  // Locked axes are compared with a small tolerance, not with zero, since a solved joint may leave
  // a slight residual spin.
  EXPECT_LT(std::fabs(w.x), 0.02f);
  EXPECT_LT(std::fabs(w.z), 0.02f);
}

}  // namespace
