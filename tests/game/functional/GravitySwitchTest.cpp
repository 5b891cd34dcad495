/*
 * Checks when a gravity switch takes the machine it stands on, holds it in the air and lets it go.
 * PlaceOnPillar joins two blocks and a switch to the ground's root, and the switch's SetRoot then
 * splits them off onto a root with a body of its own, which is made kinematic. From there the
 * tests toggle the switch, delete it, place it during a load or turned off, or give it no machine.
 * They read held(), the kinematic flags and the height after some stepping.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/physics/Rigidbody.h"
#include "game/functional/Explosion.h"
#include "game/functional/GravitySwitch.h"
#include "tests/game/functional/FunctionalFixture.h"

using namespace engine;
using namespace game;

namespace {

class GravitySwitchTest : public functional_testing::FunctionalWorld {
 protected:
  void SetUp() override {
    FunctionalWorld::SetUp();
    // Builds the ground whose root PlaceOnPillar attaches its parts to, so it has to come before
    // any test body.
    BuildConstructionSceneObjects();
  }
  // A pillar of two blocks standing on the ground's grid in the air, the switch placed on top the
  // way the placement tool places it.
  GravitySwitch* PlaceOnPillar(bool place = true) {
    Root* ground = Ground();
    EXPECT_TRUE(ground);
    lower = On(ground, "blocks/block", Vector3(0, 3, 0));
    upper = On(ground, "blocks/block", Vector3(0, 4, 0));
    part = On(ground, "blocks/gravityswitch", Vector3(0, 5, 0));
    auto* gs = part ? part->GetComponent<GravitySwitch>() : nullptr;
    // With place set to false the switch is joined but has not yet taken anything, so a test can
    // change its state first.
    if (gs && place) gs->SetRoot();
    return gs;
  }
  // The list holds references, so entries are compared by the object they point to.
  static bool Lists(Root* r, MultiBlock* m) {
    return std::any_of(r->gravitySwitches.begin(), r->gravitySwitches.end(), [m](auto& e) { return e.get() == m; });
  }
  // References rather than raw pointers, because a test may destroy the part while the fixture
  // still holds it.
  Ref<MultiBlock> lower, upper, part;
};

TEST_F(GravitySwitchTest, PlacedOnAMachineOnTheGroundItSplitsItOffAndHoldsItUntilToggled) {
  GravitySwitch* gs = PlaceOnPillar();
  ASSERT_TRUE(gs);
  Root* held = gs->held();
  ASSERT_NE(held, nullptr);
  EXPECT_NE(held, Ground()) << "split off the ground";
  EXPECT_EQ(lower->Root(), held);
  EXPECT_EQ(upper->Root(), held);
  ASSERT_NE(held->rigidbody(), nullptr);
  EXPECT_TRUE(held->rigidbody()->isKinematic());
  EXPECT_TRUE(held->isKinematic());
  EXPECT_TRUE(Lists(held, part.get()));
  EXPECT_FALSE(gs->waitForSeparate);
  EXPECT_TRUE(gs->isOn());
  const float y = held->transform()->position().y;
  StepSeconds(1.0);
  EXPECT_NEAR(held->transform()->position().y, y, 1e-4f) << "held in the air";

  gs->Toggle();
  EXPECT_FALSE(gs->isOn());
  EXPECT_EQ(gs->held(), nullptr);
  EXPECT_FALSE(held->rigidbody()->isKinematic());
  EXPECT_FALSE(held->isKinematic());
  // At standard gravity half a second of free fall is about 1.2 units, so a drop of 0.5 leaves a
  // wide margin.
  StepSeconds(0.5);
  EXPECT_LT(held->transform()->position().y, y - 0.5f) << "let go, it falls";

  gs->Toggle();
  EXPECT_TRUE(gs->isOn());
  EXPECT_EQ(gs->held(), held) << "a machine with a body of its own is taken at once";
  EXPECT_TRUE(held->rigidbody()->isKinematic());
}

TEST_F(GravitySwitchTest, DeletingTheSwitchLetsTheMachineGo) {
  GravitySwitch* gs = PlaceOnPillar();
  ASSERT_TRUE(gs && gs->held());
  Ref<Root> held(gs->held());
  const float y = held->transform()->position().y;
  Explosion::DestroyPart(part.get());
  // Read with no step in between: the release is part of the delete and does not wait for the next
  // frame.
  EXPECT_FALSE(held->rigidbody()->isKinematic());
  StepSeconds(0.5);
  ASSERT_TRUE(held);
  EXPECT_LT(held->transform()->position().y, y - 0.5f);
  EXPECT_TRUE(held->gravitySwitches.empty()) << "the deleted switch dropped out of the list";
}

TEST_F(GravitySwitchTest, WhileAWorldIsRebuiltNothingIsTakenUntilTheLoadEnds) {
  // Set before the switch is placed, because the placement itself is what must be put off.
  LevelSaveService::Instance().isLoading = true;
  GravitySwitch* gs = PlaceOnPillar();
  ASSERT_TRUE(gs);
  Step(5);
  EXPECT_EQ(gs->held(), nullptr);
  EXPECT_EQ(lower->Root(), Ground()) << "the machine is not split off half-built";
  LevelSaveService::Instance().isLoading = false;
  // SetRoot is not called again. The switch has to notice by itself that the load is over and take
  // the machine then.
  Step(2);
  ASSERT_NE(gs->held(), nullptr);
  EXPECT_EQ(lower->Root(), gs->held());
  EXPECT_TRUE(gs->held()->rigidbody()->isKinematic());
}

TEST_F(GravitySwitchTest, ASwitchPlacedOffTakesAndDropsAndEndsOff) {
  GravitySwitch* gs = PlaceOnPillar(false);
  ASSERT_TRUE(gs);
  // Turned off before SetRoot, so the placement runs with the state already off.
  gs->SetIsOn(false);
  gs->SetRoot();
  EXPECT_FALSE(gs->isOn());
  EXPECT_EQ(gs->held(), nullptr);
  ASSERT_NE(lower->Root(), nullptr);
  // The ground's root has no body, so finding one here shows that the split took place although
  // the switch ended off.
  ASSERT_NE(lower->Root()->rigidbody(), nullptr) << "split off on the way";
  EXPECT_FALSE(lower->Root()->rigidbody()->isKinematic());
}

TEST_F(GravitySwitchTest, ASwitchOnNoMachineOnlyStoresItsState) {
  MultiBlock* loose = Part("blocks/gravityswitch", Vector3(0, 5, 0));
  ASSERT_TRUE(loose);
  auto* gs = loose->GetComponent<GravitySwitch>();
  // Holding nothing, a toggle is always an on: it tries to take a machine again.
  gs->Toggle();
  EXPECT_TRUE(gs->isOn());
  EXPECT_EQ(gs->held(), nullptr);
  // Toggling cannot turn this switch off while it holds nothing, so the off state is set directly.
  // The toggle after it gives on once more.
  gs->TurnOff();
  EXPECT_FALSE(gs->isOn());
  gs->Toggle();
  EXPECT_TRUE(gs->isOn());
}

}  // namespace
