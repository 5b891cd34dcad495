/*
 * Checks gates and timers in a single world without a network: truth tables, type names, input
 * numbering, delays, and saving and restoring. Inputs hand their state to a gate, which evaluates
 * at once but passes its output on at the end of the frame; a timer passes an edge on after its
 * delay. The tests therefore check some values straight after a call and others only after
 * stepping. Timer tests look shortly before and shortly after the expected moment, so they do not
 * hang on one exact frame.
 */
#include <gtest/gtest.h>

#include <tuple>

#include "engine/render/TextMesh.h"
#include "game/content/LogicContent.h"
#include "game/logic/LogicGate.h"
#include "game/logic/PushButton.h"
#include "game/logic/Switcher.h"
#include "game/logic/Timer.h"
#include "game/persistence/PartSaveRegistry.h"
#include "game/persistence/SaveRecords.h"
#include "tests/game/logic/LogicFixture.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using namespace game;
using logic_testing::Make;

namespace {

// Registers the part templates afresh for each test and clears the shared event list, which would
// otherwise carry entries from one test to the next.
class Logic : public testing_support::TestWorld {
 protected:
  void SetUp() override {
    TestWorld::SetUp();
    logic_testing::Events().clear();
    ShellLinks::Reset();
    RegisterConstructionContent();
    RegisterMechanismsContent();
    RegisterLogicContent();
    logic_testing::RegisterTestParts();
  }
  void TearDown() override {
    ShellLinks::Reset();
    // The world is torn down while its templates are still registered; they are removed afterwards
    // so that the next test can register them again.
    TestWorld::TearDown();
    for (const std::string& p : LogicTemplatePaths()) TemplateRegistry::Unregister(p);
    logic_testing::UnregisterAll();
  }
  // Returns a gate with no inputs; the caller wires them and, where needed, asks for an
  // evaluation.
  LogicGate* Gate(GateType type) {
    auto* g = Make<LogicGate>("blocks/logicgate", "Gate");
    g->SetGateType(type);
    return g;
  }
  Switcher* Input(bool on) {
    auto* s = Make<Switcher>("blocks/switch", "Switch");
    s->SetIsOn(on);
    return s;
  }
};

TEST_F(Logic, TruthTableOfTheEightGateTypes) {
  // Columns: no input; one on; one off; on, on, off; all off (three).
  struct Row {
    GateType type;
    bool none, oneOn, oneOff, mixed, allOff;
  };
  // With no input every type is off, even NAND and NOR. XOR is not a parity here: it is on when
  // the inputs differ, so {on, on, off} gives on while a single on gives off. That makes its row
  // equal to XNAND's, and XNOR's equal to XAND's, which is on when at least one input exists and
  // they agree.
  const Row rows[] = {
      {GateType::AND, false, true, false, false, false}, {GateType::XAND, false, true, true, false, true},
      {GateType::NAND, false, false, true, true, true},  {GateType::XNAND, false, false, false, true, false},
      {GateType::OR, false, true, false, true, false},   {GateType::NOR, false, false, true, false, true},
      {GateType::XOR, false, false, false, true, false}, {GateType::XNOR, false, true, true, false, true},
  };
  const std::vector<std::vector<bool>> inputs = {{}, {true}, {false}, {true, true, false}, {false, false, false}};
  for (const Row& row : rows) {
    const bool expected[] = {row.none, row.oneOn, row.oneOff, row.mixed, row.allOff};
    for (size_t c = 0; c < inputs.size(); ++c) {
      // A new gate and new switches for each cell, so no state from the previous input set can
      // affect the result.
      LogicGate* gate = Gate(row.type);
      for (bool on : inputs[c]) gate->SetInput(Input(on));
      // Evaluates explicitly, which also covers the column where no input was attached to trigger
      // it.
      gate->UpdateStatus();
      EXPECT_EQ(gate->isOn(), expected[c]) << GateTypeName(row.type) << " with input set " << c;
    }
  }
}

TEST_F(Logic, GateNamesRoundTripAndUnknownNamesAreRefused) {
  // The cast relies on the eight types being numbered 0 to 7 without gaps; a new type has to be
  // added to this bound and to the table above.
  for (int i = 0; i < 8; ++i) {
    const auto type = static_cast<GateType>(i);
    EXPECT_EQ(GateTypeFromName(GateTypeName(type)), type);
  }
  // Names are matched with their case: "AND" is a type, "and" is not.
  EXPECT_FALSE(GateTypeFromName("and"));
  EXPECT_FALSE(GateTypeFromName(""));

  LogicGate* gate = Gate(GateType::OR);
  MultiblockSave save;
  // The gate starts as OR, not as the type a failed lookup might fall back to, so a silent reset
  // to another type would show.
  save.logicGate = LogicGateSave{std::string("MAYBE")};
  gate->SetupFromSave(save);
  EXPECT_EQ(gate->gateType(), GateType::OR) << "an unknown name leaves the gate as it was";
  EXPECT_GE(CountLogs(LogType::Warning), 1);
  // Names that arrive by remote call get the same treatment as names from a save, both alone and
  // together with an output state.
  gate->RPCSyncType("NOPE");
  EXPECT_EQ(gate->gateType(), GateType::OR);
  gate->RPCSyncLogicGate(true, "NOPE");
  EXPECT_EQ(gate->gateType(), GateType::OR);
}

TEST_F(Logic, InputsAreRelabelledWhenOneIsRemovedAndTheLabelFollowsTheOutput) {
  LogicGate* gate = Gate(GateType::OR);
  Switcher* a = Input(false);
  Switcher* b = Input(true);
  Switcher* c = Input(false);
  for (Switcher* s : {a, b, c}) gate->SetInput(s);
  // Numbers start at 1 and follow the order of attachment.
  gate->UpdateIndexes();
  EXPECT_EQ(std::make_tuple(a->index(), b->index(), c->index()), std::make_tuple(1, 2, 3));
  EXPECT_TRUE(gate->isOn());
  EXPECT_EQ(gate->textMesh->color, Color(0.f, 1.f, 0.f, 1.f));
  gate->DisconnectInput(b);
  // The removed input goes back to -1, meaning no number, and the one behind it moves up from 3 to
  // 2. Only the two off inputs remain, so the OR gate turns off.
  EXPECT_EQ(std::make_tuple(a->index(), b->index(), c->index()), std::make_tuple(1, -1, 2));
  EXPECT_FALSE(gate->isOn());
  EXPECT_EQ(gate->textMesh->color, Color(1.f, 0.f, 0.f, 1.f));
  EXPECT_TRUE(b->mechanisms.empty()) << "the removed input no longer drives the gate";
}

TEST_F(Logic, OutputPassesOnAtTheEndOfTheFrameAndOnlyWhenItChanged) {
  LogicGate* gate = Gate(GateType::AND);
  Switcher* s = Input(false);
  gate->SetInput(s);
  auto* lamp = Make<Flashlight>("test/lamp", "Lamp");
  gate->mechanisms.push_back(lamp);
  LogicGate* downstream = Gate(GateType::OR);
  // A gate owns an activator that stands for its output, so it can be wired into another gate just
  // like a switch.
  downstream->SetInput(gate->inputActivator());
  // Lets the hand-over caused by the wiring finish, so that the next change is the only one
  // pending.
  Step();
  s->SetOn(true);
  EXPECT_TRUE(gate->isOn());
  EXPECT_FALSE(lamp->isOn()) << "passed on only at the end of the frame";
  Step();
  EXPECT_TRUE(lamp->isOn());
  EXPECT_TRUE(downstream->isOn()) << "a gate wired to the gate's own activator follows it";
  // On and off again within one frame passes nothing on.
  s->SetOn(false);
  // The gate follows both flips at once, but at the end of the frame its output equals the one
  // last passed on.
  s->SetOn(true);
  Step();
  EXPECT_TRUE(lamp->isOn());
}

TEST_F(Logic, TimerDelaysBothEdgesAndSkipsAnEdgeWhoseDelayIsOff) {
  auto* timer = Make<Timer>("blocks/timer", "Timer");
  auto* lamp = Make<Flashlight>("test/lamp", "Lamp");
  timer->AddMechanism(lamp);
  timer->SetTimer(500.f);
  timer->SetOn(true);
  // 0.45 s is just short of the 500 ms delay and the next step takes the total to 0.55 s, just
  // past it.
  StepSeconds(0.45);
  EXPECT_FALSE(lamp->isOn());
  EXPECT_FALSE(timer->isOnFor);
  StepSeconds(0.1);
  EXPECT_TRUE(lamp->isOn());
  EXPECT_TRUE(timer->isOnFor);
  // The mask shows the output, not the input: x is 0 while the output is on and -3 while it is
  // off.
  EXPECT_FLOAT_EQ(timer->mask->localPosition().x, 0.f);

  // Turns off the delay for the off edge only. That edge still does not pass within the call, so a
  // short wait remains.
  timer->SetOnOff(false);
  timer->SetOn(false);
  StepSeconds(0.1);
  EXPECT_FALSE(lamp->isOn()) << "the off edge passes after 0.05 s";
  EXPECT_FLOAT_EQ(timer->mask->localPosition().x, -3.f);
}

TEST_F(Logic, TimerInputThatFlipsBackDuringTheDelayCatchesUp) {
  auto* timer = Make<Timer>("blocks/timer", "Timer");
  auto* lamp = Make<Flashlight>("test/lamp", "Lamp");
  timer->AddMechanism(lamp);
  timer->SetTimer(200.f);
  // With a 200 ms delay the on switch ends at 0.2 s although the input went off at 0.05 s. The off
  // switch then runs from 0.2 s to 0.4 s, so at 0.25 s the lamp is lit with the timer running, and
  // at 0.5 s both are off.
  timer->SetOn(true);
  StepSeconds(0.05);
  timer->SetOn(false);
  StepSeconds(0.2);
  EXPECT_TRUE(lamp->isOn()) << "the first switch still ends";
  EXPECT_TRUE(timer->isRunning) << "and a second switch began at once";
  StepSeconds(0.25);
  EXPECT_FALSE(lamp->isOn());
  EXPECT_FALSE(timer->isRunning);
}

TEST_F(Logic, TimerRaisesASmallOrNonNumberDelayToTenMilliseconds) {
  auto* timer = Make<Timer>("blocks/timer", "Timer");
  // NaN is in the list because every ordered comparison with it is false, so a plain "less than
  // 10" test would let it through.
  for (float delay : {0.f, -5.f, std::numeric_limits<float>::quiet_NaN()}) {
    // Written to the field directly, past the setter, so that SetOn itself has to correct the
    // value.
    timer->timer = delay;
    // Asks for the opposite of the present output, which gives a real edge in each round: on, off,
    // on.
    timer->SetOn(!timer->isOnFor);
    EXPECT_FLOAT_EQ(timer->timer, 10.f);
    StepSeconds(0.05);
    EXPECT_EQ(timer->isOnFor, timer->isOn());
  }
  timer->RPCSetTimer(std::numeric_limits<float>::infinity());
  EXPECT_FLOAT_EQ(timer->timer, 10.f) << "a delay that is not finite is dropped";
}

TEST_F(Logic, ButtonAndSwitchIntoAndGateThenTimerThenLamp) {
  auto* button = Make<PushButton>("blocks/button", "Button");
  // The switch is on from the start, so the button alone decides the AND gate and each press or
  // release becomes one edge for the timer.
  Switcher* sw = Input(true);
  LogicGate* gate = Gate(GateType::AND);
  auto* timer = Make<Timer>("blocks/timer", "Timer");
  auto* lamp = Make<Flashlight>("test/lamp", "Lamp");
  gate->SetInput(button);
  gate->SetInput(sw);
  timer->SetInput(gate->inputActivator());
  timer->SetTimer(500.f);
  timer->AddMechanism(lamp);
  Step();

  button->SetOn(true);
  StepSeconds(0.45);
  EXPECT_FALSE(lamp->isOn());
  StepSeconds(0.1);
  EXPECT_TRUE(lamp->isOn()) << "lit 0.5 s after the press";
  button->SetOn(false);
  StepSeconds(0.45);
  EXPECT_TRUE(lamp->isOn());
  StepSeconds(0.1);
  EXPECT_FALSE(lamp->isOn()) << "dark 0.5 s after the release";
}

TEST_F(Logic, AGateCountsATimerInputByItsDelayedOutput) {
  LogicGate* gate = Gate(GateType::AND);
  auto* timer = Make<Timer>("blocks/timer", "Timer");
  timer->SetTimer(300.f);
  gate->SetInput(timer);
  timer->SetOn(true);
  // Forces an evaluation while the timer's input is on but its output is not; the gate has to read
  // the output.
  gate->UpdateStatus();
  EXPECT_FALSE(gate->isOn()) << "the timer still counts as off during its delay";
  StepSeconds(0.35);
  EXPECT_TRUE(gate->isOn()) << "the gate re-evaluated when the delay ended";
}

TEST_F(Logic, GateAndTimerSaveAndRestoreThroughTheRegistry) {
  LogicGate* gate = Gate(GateType::XNOR);
  MultiblockSave gateRecord;
  gateRecord.ItemType = ItemKind::logicgate;  // the writer fills the common fields first
  PartSaveRegistry::GatherPart(*gate->multiblock(), gateRecord);
  ASSERT_TRUE(gateRecord.logicGate);
  EXPECT_EQ(gateRecord.logicGate->gateType, std::optional<std::string>("XNOR"));
  // Starts as AND, so reading XNOR afterwards proves that the record was applied.
  LogicGate* other = Gate(GateType::AND);
  EXPECT_TRUE(PartSaveRegistry::RestorePart(*other->multiblock(), gateRecord));
  EXPECT_EQ(other->gateType(), GateType::XNOR);
  EXPECT_EQ(other->textMesh->text, "XNOR");

  auto* timer = Make<Timer>("blocks/timer", "Timer");
  // The fields are set by hand to get a timer that is on at both input and output without waiting
  // for a delay.
  timer->timer = 400.f;
  timer->onOn = false;
  timer->SetIsOn(true);
  timer->isOnFor = true;
  MultiblockSave timerRecord;
  timerRecord.ItemType = ItemKind::timer;
  PartSaveRegistry::GatherPart(*timer->multiblock(), timerRecord);
  ASSERT_TRUE(timerRecord.timer);
  EXPECT_FLOAT_EQ(timerRecord.timer->timer, 400.f);
  EXPECT_TRUE(timerRecord.timer->isOn && timerRecord.timer->isOnFor);
  EXPECT_FALSE(timerRecord.timer->onOn);
  EXPECT_TRUE(timerRecord.timer->onOff);

  // A timer saved on with its output on: a full delay runs before the parts are switched again.
  auto* restored = Make<Timer>("blocks/timer", "Restored");
  auto* lamp = Make<Flashlight>("test/lamp", "Lamp");
  restored->AddMechanism(lamp);
  EXPECT_TRUE(PartSaveRegistry::RestorePart(*restored->multiblock(), timerRecord));
  EXPECT_TRUE(restored->isOn());
  // The saved output flag is back at once, yet the lamp is still dark: with 400 ms it is unlit at
  // 0.1 s and lit at 0.45 s.
  EXPECT_TRUE(restored->isOnFor);
  EXPECT_FALSE(restored->onOn);
  StepSeconds(0.1);
  EXPECT_FALSE(lamp->isOn()) << "the switch toward the saved state runs its whole delay";
  StepSeconds(0.35);
  EXPECT_TRUE(lamp->isOn());
}

}  // namespace
