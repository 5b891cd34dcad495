/*
 * Tests picking up, moving, turning, dropping and deleting machines with the controller tool, and
 * the particle beam shown while it holds one. A test builds a machine, equips the tool, aims and
 * taps. Panel buttons and the Delete key are then simulated as queued presses over stepped time.
 * The tool keeps a target position and angles that the held machine follows, so checks on the
 * machine itself come after a settling time. While held, a machine is kinematic and carries the
 * user's name, and both have to be undone on a drop.
 */
#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "game/construction/Bearing.h"
#include "game/construction/Root.h"
#include "game/tools/ControllerTool.h"
#include "game/tools/VFX_magneticgun_script.h"
#include "tests/game/construction/Hanging.h"
#include "tests/game/tools/GrabFixture.h"

using namespace engine;
using namespace game;

namespace {

class ControllerTools : public tools_testing::GrabWorld {
 protected:
  // The emission rate is set before the step, because the beam script records the rates it finds
  // at its start. The step also gets that start over with: it switches the beam off, and coming
  // later it would undo the tool's Enable.
  void SetUp() override {
    GrabWorld::SetUp();
    panel = GameObject::Create("DirectionPanel");
    panel->SetActive(false);
    auto* beamObject = GameObject::Create("Beam");
    beamObject->AddComponent<ParticleSystem>()->emission.rateOverTime = 40.f;
    beam = beamObject->AddComponent<VFX_magneticgun_script>();
    Step();
  }
  // Equips a fresh tool and wires it both ways. The build controller needs its pointer back to the
  // tool to tell it when a machine is taken by other means.
  std::shared_ptr<ControllerTool> Controller() {
    auto tool = Equip<ControllerTool>(ItemKind::Controllertool);
    tool->lookTransform = camera;
    tool->directionPanel = panel;
    tool->controllerVFX = beam;
    build->controllerToolControl = tool;
    return tool;
  }
  GameObject* panel = nullptr;
  VFX_magneticgun_script* beam = nullptr;
};

// A machine here is two bodies joined by a bearing. Holding parents the hanging body to the
// carrier so that both move as one, and dropping has to undo that for the two of them.
TEST_F(ControllerTools, APickUpHoldsTheWholeMachineKinematicAndReservedAndADropLetsItGo) {
  Root* carrier = Machine(Vector3(0, 4, 0));
  Block* top = carrier->MultiBlocks()[0]->Blocks()[0].get();
  Bearing* bearing = construction_testing::PlaceBearing(*top, Vector3::up);
  Root* hanging = construction_testing::HangOnBearing(*bearing, *Part("blocks/block", Vector3(0, 5, 0)));
  ASSERT_NE(hanging, nullptr);
  auto tool = Controller();
  Aim(Vector3(0, 5, -5), Vector3(0, 5, 0));
  Tap();
  ASSERT_TRUE(tool->holding()) << "aiming at the hanging part takes the whole machine";
  // The ray hits the hanging block, yet the target is the root that carries it.
  EXPECT_EQ(tool->targetRoot.get(), carrier);
  EXPECT_TRUE(carrier->rigidbody()->isKinematic());
  EXPECT_TRUE(hanging->rigidbody()->isKinematic());
  EXPECT_EQ(hanging->transform()->parent(), carrier->transform());
  EXPECT_EQ(carrier->controlledByUser, "me");
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_TRUE(beam->isActive);

  // The second tap drops the machine, whatever the camera is aimed at.
  Tap();
  EXPECT_FALSE(tool->holding());
  EXPECT_FALSE(carrier->rigidbody()->isKinematic());
  EXPECT_FALSE(hanging->rigidbody()->isKinematic());
  EXPECT_EQ(hanging->transform()->parent(), nullptr);
  EXPECT_EQ(carrier->controlledByUser, "");
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_FALSE(beam->isActive);

  // Kept static: it stays where it is let go, its carried bodies only come loose.
  carrier->SetKinematic(true);
  Aim(Vector3(0, 4, -5), Vector3(0, 4, 0));
  Tap();
  ASSERT_TRUE(tool->holding());
  Tap();
  EXPECT_TRUE(carrier->rigidbody()->isKinematic());
  EXPECT_TRUE(hanging->rigidbody()->isKinematic());
  EXPECT_EQ(hanging->transform()->parent(), nullptr);
}

TEST_F(ControllerTools, NothingAimedOrAMachineSomebodyHoldsIsNotTaken) {
  Root* crate = Machine(Vector3(0, 4, 0));
  auto tool = Controller();
  // Looks straight up from a point 5 units in front of the crate, so the ray passes it by and hits
  // nothing.
  Aim(Vector3(0, 4, -5), Vector3(0, 9, -5));
  Tap();
  EXPECT_FALSE(tool->holding());
  // A name that is already there marks the machine as taken. The refusal must leave the body
  // dynamic and the beam off, with no half-finished pick-up.
  crate->controlledByUser = "somebody";
  Aim(Vector3(0, 4, -5), Vector3(0, 4, 0));
  Tap();
  EXPECT_FALSE(tool->holding());
  EXPECT_FALSE(crate->rigidbody()->isKinematic());
  EXPECT_FALSE(beam->isActive);
}

TEST_F(ControllerTools, HoldingUpForASecondMovesTheTargetThreeUnitsAndTheSpeedFallsBack) {
  Machine(Vector3(0, 4, 0));
  auto tool = Controller();
  Aim(Vector3(0, 4, -5), Vector3(0, 4, 0));
  Tap();
  ASSERT_TRUE(tool->holding());
  const float startY = tool->targetPosition.y;
  Hold("controller_panel__up_button", 1.0);
  // The speed grows from 2 at 2 units/s²: 2·1 + 1 = 3 units in the second.
  EXPECT_NEAR(tool->targetPosition.y - startY, 3.f, 0.1f);
  EXPECT_FLOAT_EQ(tool->moveSpeed, 2.f) << "back to the base speed";
  // The machine trails its target, so it gets a second to catch up before the two heights are
  // compared.
  StepSeconds(1.0);
  EXPECT_NEAR(tool->heldTransform->position().y, tool->targetPosition.y, 0.05f) << "the machine follows";
}

TEST_F(ControllerTools, AMoveIntoTheGroundIsRefused) {
  Root* crate = Machine(Vector3(3, 1.5f, 0));
  auto tool = Controller();
  Aim(Vector3(3, 1.5f, -5), Vector3(3, 1.5f, 0));
  Tap();
  ASSERT_TRUE(tool->holding());
  // With the growing speed, three seconds down would cover 2·3 + 3² = 15 units and end far below
  // the ground if nothing stopped the move.
  Hold("controller_panel__down_button", 3.0);
  EXPECT_GT(tool->targetPosition.y, -0.01f);
  EXPECT_GT(crate->transform()->position().y, -0.01f) << "the ground's top is at 0";
}

// The length of the press decides: a short one falls through to the aimed delete, while a full
// charge destroys the held machine.
TEST_F(ControllerTools, AFullDeleteChargeDestroysTheMachineAndAShortPressDeletesWhatIsAimed) {
  Root* crate = Machine(Vector3(0, 4, 0));
  // The reference turns false once its object is destroyed, so it can be tested at the end, when
  // the plain pointer could not be.
  Ref<Root> held(crate);
  auto tool = Controller();
  Aim(Vector3(0, 4, -5), Vector3(0, 4, 0));
  Tap();
  ASSERT_TRUE(tool->holding());
  // A short press: the aimed delete of the build controller hits the ground's part, not the held one.
  Aim(Vector3(0, 0.5f, -3), Vector3(0, 0.5f, 0));
  Hold("Delete", 0.3);
  EXPECT_TRUE(tool->holding());
  StepSeconds(0.5);
  EXPECT_FALSE(block) << "the aimed part is gone";
  EXPECT_FLOAT_EQ(slider->fillAmount(), 0.f);

  // Pressed without a matching release, so the gauge can be read while the key is still down. It
  // has to be back at 0 by then, with the machine already let go.
  ControlsKit::QueuePress("Delete");
  StepSeconds(1.1);
  EXPECT_FALSE(tool->holding());
  EXPECT_FLOAT_EQ(slider->fillAmount(), 0.f) << "emptied before the release";
  ControlsKit::QueueRelease("Delete");
  StepSeconds(0.5);
  EXPECT_FALSE(held) << "the whole machine goes";
}

// With nothing held there is nothing to charge, so the gauge stays empty and invisible during the
// press, and the aimed delete has run after the release.
TEST_F(ControllerTools, DeleteWithoutAMachineShowsNoGaugeAndRunsTheAimedDelete) {
  auto tool = Controller();
  Aim(Vector3(0, 0.5f, -3), Vector3(0, 0.5f, 0));
  ControlsKit::QueuePress("Delete");
  StepSeconds(0.5);
  EXPECT_FLOAT_EQ(slider->fillAmount(), 0.f);
  EXPECT_FLOAT_EQ(alpha(), 0.f);
  ControlsKit::QueueRelease("Delete");
  StepSeconds(0.3);
  EXPECT_FALSE(block);
}

TEST_F(ControllerTools, DeselectKeepsTheMachineHeldAndSelectBringsThePanelBack) {
  Root* crate = Machine(Vector3(0, 4, 0));
  auto tool = Controller();
  Aim(Vector3(0, 4, -5), Vector3(0, 4, 0));
  Tap();
  ASSERT_TRUE(tool->holding());
  tool->Deselect();
  // Read after Deselect, so only movement while the tool is away counts.
  const Vector3 at = crate->transform()->position();
  StepSeconds(0.5);
  EXPECT_TRUE(tool->holding());
  EXPECT_TRUE(crate->rigidbody()->isKinematic());
  EXPECT_EQ(crate->controlledByUser, "me");
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_FALSE(beam->isActive);
  EXPECT_LT(Vector3::Distance(crate->transform()->position(), at), 1e-4f) << "frozen in place";
  tool->Select();
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_TRUE(tool->holding());
}

TEST_F(ControllerTools, AResetTurnsTheMachineBackToTheWorldAxes) {
  Root* crate = Machine(Vector3(0, 4, 0));
  auto tool = Controller();
  Aim(Vector3(0, 4, -5), Vector3(0, 4, 0));
  Tap();
  Hold("controller_panel__rotate_y+", 0.25);
  StepSeconds(0.5);
  // Makes sure that the machine has really turned. Otherwise the check after the reset would pass
  // without a reset.
  EXPECT_GT(Quaternion::Angle(crate->transform()->rotation(), Quaternion::identity), 30.f);
  ControlsKit::QueuePress("controller_panel__reset_rotate");
  Step();
  ControlsKit::QueueRelease("controller_panel__reset_rotate");
  StepSeconds(1.0);
  EXPECT_LT(Quaternion::Angle(crate->transform()->rotation(), Quaternion::identity), 1.f);
  // The target angles must return to zero along with the machine, or it would turn back towards
  // the old ones once the routine is over.
  EXPECT_EQ(tool->targetEuler, Vector3::zero);
  EXPECT_FALSE(tool->resetRoutine);
}

// The block belongs to the ground's root, which cannot be carried off. The tool first asks for a
// split and picks the part up when that reports back, so one tap is enough and waitForSeparate is
// false again.
TEST_F(ControllerTools, APartBuiltOnTheGroundIsSplitOffAndThenPickedUp) {
  auto tool = Controller();
  Aim(Vector3(0, 0.5f, -3), Vector3(0, 0.5f, 0));
  Tap();
  ASSERT_TRUE(tool->holding()) << "the split's call-back picks the new Root up";
  EXPECT_FALSE(tool->waitForSeparate);
  Root* taken = tool->targetRoot.get();
  ASSERT_NE(taken, nullptr);
  EXPECT_NE(taken, groundRoot);
  EXPECT_NE(taken->rigidbody(), nullptr);
  // The block has to point at its new root as well, otherwise it would still count as part of the
  // ground.
  EXPECT_EQ(block->Root(), taken);
}

// TargetUpdate announces the new holder to the build controller, which reaches this tool through
// controllerToolControl. Without the drop, two tools would move one machine.
TEST_F(ControllerTools, TheGravityToolTakingTheHeldMachineDropsItFromTheController) {
  Root* crate = Machine(Vector3(0, 4, 0));
  auto tool = Controller();
  Aim(Vector3(0, 4, -5), Vector3(0, 4, 0));
  Tap();
  ASSERT_TRUE(tool->holding());
  build->TargetUpdate(crate->transform());
  EXPECT_FALSE(tool->holding());
}

// A plain world without the grab fixture, so the test itself decides when the beam's first frame
// runs.
class MagneticBeam : public testing_support::TestWorld {};

TEST_F(MagneticBeam, EnableRestoresTheRatesFoundAtStartIncludingZero) {
  auto* go = GameObject::Create("Beam");
  auto* glow = go->AddComponent<ParticleSystem>();
  glow->emission.rateOverTime = 30.f;
  auto* ringObject = GameObject::Create("Ring");
  ringObject->transform()->SetParent(go->transform(), false);
  auto* ring = ringObject->AddComponent<ParticleSystem>();
  // A rate of 0 is a real setting here: Enable must bring back 0 for the ring rather than treat it
  // as missing.
  ring->emission.rateOverTime = 0.f;
  auto* beam = go->AddComponent<VFX_magneticgun_script>();
  beam->Enable();
  EXPECT_TRUE(beam->isActive) << "before start only the flag changes";
  EXPECT_FLOAT_EQ(glow->emission.rateOverTime, 30.f);
  Step();
  EXPECT_FALSE(beam->isActive) << "start switches it off";
  EXPECT_FLOAT_EQ(glow->emission.rateOverTime, 0.f);
  beam->Enable();
  EXPECT_FLOAT_EQ(glow->emission.rateOverTime, 30.f);
  EXPECT_FLOAT_EQ(ring->emission.rateOverTime, 0.f);
  beam->Disable();
  // The second Disable is the point. If it recorded the current rates again it would store zeros,
  // and the Enable below would bring back 0 instead of 30.
  beam->Disable();
  EXPECT_FALSE(beam->isActive);
  EXPECT_FLOAT_EQ(glow->emission.rateOverTime, 0.f);
  beam->Enable();
  EXPECT_FLOAT_EQ(glow->emission.rateOverTime, 30.f);
}

}  // namespace
