/*
 * Tests the controller that turns bearings through programmed steps, first its planning arithmetic
 * alone and then a whole rig in the physics world. In the rig a block hangs by a bearing from a
 * fixed block; connecting the bearing gives the controller a row of steps, and switching it on
 * plays them. Angles are read back from the block that carries the bearing and compared with what
 * the elapsed time should give. The last test covers saving and loading, including a programme
 * loaded before any bearing is wired.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Rigidbody.h"
#include "game/construction/Bearing.h"
#include "game/construction/Block.h"
#include "game/logic/Controller.h"
#include "game/persistence/PartSaveRegistry.h"
#include "game/persistence/SaveRecords.h"
#include "tests/game/construction/Hanging.h"
#include "tests/game/logic/WiringFixture.h"

using namespace engine;
using namespace game;

namespace {

TEST(BearingStepPlan, TurnsTheRemainingAngleInTheProgrammedDirection) {
  struct Case {
    const char* name;
    float previous, target, current, timeMs;
    bool sync;
    float speedMs;
    // Duration is in seconds and rate in degrees a second, while the times given to PlanStep are
    // in milliseconds.
    float duration, rate;
  };
  // The rate is the angle left from current to target over the duration, so previous does not
  // matter in the fifth case: (-90 - 0) / 1 = -90. With sync on, the common time replaces the
  // step's own: 500 ms gives 0.5 s and 90 / 0.5 = 180. A time of 0 becomes 0.05 s, which keeps the
  // rate finite at 90 / 0.05 = 1800.
  const Case cases[] = {
      {"standing at the target", 90, 0, 0, 1000, false, 1, 1.f, 0.f},
      {"a quarter turn up", 0, 90, 0, 1000, false, 1, 1.f, 90.f},
      {"and back", 90, 0, 90, 1000, false, 1, 1.f, -90.f},
      {"common time", 0, 90, 0, 1000, true, 500, 0.5f, 180.f},
      {"first step down from where it stands", -90, -90, 0, 1000, false, 1, 1.f, -90.f},
      {"a step of no time", 0, 90, 0, 0, false, 1, 0.05f, 1800.f},
  };
  for (const Case& c : cases) {
    const Controller::Plan p = Controller::PlanStep(c.previous, c.target, c.current, c.timeMs, c.sync, c.speedMs);
    EXPECT_NEAR(p.duration, c.duration, 1e-4f) << c.name;
    EXPECT_NEAR(p.rate, c.rate, 1e-3f) << c.name;
    EXPECT_TRUE(std::isfinite(p.rate)) << c.name;
  }
}

class BearingSequencer : public wiring_testing::WiringWorld {
 protected:
  void SetUp() override {
    WiringWorld::SetUp();
    Root* root = Root::Create(Vector3(0, 5, 0), Quaternion::identity);
    // Kinematic, so the upper block stays where it is and only the hanging block, one unit below,
    // moves on the bearing.
    root->rigidbody()->SetIsKinematic(true);
    MultiBlock* top = logic_testing::Make<MultiBlock>("blocks/block", "Top", Vector3(0, 5, 0));
    top->SetRoot(root, false);
    bearing = construction_testing::PlaceBearing(*top->Blocks()[0], Vector3::down);
    MultiBlock* hanging = logic_testing::Make<MultiBlock>("blocks/block", "Hanging", Vector3(0, 4, 0));
    construction_testing::HangOnBearing(*bearing, *hanging);
    sequencer = Make<Controller>("blocks/controller", "Sequencer", Vector3(3, 0, 0));
  }
  float Angle() const { return bearing->ParentBlock->GetBearingRotation(bearing->Side); }
  Bearing* bearing = nullptr;
  Controller* sequencer = nullptr;
};

TEST_F(BearingSequencer, ALoopingRowTurnsAtNinetyDegreesASecondAndTheJointFollows) {
  table->Connect(End(sequencer), bearing->connection.get());
  // Wiring a bearing creates its row. Rows are addressed from 0 in calls, while the first
  // bearing's index reads 1, and -1 once it is unwired.
  ASSERT_EQ(sequencer->rowCount(), 1);
  EXPECT_EQ(bearing->index(), 1);
  // Appended after the step the row already has, which stands at 0. The turn to 90 therefore runs
  // from second 1 to second 2, and the loop turns back during the next one.
  sequencer->AddState(0, {90.f, 1000.f, {}});
  sequencer->SetLoop(true);
  sequencer->SetOn(true);
  StepSeconds(1.0);
  EXPECT_NEAR(Angle(), 0.f, 0.5f) << "the first step stands at 0";
  // Each step's first frame moves at once, so the turn runs a frame or two ahead of the clock.
  StepSeconds(0.4);
  // Measuring a difference removes the small lead: 0.1 s at 90 degrees a second is 9 degrees,
  // wherever the turn started.
  const float before = Angle();
  StepSeconds(0.1);
  EXPECT_NEAR(Angle() - before, 9.f, 0.5f) << "90 degrees a second";
  EXPECT_NEAR(Angle(), 45.f, 4.f);
  ConfigurableJoint* joint = bearing->ParentBlock->GetJointBySide(bearing->Side);
  ASSERT_NE(joint, nullptr);
  EXPECT_NEAR(Quaternion::Angle(joint->targetRotation(), Quaternion::identity), Angle(), 0.5f) << "the target follows";
  EXPECT_FLOAT_EQ(joint->angularXDrive().positionSpring, Controller::kHoldSpring);
  StepSeconds(0.5);
  EXPECT_NEAR(Angle(), 90.f, 2.f);
  // About 2.5 s in, halfway through the way back to 0.
  StepSeconds(0.5);
  EXPECT_NEAR(Angle(), 45.f, 4.f) << "back the way it came";

  sequencer->SetOn(false);
  table->Disconnect(End(sequencer), bearing->connection.get());
  EXPECT_TRUE(bearing->IsNeutral);
  EXPECT_EQ(bearing->index(), -1);
  EXPECT_FLOAT_EQ(joint->angularXDrive().positionSpring, 0.f) << "the joint turns freely again";
}

TEST_F(BearingSequencer, UnwiringABearingWithNothingOnItLeavesTheOtherRowsRunning) {
  MultiBlock* other = logic_testing::Make<MultiBlock>("blocks/block", "Other", Vector3(0, 5, 0));
  Bearing* bare = construction_testing::PlaceBearing(*other->Blocks()[0], Vector3::up);
  // With no joint on this bearing, unwiring it has no spring to release, and that must not upset
  // the other row.
  ASSERT_EQ(bare->ParentBlock->GetJointBySide(bare->Side), nullptr) << "nothing hangs on it";
  table->Connect(End(sequencer), bearing->connection.get());
  table->Connect(End(sequencer), bare->connection.get());
  ASSERT_EQ(sequencer->rowCount(), 2);
  sequencer->AddState(0, {90.f, 1000.f, {}});
  sequencer->SetOn(true);
  // The first step lasts 1 s, so at 1.3 s the row is 0.3 s into step index 1. A restart on
  // unwiring would put it back to 0.
  StepSeconds(1.3);
  ASSERT_EQ(sequencer->stateSteps[0], 1) << "the hanging row is on its second step";
  table->Disconnect(End(sequencer), bare->connection.get());
  EXPECT_TRUE(bare->IsNeutral);
  ASSERT_EQ(sequencer->rowCount(), 1);
  EXPECT_EQ(sequencer->stateSteps[0], 1) << "not started again from its first step";
}

TEST_F(BearingSequencer, AFirstStepDownEndsDownAndAStepOfNoTimeArrivesAtOnce) {
  table->Connect(End(sequencer), bearing->connection.get());
  // Replaces the row's first step instead of adding one, so the programme is this single turn.
  sequencer->SetState(0, 0, {-90.f, 1000.f, {}});
  sequencer->SetOn(true);
  StepSeconds(1.1);
  EXPECT_NEAR(Angle(), -90.f, 2.f);
  sequencer->SetOn(false);
  sequencer->SetState(0, 0, {0.f, 0.f, {}});
  sequencer->SetOn(true);
  // The bearing stands at -90 and a step of no time is planned as 0.05 s, so this wait plus one
  // frame covers the whole turn.
  StepSeconds(0.05);
  Step(1);
  EXPECT_NEAR(Angle(), 0.f, 2.f);
}

TEST_F(BearingSequencer, ASavedProgrammeRoundTripsAndWaitsForItsBearing) {
  MultiblockSave record;
  record.ItemType = ItemKind::Controller;
  record.controller = ControllerSave{500.f, true, true, {{{10, 100}, {20, 200}, {30, 300}}}};
  // No bearing is wired yet, so there is no row to take the three steps. The speed applies at
  // once; the steps are held until the Connect below creates the row.
  sequencer->SetupFromSave(record);
  EXPECT_FLOAT_EQ(sequencer->speed, 500.f);
  Step(3);
  table->Connect(End(sequencer), bearing->connection.get());
  Step(1);
  ASSERT_EQ(sequencer->states[0].size(), 3u);
  EXPECT_FLOAT_EQ(sequencer->states[0][2].angle, 30.f);
  MultiblockSave saved;
  saved.ItemType = ItemKind::Controller;
  PartSaveRegistry::GatherPart(*sequencer->multiblock(), saved);
  ASSERT_TRUE(saved.controller);
  EXPECT_EQ(saved.controller->states, record.controller->states);

  // The second number of a step is its time; one that is not a number gets the programme refused
  // with a log line.
  record.controller->states = {{{1, std::nanf("")}}};
  auto* other = Make<Controller>("blocks/controller", "Other", Vector3(6, 0, 0));
  other->SetupFromSave(record);
  EXPECT_TRUE(Logged("the saved programme is refused"));
}

}  // namespace
