/*
 * Exercises the set-up windows of the logic gate, the timer and the sequencer against live parts.
 * The fixture registers the part templates, puts an interface manager on a canvas and builds the
 * windows onto it. Each test then makes a part, opens its window by name through BuildLinks, and
 * checks both directions: part state shown in the widgets, and widget edits written back to the
 * part. Frames are stepped between an action and those checks that depend on per-frame work.
 */
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "game/construction/BuildLinks.h"
#include "game/content/LogicContent.h"
#include "game/content/MechanismsContent.h"
#include "game/functional/Flashlight.h"
#include "game/logic/LogicGate.h"
#include "game/logic/SetupPopupLogicgate.h"
#include "game/logic/Switcher.h"
#include "game/logic/Timer.h"
#include "game/logic/TimerController.h"
#include "game/logic/TimerControllerMechanism.h"
#include "game/logic/TimerControllerMechanismState.h"
#include "game/logic/TimerControllerSetupPopup.h"
#include "game/logic/TimerSetupPopup.h"
#include "game/shell/Fade.h"
#include "game/shell/InterfaceManager.h"
#include "tests/game/logic/LogicFixture.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using namespace game;
using logic_testing::Make;

namespace {

// Holds a HUD with the mechanism windows already built, so a test only has to make a part and open
// its window.
class LogicPopups : public testing_support::TestWorld {
 protected:
  void SetUp() override {
    TestWorld::SetUp();
    ShellLinks::Reset();
    RegisterConstructionContent();
    RegisterMechanismsContent();
    RegisterLogicContent();
    logic_testing::RegisterTestParts();
    Canvas* canvas = UIFactory::CreateCanvas("HUD");
    hud = canvas->gameObject()->AddComponent<InterfaceManager>();
    // The windows are attached to the interface manager, so it has to exist first; the tests reach
    // them through its members.
    BuildMechanismPopups(*hud);
  }
  // Both link tables are global and are reset before the world goes. Templates are unregistered
  // last, once no object of this test needs them.
  void TearDown() override {
    ShellLinks::Reset();
    BuildLinks::Reset();
    TestWorld::TearDown();
    for (const std::string& p : LogicTemplatePaths()) TemplateRegistry::Unregister(p);
    logic_testing::UnregisterAll();
  }
  // The x position only keeps the switches apart; the state is set before the switch is wired to
  // anything.
  Switcher* Input(bool on, float x) {
    auto* s = Make<Switcher>("blocks/switch", "Switch", Vector3(x, 0, 0));
    s->SetIsOn(on);
    return s;
  }
  InterfaceManager* hud = nullptr;
};

TEST_F(LogicPopups, TheGateWindowShowsEachInputsStateAndTheTypeButtonsChangeTheGate) {
  ASSERT_TRUE(hud->logicGateSetupPopup && hud->timerSetupPopup) << "both windows are on the HUD";
  auto* gate = Make<LogicGate>("blocks/logicgate", "Gate", Vector3(5, 0, 0));
  gate->SetInput(static_cast<InputActivator*>(Input(true, 0)));
  gate->SetInput(static_cast<InputActivator*>(Input(false, 2)));
  SetupPopupLogicgate* popup = hud->logicGateSetupPopup.get();
  BuildLinks::openPopup("logicGateSetupPopup", gate);
  // The window fills its lines and colours over the following frames, so they are read only after
  // this wait.
  StepSeconds(0.3);
  ASSERT_EQ(popup->logicGate.get(), gate);
  ASSERT_EQ(popup->lines.size(), 2u);
  EXPECT_EQ(popup->lines[0]->color(), Color(0, 1, 0, 1));
  EXPECT_EQ(popup->lines[1]->color(), Color(1, 0, 0, 1));
  // AND over one on and one off input gives off, hence the red type label; the same inputs under
  // OR give on, hence green further down.
  EXPECT_EQ(popup->typeText->text(), "AND");
  EXPECT_EQ(popup->typeText->color(), Color(1, 0, 0, 1)) << "one input is off";

  Button* orButton = nullptr;
  // The type buttons are told apart by object name, so renaming the OR button in the window breaks
  // this lookup.
  for (Button* b : popup->GetComponentsInChildren<Button>(true))
    if (b->gameObject()->name() == "OR") orButton = b;
  ASSERT_NE(orButton, nullptr);
  orButton->onClick.Invoke();
  StepSeconds(0.3);
  EXPECT_EQ(gate->gateType(), GateType::OR);
  EXPECT_EQ(popup->typeText->text(), "OR");
  EXPECT_EQ(popup->typeText->color(), Color(0, 1, 0, 1));

  popup->SetType("MAYBE");
  EXPECT_EQ(gate->gateType(), GateType::OR) << "a name that is no type changes nothing";
  // Drops the bound gate without closing the window directly; the window has to notice that during
  // the frames that follow.
  popup->SetLGNull();
  StepSeconds(1.0);
  EXPECT_FALSE(popup->fade()->active) << "an unbound window closes";
}

TEST_F(LogicPopups, TheTimerWindowOpensFromTheHudWithTheTimersDelay) {
  auto* timer = Make<Timer>("blocks/timer", "Timer");
  timer->SetTimer(750.f);
  BuildLinks::openPopup("timerSetupPopup", timer);
  EXPECT_EQ(hud->timerSetupPopup->timer.get(), timer);
  EXPECT_EQ(hud->timerSetupPopup->inputField->text(), "750");
}

TEST_F(LogicPopups, TheSequencerWindowShowsOneRowPerChannelAndEditsGoStraightIntoTheProgramme) {
  TimerControllerSetupPopup* popup = hud->timerControllerSetupPopup.get();
  ASSERT_NE(popup, nullptr);
  auto* sequencer = Make<TimerController>("blocks/timercontroller", "Sequencer");
  BuildLinks::openPopup("timerControllerSetupPopup", sequencer);
  Step(2);
  EXPECT_EQ(sequencer->time, 100) << "a new sequencer gets its common time before the rows";
  EXPECT_TRUE(popup->emptyText->activeSelf());
  EXPECT_TRUE(popup->mechanisms.empty());

  auto* lamp = Make<Flashlight>("test/lamp", "Lamp", Vector3(2, 0, 0));
  sequencer->Add(lamp);
  // Channel 0 already has a first step from Add, so this one becomes step 1 and the row below
  // shows two cells.
  sequencer->AddState(0, {true, 500.f, {}});
  // The window was opened while the sequencer was empty; reopening rebuilds the rows from its
  // present channels.
  popup->Reopen();
  Step(2);
  EXPECT_FALSE(popup->emptyText->activeSelf());
  ASSERT_EQ(popup->mechanisms.size(), 1u);
  TimerControllerMechanism* row = popup->mechanisms[0].get();
  ASSERT_EQ(row->mechanismStates.size(), 2u);
  EXPECT_EQ(row->mechanismStates[1]->step(), 1);
  EXPECT_TRUE(row->mechanismStates[1]->stateValue());
  EXPECT_FLOAT_EQ(sequencer->states[0][1].timer, 500.f) << "building the cells writes the same step back";

  // A step added from the row starts switched off with a time of 1000, whatever the step before it
  // holds (here on, 500).
  row->AddState();
  ASSERT_EQ(sequencer->states[0].size(), 3u);
  EXPECT_FALSE(sequencer->states[0][2].state);
  EXPECT_FLOAT_EQ(sequencer->states[0][2].timer, 1000.f);
  ASSERT_EQ(row->mechanismStates.size(), 3u);

  TimerControllerMechanismState* cell = row->mechanismStates[2].get();
  // The text is placed silently and the check is called by hand: 5 is below the minimum, so both
  // the field and the programme end at 10.
  cell->timeInput->SetTextWithoutNotify("5");
  cell->CheckTimeIsCorrect();
  EXPECT_EQ(cell->timeInput->text(), "10");
  EXPECT_FLOAT_EQ(sequencer->states[0][2].timer, 10.f);
  cell->ToggleState();
  EXPECT_TRUE(sequencer->states[0][2].state);

  // Three removals meet three steps: 3 becomes 2, then 1, and the last call changes nothing.
  row->RemoveState();
  row->RemoveState();
  row->RemoveState();
  EXPECT_EQ(sequencer->states[0].size(), 1u) << "the first step stays";
  EXPECT_EQ(row->mechanismStates.size(), 1u);
  Step(30);
  EXPECT_FALSE(row->mechanismStates[0]->closeButton->active) << "its remove button is hidden";

  popup->SetSync(true);
  EXPECT_TRUE(sequencer->syncTime);
  EXPECT_TRUE(popup->timeInput->interactable());
  // A negative entry is corrected to the same minimum of 10 that a step's time has.
  popup->timeInput->SetTextWithoutNotify("-3");
  popup->CheckIsCorrect();
  EXPECT_EQ(popup->timeInput->text(), "10");
  popup->SetTime();
  EXPECT_EQ(sequencer->time, 100);
}

}  // namespace
