#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/Rigidbody.h"
#include "game/construction/Bearing.h"
#include "game/construction/BuildController.h"
#include "game/construction/Root.h"
#include "game/tools/ControllerTool.h"
#include "tests/game/scenario/CarFixture.h"

using engine::Vector3;

namespace {

class ControllerLift : public scenario_testing::CarWorld {
 protected:
  // The controller tool's action aimed at a point: it takes what it aims at.
  game::ControllerTool* Take(const Vector3& aim, const Vector3& from) {
    Hold(ItemOfKind(game::ItemKind::Controllertool));
    Face(aim, from);
    build->Place();
    Step(3);
    return dynamic_cast<game::ControllerTool*>(build->controllerToolControl.get());
  }
};

// An engine laid on its side on a block (its ghost turned before placing) leans towards an empty
// cell; taken off the ground, it still goes with the block it stands on.
TEST_F(ControllerLift, APartTurnedOnItsSideGoesWithTheBlockItStandsOn) {
  EnterLevel();
  game::MultiBlock* block = PlaceAt(Item("block"), At(0.f, 0.f, 0.f), Vector3(-1.f, 0.f, -1.f));
  ASSERT_NE(block, nullptr);
  const Vector3 top = block->transform()->position() + Vector3(0.f, 0.5f, 0.f);
  Hold(Item("engine"));
  Face(top, Vector3(-1.f, 0.f, -1.f));
  build->Rotate("x");
  StepSeconds(0.4);
  game::MultiBlock* engine = Place();
  ASSERT_NE(engine, nullptr);
  ASSERT_LT(std::fabs(engine->transform()->up().y), 0.1f) << "the engine lies on its side";
  game::Root* ground = block->Root();
  ASSERT_EQ(engine->Root(), ground);
  const Vector3 at = engine->transform()->position();

  game::ControllerTool* tool = Take(block->transform()->position() + Vector3(-0.5f, 0.f, 0.f), Vector3::left);
  ASSERT_TRUE(tool && tool->heldTransform);
  EXPECT_NE(block->Root(), ground);
  EXPECT_EQ(engine->Root(), block->Root()) << "the engine left the ground with its block";
  EXPECT_LT(Vector3::Distance(engine->transform()->position(), at), 0.05f);
}

// A car built on the ground and taken with the controller tool: every part, the engine and the
// bearings beside the blocks included, leaves the ground together, and nothing jumps.
TEST_F(ControllerLift, TheWholeCarLeavesTheGroundInOnePieceWhereItStood) {
  EnterLevel();
  Car car = BuildCar();
  ASSERT_TRUE(car.stand && car.engine && car.seat && car.deck.size() == 3u);
  game::Root* ground = car.deck[1]->Root();
  ASSERT_NE(ground, nullptr);
  ASSERT_EQ(ground->rigidbody(), nullptr);
  std::vector<game::MultiBlock*> parts{car.stand, car.engine, car.seat};
  parts.insert(parts.end(), car.deck.begin(), car.deck.end());
  for (game::Bearing* b : {car.rearLeft, car.rearRight, car.frontLeft, car.frontRight})
    if (b) parts.push_back(b->GetComponent<game::MultiBlock>());
  std::vector<Vector3> before;
  for (game::MultiBlock* m : parts) before.push_back(m ? m->transform()->position() : Vector3::zero);

  game::ControllerTool* tool = Take(car.deck[1]->transform()->position() + Vector3(-0.5f, 0.f, 0.f), Vector3::left);
  ASSERT_NE(tool, nullptr);
  ASSERT_TRUE(tool->heldTransform) << "the car is held";
  game::Root* lifted = car.deck[1]->Root();
  ASSERT_NE(lifted, ground);
  ASSERT_NE(lifted->rigidbody(), nullptr);
  for (size_t i = 0; i < parts.size(); ++i) {
    if (!parts[i]) continue;
    EXPECT_EQ(parts[i]->Root(), lifted) << parts[i]->gameObject()->name() << " left with the car";
    EXPECT_LT(Vector3::Distance(parts[i]->transform()->position(), before[i]), 0.05f)
        << parts[i]->gameObject()->name() << " stays where it was built";
  }
  EXPECT_EQ(ground->_matrix.Count(), 0u) << "nothing of the car is left in the ground";

  // Let go, it settles where it was taken.
  const Vector3 held = car.deck[1]->transform()->position();
  build->Place();
  StepSeconds(0.05);
  EXPECT_FALSE(tool->heldTransform);
  StepSeconds(2.0);
  const Vector3 at = car.deck[1]->transform()->position();
  EXPECT_LT(Vector3::Distance(Vector3(at.x, 0.f, at.z), Vector3(held.x, 0.f, held.z)), 0.3f);
  EXPECT_LT(at.y, held.y + 0.1f) << "it does not jump";
  EXPECT_GT(car.deck[1]->transform()->up().y, 0.95f) << "it does not tumble";
}

}  // namespace
