#include <gtest/gtest.h>

#include "engine/physics/Rigidbody.h"
#include "game/construction/Bearing.h"
#include "game/construction/BuildController.h"
#include "game/construction/Root.h"
#include "game/tools/ControllerTool.h"
#include "tests/game/scenario/CarFixture.h"

using engine::Vector3;

namespace {

class ControllerLift : public scenario_testing::CarWorld {};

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

  Hold(ItemOfKind(game::ItemKind::Controllertool));
  Face(car.deck[1]->transform()->position() + Vector3(-0.5f, 0.f, 0.f), Vector3::left);
  build->Place();
  Step(3);

  auto* tool = dynamic_cast<game::ControllerTool*>(build->controllerToolControl.get());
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
}

}  // namespace
