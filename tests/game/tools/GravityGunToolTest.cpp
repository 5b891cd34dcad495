/*
 * Exercises GravityGunTool offline, from the grab to the drop, throw or delete. A Tap grabs what
 * is aimed at, and the next Tap lets go, throwing with whatever charge the action has built up on
 * the slider. While held, the machine is kinematic and carries the local user's id, and letting go
 * must undo both. Time matters: a grabbed machine stays put for half a second before it follows
 * the view.
 */
#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "game/construction/Root.h"
#include "game/tools/ControllerTool.h"
#include "game/tools/GravityGunTool.h"
#include "tests/game/tools/GrabFixture.h"

using namespace engine;
using namespace game;

namespace {

class GravityTools : public tools_testing::GrabWorld {
 protected:
  std::shared_ptr<GravityGunTool> Gravity() {
    auto tool = Equip<GravityGunTool>(ItemKind::GravityDestroyertool);
    tool->cameraTransform = camera;
    tool->Select();  // again, with the camera its hold point hangs on
    build->gravityDestroyerControl = tool;
    return tool;
  }
  // Looking along +z at a machine 8 units ahead.
  Root* Aimed(float mass = 1.f) {
    Aim(Vector3(0, 4, -8), Vector3(0, 4, 0));
    return Machine(Vector3(0, 4, 0), mass);
  }
};

TEST_F(GravityTools, AGrabHoldsStillForHalfASecondThenFollowsFiveUnitsAheadPlusTheOffset) {
  Root* crate = Aimed();
  auto tool = Gravity();
  Tap();
  ASSERT_TRUE(tool->holding());
  EXPECT_EQ(crate->controlledByUser, "me");
  EXPECT_TRUE(crate->rigidbody()->isKinematic());
  // The sphere touches the near face: the machine's centre is half a unit behind the aimed point.
  EXPECT_NEAR(tool->grabOffset.z, 0.5f, 0.05f);
  // Taken right after the grab; 0.4 s later the half-second delay must still be keeping the
  // machine here.
  const Vector3 grabbed = crate->transform()->position();
  StepSeconds(0.4);
  EXPECT_LT(Vector3::Distance(crate->transform()->position(), grabbed), 1e-4f) << "the grab delay";
  StepSeconds(1.5);
  // With the offset of about 0.5 this is z = -8 + 5 + 0.5 = -2.5, reached within the 1.4 s or so
  // left after the delay.
  const Vector3 hold = Vector3(0, 4, -8) + Vector3::forward * 5.f + tool->grabOffset;
  EXPECT_LT(Vector3::Distance(crate->transform()->position(), hold), 0.02f);

  // Turning the view carries the machine round with it.
  Aim(Vector3(0, 4, -8), Vector3(-8, 4, -8));
  StepSeconds(1.5);
  // The view now runs along -x, which puts the hold point near x = -5; the machine started at x =
  // 0.
  EXPECT_LT(crate->transform()->position().x, -4.f);
}

TEST_F(GravityTools, AFullChargeThrowChangesTheSpeedByAHundredWhateverTheMass) {
  // The same result for both masses shows that the throw sets a change of speed; an impulse would
  // leave the heavier machine at a tenth of it.
  for (float mass : {1.f, 10.f}) {
    SCOPED_TRACE(mass);
    Root* crate = Aimed(mass);
    auto tool = Gravity();
    Tap();
    ASSERT_TRUE(tool->holding());
    ControlsKit::QueuePress("Action");
    StepSeconds(1.2);
    EXPECT_FLOAT_EQ(slider->fillAmount(), 1.f);
    ControlsKit::QueueRelease("Action");
    // The release is still queued, so this one step handles both the end of the charge and the Use
    // that throws.
    Tap();
    EXPECT_FALSE(tool->holding());
    EXPECT_EQ(crate->controlledByUser, "");
    Step();
    EXPECT_NEAR(crate->rigidbody()->velocity().z, 100.f, 1.f);
    // The next round places its machine on the same line of view and equips another tool on the
    // same model and slider, so the old machine and tool are cleared away first.
    Object::DestroyImmediate(crate->gameObject());
    tool->Deselect();
  }
}

TEST_F(GravityTools, ADeselectDropsWithoutAThrow) {
  Root* crate = Aimed();
  auto tool = Gravity();
  Tap();
  ControlsKit::QueuePress("Action");
  // Leaves a charge of about 0.6 on the gauge, so that a throw on Deselect would show.
  StepSeconds(0.6);
  tool->Deselect();
  EXPECT_FALSE(tool->holding());
  EXPECT_FALSE(crate->rigidbody()->isKinematic());
  EXPECT_EQ(crate->controlledByUser, "");
  EXPECT_FALSE(slider->gameObject()->activeSelf());
  Step();
  // A throw would go along the view, which is +z; falling changes only y.
  EXPECT_NEAR(crate->rigidbody()->velocity().z, 0.f, 0.01f);
}

TEST_F(GravityTools, APartOnTheGroundIsSplitOffThenGrabbed) {
  auto tool = Gravity();
  Aim(Vector3(0, 0.5f, -6), Vector3(0, 0.5f, 0));
  Tap();
  ASSERT_TRUE(tool->holding());
  // The split is already over within the Tap's own step, so the tool is no longer waiting for the
  // new Root.
  EXPECT_FALSE(tool->waitForSeparate);
  Root* taken = tool->targetRoot.get();
  ASSERT_NE(taken, nullptr);
  // The ground's Root must stay behind: the tool holds a new one that the aimed block has been
  // moved to.
  EXPECT_NE(taken, groundRoot);
  EXPECT_EQ(block->Root(), taken);
  EXPECT_EQ(tool->grabOffset, Vector3::zero) << "handed over by the split: no offset";
}

TEST_F(GravityTools, AMachineTheControllerHoldsIsTakenFromIt) {
  Root* crate = Aimed();
  auto controller = std::make_shared<ControllerTool>();
  controller->toolObject = GameObject::Create("ControllerModel");
  controller->lookTransform = camera;
  controller->layerMask = LayerMask::GetMask({"Default"});
  // Links the controller tool to the build controller, through which the gravity tool can reach
  // the earlier holder and make it let go.
  build->controllerToolControl = controller;
  controller->UpdateTarget();
  ASSERT_TRUE(controller->holding());
  // Offline the controller's mark is the local player's: release it so the gravity tool may aim.
  crate->controlledByUser.clear();
  auto tool = Gravity();
  Tap();
  EXPECT_TRUE(tool->holding());
  EXPECT_FALSE(controller->holding());
}

TEST_F(GravityTools, TheGaugeFillsInASecondFadesOutInAnEighthAndComesBackOnAPress) {
  Aimed();
  auto tool = Gravity();
  Tap();
  ControlsKit::QueuePress("Action");
  StepSeconds(0.5);
  EXPECT_NEAR(slider->fillAmount(), 0.5f, 0.03f);
  EXPECT_FLOAT_EQ(alpha(), 1.f);
  // 1.1 s of holding in all, a little past the full second, so the fill is clamped at 1.
  StepSeconds(0.6);
  EXPECT_FLOAT_EQ(slider->fillAmount(), 1.f);
  EXPECT_EQ(slider->color(), Color(1, 0, 0, 1)) << "red when full";
  ControlsKit::QueueRelease("Action");
  Tap();
  StepSeconds(0.125);
  // One step more than the eighth of a second, so that frame rounding cannot leave a trace of
  // alpha.
  Step();
  EXPECT_FLOAT_EQ(alpha(), 0.f);
  EXPECT_GT(slider->transform()->localScale().x, 1.5f) << "it swells as it fades";

  // Grab again, let go, and press while the gauge fades: it comes back.
  Tap();
  ASSERT_TRUE(tool->holding());
  ControlsKit::QueuePress("Action");
  Step();
  ControlsKit::QueueRelease("Action");
  Tap();
  EXPECT_FALSE(tool->holding());
  Tap();
  ASSERT_TRUE(tool->holding());
  ControlsKit::QueuePress("Action");
  StepSeconds(0.3);
  EXPECT_FLOAT_EQ(alpha(), 1.f);
  EXPECT_LT(slider->transform()->localScale().x, 1.1f);
}

TEST_F(GravityTools, APressWithNothingHeldShowsNoGaugeAndChargesNothing) {
  auto tool = Gravity();
  // Straight up, where there is nothing to grab.
  Aim(Vector3(0, 4, -8), Vector3(0, 14, -8));
  ControlsKit::QueuePress("Action");
  StepSeconds(0.5);
  EXPECT_FLOAT_EQ(slider->fillAmount(), 0.f);
  EXPECT_FLOAT_EQ(alpha(), 0.f);
  EXPECT_FALSE(tool->charging);
  ControlsKit::QueuePress("Delete");
  StepSeconds(0.3);
  EXPECT_FLOAT_EQ(alpha(), 0.f);
}

TEST_F(GravityTools, AFullDeleteChargeDestroysTheHeldMachineAndAShortPressDeletesWhatIsAimed) {
  // A Ref turns false once its object is destroyed, which a raw pointer could not show.
  Ref<Root> crate(Aimed());
  auto tool = Gravity();
  Tap();
  ASSERT_TRUE(tool->holding());
  StepSeconds(0.6);
  Aim(Vector3(0, 0.5f, -3), Vector3(0, 0.5f, 0));
  // Too short for a full charge, so it counts as a plain delete of the aimed block and the held
  // machine must survive.
  Hold("Delete", 0.3);
  StepSeconds(0.3);
  EXPECT_FALSE(block) << "the ordinary aimed delete";
  EXPECT_TRUE(tool->holding());
  ControlsKit::QueuePress("Delete");
  StepSeconds(1.1);
  // The key is still down, yet the gauge is empty: the full charge has already been spent. The 0.3
  // s after it leave time for the machine to go.
  EXPECT_FLOAT_EQ(slider->fillAmount(), 0.f);
  StepSeconds(0.3);
  EXPECT_FALSE(crate);
  EXPECT_FALSE(tool->holding()) << "a destroyed machine counts as nothing held";
}

TEST_F(GravityTools, TheHeldMachineIsNotPulledThroughTheGround) {
  Root* crate = Machine(Vector3(5, 3, 0));
  auto tool = Gravity();
  Aim(Vector3(5, 3, -6), Vector3(5, 3, 0));
  Tap();
  ASSERT_TRUE(tool->holding());
  StepSeconds(0.6);
  // Looking down into the ground: the hold point lies below it.
  Aim(Vector3(5, 3, -6), Vector3(5, -20, -5));
  // Five units along this view end at about y = 3 - 5 = -2, so a machine that simply followed
  // would sink below zero.
  StepSeconds(2.0);
  EXPECT_GT(crate->transform()->position().y, 0.f);
}

}  // namespace

namespace {

TEST_F(GravityTools, ASecondGrabRestartsTheHalfSecondDelay) {
  Root* crate = Aimed();
  auto tool = Gravity();
  tool->UpdateTarget(crate);
  ASSERT_TRUE(tool->holding());
  const Vector3 grabbed = crate->transform()->position();
  StepSeconds(0.3);
  // Moves the end of the delay from 0.5 s to 0.8 s. At the check, 0.6 s in, a delay that had not
  // restarted would have let the machine move for 0.1 s.
  tool->UpdateTarget(crate);
  StepSeconds(0.3);
  EXPECT_LT(Vector3::Distance(crate->transform()->position(), grabbed), 1e-4f) << "0.6 s after the first grab";
  StepSeconds(1.5);
  // From z = 0 to the hold point at z = -8 + 5 = -3 is three units, so the machine has clearly
  // begun to follow.
  EXPECT_GT(Vector3::Distance(crate->transform()->position(), grabbed), 1.f) << "a direct grab has no offset";
  EXPECT_EQ(tool->grabOffset, Vector3::zero);
}

}  // namespace
