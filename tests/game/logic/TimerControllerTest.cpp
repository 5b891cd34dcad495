/*
 * Checks the timing of a step sequencer in one world, and how its programme is restored, saved and
 * edited by received calls. A switch feeds the sequencer, and a wire from it to a part makes a
 * channel with its own list of steps. A step's time, in milliseconds, passes before its state is
 * applied, so a first step of on at 500 shows after half a second.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/functional/Flashlight.h"
#include "game/logic/LogicGate.h"
#include "game/logic/Switcher.h"
#include "game/logic/TimerController.h"
#include "game/persistence/PartSaveRegistry.h"
#include "game/persistence/SaveRecords.h"
#include "tests/game/logic/WiringFixture.h"

using namespace engine;
using namespace game;

namespace {

// A sequencer switched by a switch, with lamps as its channels.
class Sequencer : public wiring_testing::WiringWorld {
 protected:
  void SetUp() override {
    WiringWorld::SetUp();
    sequencer = Make<TimerController>("blocks/timercontroller", "Sequencer");
    input = Make<Switcher>("blocks/switch", "Switch", Vector3(0, 3, 0));
    table->Connect(End(input), End(sequencer));
    Step(1);
  }
  // Connecting the wire is what creates the channel; callers then edit the step it starts with.
  Flashlight* Channel(float x) {
    auto* lamp = Part<Flashlight>(ItemKind::flashlight, "Lamp", Vector3(x, 0, 0));
    table->Connect(End(sequencer), End(lamp));
    return lamp;
  }
  // The lamp's state at 0.05 s and then every tenth of a second for `seconds`, as 0 and 1.
  std::string Trace(Flashlight* lamp, double seconds) {
    std::string out;
    for (int i = 0; i < static_cast<int>(seconds * 10 + 0.5); ++i) {
      // The first sample is at 0.05 s, which puts the samples in the middle of each tenth, away
      // from steps that fall on whole tenths.
      StepSeconds(i == 0 ? 0.05 : 0.1);
      out += lamp->lit() ? '1' : '0';
    }
    return out;
  }
  TimerController* sequencer = nullptr;
  Switcher* input = nullptr;
};

TEST_F(Sequencer, StepsComeAfterTheirOwnTimeOrTheCommonOneAndLoopWhenAsked) {
  struct Case {
    const char* name;
    bool loop;
    bool syncTime;
    const char* trace;  // 2.6 s, one character a tenth
  };
  // Character i, counted from 0, stands for 0.05 + 0.1 * i seconds. On after 500 ms first shows at
  // character 5, and off 1000 ms later at character 15; the loop lights the lamp again at 2.0 s,
  // character 20. The common time of 200 ms replaces both, giving characters 2 and 4.
  const Case cases[] = {
      {"once", false, false, "00000111111111100000000000"},
      {"loop", true, false, "00000111111111100000111111"},
      {"common 200 ms", false, true, "00110000000000000000000000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Flashlight* lamp = Channel(2);
    const int ch = sequencer->channelCount() - 1;
    sequencer->SetState(ch, 0, {true, 500.f, {}});
    sequencer->AddState(ch, {false, 1000.f, {}});
    sequencer->loop = c.loop;
    sequencer->syncTime = c.syncTime;
    sequencer->time = 200;
    input->SetOn(true);
    EXPECT_EQ(Trace(lamp, 2.6), c.trace);
    input->SetOn(false);
    // The channel is taken away with its lamp, so that the next case starts with a fresh one.
    table->Disconnect(End(sequencer), End(lamp));
    Object::Destroy(lamp->gameObject());
    Step(1);
  }
}

// Adding the second channel at 0.2 s sets the first back to its start; without that it would light
// 0.1 s later and the check at 0.4 s would find it lit.
TEST_F(Sequencer, ANewChannelStartsWithOneOffStepAndRestartsTheRun) {
  Flashlight* first = Channel(2);
  sequencer->SetState(0, 0, {true, 300.f, {}});
  input->SetOn(true);
  StepSeconds(0.2);
  Flashlight* second = Channel(4);
  ASSERT_EQ(sequencer->states.size(), 2u);
  EXPECT_EQ(sequencer->states[1].size(), 1u);
  EXPECT_FALSE(sequencer->states[1][0].state);
  EXPECT_FLOAT_EQ(sequencer->states[1][0].timer, 100.f);
  EXPECT_EQ(second->index(), 2);
  StepSeconds(0.2);
  EXPECT_FALSE(first->lit()) << "the first channel began again: 0.2 s of its 0.3";
  StepSeconds(0.15);
  EXPECT_TRUE(first->lit());
}

// Even a time of 0 is not applied inside SetOn, which leaves room to switch off first; the step
// then finds the input off and leaves the lamp alone.
TEST_F(Sequencer, WhileItsInputIsOffNoStepChangesAPart) {
  Flashlight* lamp = Channel(2);
  sequencer->SetState(0, 0, {true, 0.f, {}});
  input->SetOn(true);
  input->SetOn(false);  // switching off only rewinds: the channel's routine still runs
  StepSeconds(0.3);
  EXPECT_FALSE(lamp->lit()) << "a step of 0 s comes after 0.05 s, but the input is off";
}

TEST_F(Sequencer, AGateChannelCountsTheChannelsStateAsAnInput) {
  auto* gate = Make<LogicGate>("blocks/logicgate", "Gate", Vector3(2, 0, 0));
  Flashlight* lamp = Part<Flashlight>(ItemKind::flashlight, "Lamp", Vector3(4, 0, 0));
  table->Connect(End(sequencer), End(gate));
  table->Connect(End(gate), End(lamp));
  ASSERT_EQ(gate->index(), 1);
  sequencer->SetState(0, 0, {true, 200.f, {}});
  input->SetOn(true);
  StepSeconds(0.1);
  EXPECT_FALSE(lamp->lit());
  StepSeconds(0.2);
  EXPECT_TRUE(lamp->lit());
}

TEST_F(Sequencer, ARestoredProgrammeWaitsForItsChannelsAndKeepsShortChannelsShort) {
  MultiblockSave record;
  // The rows are padded to three entries with -1, -1. They hold 3, 1 and 2 real steps, the sizes
  // expected once the third part is wired.
  record.timerController = TimerControllerSave{
      250,
      true,
      true,
      {{{1, 500}, {0, 1000}, {1, 200}}, {{0, 300}, {-1, -1}, {-1, -1}}, {{1, 100}, {1, 100}, {-1, -1}}}};
  sequencer->SetupFromSave(record);
  EXPECT_EQ(sequencer->time, 250);
  EXPECT_TRUE(sequencer->loop);
  Channel(2);
  Channel(4);
  Step(3);
  EXPECT_EQ(sequencer->states[0].size(), 1u) << "not applied before the third part is wired again";
  Channel(6);
  Step(1);
  ASSERT_EQ(sequencer->states.size(), 3u);
  EXPECT_EQ(sequencer->states[0].size(), 3u);
  EXPECT_EQ(sequencer->states[1].size(), 1u);
  EXPECT_EQ(sequencer->states[2].size(), 2u);
  EXPECT_FLOAT_EQ(sequencer->states[0][1].timer, 1000.f);
  EXPECT_TRUE(sequencer->states[2][1].state);

  MultiblockSave saved;
  saved.ItemType = ItemKind::timerController;
  PartSaveRegistry::GatherPart(*sequencer->multiblock(), saved);
  ASSERT_TRUE(saved.timerController);
  EXPECT_EQ(saved.timerController->states, record.timerController->states) << "the filler layout round-trips";
}

TEST_F(Sequencer, ReceivedEditsAreCheckedAndOneForAChannelNeverWiredIsDroppedInTime) {
  Channel(2);
  sequencer->AddState(0, {true, 400.f, {}});
  sequencer->RPCRemoveState(0, 0);
  sequencer->RPCRemoveState(0, 5);
  EXPECT_EQ(sequencer->states[0].size(), 2u) << "the first step stays";
  sequencer->RPCSetNumber(0, 7);
  EXPECT_EQ(sequencer->stateSteps[0], 0);
  EXPECT_TRUE(Logged("RPCSetNumber with step 7 out of range dropped"));
  sequencer->RPCAddState(0, true, std::nanf(""));
  EXPECT_EQ(sequencer->states[0].size(), 2u);
  // The first text lacks a closing bracket. The second reads well but holds one row against the 2
  // given, so it is refused too; the last call of this test, with 1 and one row, is accepted.
  sequencer->RPCSyncStates(1, "[[[1, 10]]");
  sequencer->RPCSyncStates(2, "[[[1, 10]]]");
  EXPECT_FLOAT_EQ(sequencer->states[0][0].timer, 100.f);

  // Row 3 does not exist, so the call is held for a while and dropped after kEntryWaitSeconds; the
  // extra second carries the run past that limit.
  sequencer->RPCAddState(3, true, 100.f);
  StepSeconds(TimerController::kEntryWaitSeconds + 1.0);
  EXPECT_TRUE(Logged("RPCAddState for a row or step this copy never got; dropped"));
  sequencer->RPCSyncStates(1, "[[[1, 10], [0, 20]]]");
  EXPECT_EQ(sequencer->states[0].size(), 2u);
  EXPECT_FLOAT_EQ(sequencer->states[0][1].timer, 20.f);
}

}  // namespace
