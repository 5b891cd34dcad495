/*
 * Checks the basic contract between inputs and the parts they drive, in one world without a
 * network. An input changes its own state first and then walks its list of parts in wiring order,
 * writing to ordinary parts and asking evaluating ones to work out their own state. The tests
 * cover that walk when a part dies during it, detaching, received states, restoring from records
 * and the loss of a wire partner. The last tests drive the same inputs from the buttons of a
 * vehicle panel.
 */
#include <gtest/gtest.h>

#include "engine/input/ControlsKit.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Image.h"
#include "game/construction/Connection.h"
#include "game/logic/ButtonCarUIButton.h"
#include "game/logic/PushButton.h"
#include "game/logic/Switcher.h"
#include "game/logic/SwitcherCarUIButton.h"
#include "game/persistence/SaveRecords.h"
#include "tests/game/logic/LogicFixture.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using namespace game;
using logic_testing::EvaluatingMechanism;
using logic_testing::Events;
using logic_testing::Make;
using logic_testing::RecordingMechanism;

namespace {

// Collects tutorial actions in a member next to the shared event list, so a test can check both
// what the parts did and what was reported.
class Mechanisms : public testing_support::TestWorld {
 protected:
  void SetUp() override {
    TestWorld::SetUp();
    Events().clear();
    ShellLinks::Reset();
    // The hook captures this fixture, so it has to be removed again before the fixture is
    // destroyed; TearDown does that with its reset.
    ShellLinks::tutorialAction = [this](const std::string& a) { tutorial.push_back(a); };
    RegisterConstructionContent();
    RegisterMechanismsContent();
    logic_testing::RegisterTestParts();
  }
  void TearDown() override {
    ShellLinks::Reset();
    TestWorld::TearDown();
    logic_testing::UnregisterAll();
  }
  std::vector<std::string> tutorial;
};

TEST_F(Mechanisms, SwitchingRunsTheHookEveryTimeAndTheForcedFlagWins) {
  auto* m = Make<RecordingMechanism>("test/motor", "Motor");
  ASSERT_NE(m, nullptr);
  m->SetOn(true);
  m->SetOn(true);
  EXPECT_EQ(m->ons, 2) << "the same value again runs the hook again";
  m->forceActive = true;
  m->SetOn(false);
  // The off hook runs although the part still reports on: SetOn stores the new value and isOn adds
  // the forced flag on top.
  EXPECT_EQ(m->offs, 1);
  EXPECT_FALSE(m->storedIsOn());
  EXPECT_TRUE(m->isOn()) << "forced on whatever is stored";
  // Toggling negates the reported state, which is on because it is forced, so false is written a
  // second time and the off hook counts 2.
  m->ToggleIsOn();
  EXPECT_EQ(m->offs, 2) << "toggling a forced part writes false again";
}

TEST_F(Mechanisms, IndexLabelShowsNothingForNoneAndTheNumberOtherwise) {
  auto* s = Make<Switcher>("blocks/switch", "Switch");
  auto* m = Make<RecordingMechanism>("test/motor", "Motor");
  ASSERT_TRUE(s && m);
  TextMesh* label = s->indexText();
  ASSERT_NE(label, nullptr) << "the label under the wire end";
  // A visible text is put in first, so the empty label afterwards proves that it was cleared.
  label->text = "x";
  s->SetIndex(-1);
  EXPECT_EQ(label->text, "");
  // Zero is a real number and is shown; only -1 stands for none.
  s->SetIndex(0);
  EXPECT_EQ(label->text, "0");
  s->SetIndex(12);
  EXPECT_EQ(label->text, "12");
  EXPECT_EQ(s->lastIndex, 12);
  // A part without a wire end has no label: numbering it is still safe.
  m->SetIndex(4);
  EXPECT_EQ(m->index(), 4);
}

TEST_F(Mechanisms, SwitchHandsItsStateToThePartsInWiringOrderAfterItsOwnHook) {
  auto* sw = Make<Switcher>("blocks/switch", "Switch");
  auto* lamp = Make<FlashlightStandIn>("test/lamp", "Lamp");
  auto* motor = Make<RecordingMechanism>("test/motor", "Motor");
  ASSERT_TRUE(sw && lamp && motor);
  // The order of attachment is the order in which the parts are switched later.
  lamp->SetInput(sw);
  motor->SetInput(sw);
  EXPECT_TRUE(lamp->isInputConnected());
  EXPECT_FALSE(lamp->lit) << "attaching takes the input's state";
  Events().clear();
  tutorial.clear();

  sw->SetOn(true);
  EXPECT_EQ(sw->OnLamp->sharedMaterial(), sw->OnLampOn);
  EXPECT_EQ(sw->OffLamp->sharedMaterial(), sw->OffLampOff);
  EXPECT_TRUE(lamp->lit);
  EXPECT_EQ(Events(), std::vector<std::string>{"Motor on"});
  // One flip reports two actions, a general one and one with a suffix, in this order. Tutorial
  // steps that wait for either name depend on both.
  EXPECT_EQ(tutorial, (std::vector<std::string>{"TurnOn", "TurnOn_Switch"}));

  Events().clear();
  tutorial.clear();
  sw->SetOn(true);
  // An input ignores a repeated state, whereas a part runs its hook again each time; the filter
  // sits on the input's side.
  EXPECT_TRUE(Events().empty()) << "the current state again does nothing at all";
  EXPECT_TRUE(tutorial.empty());

  sw->SetOn(false);
  EXPECT_FALSE(lamp->lit);
  EXPECT_EQ(sw->OffLamp->sharedMaterial(), sw->OffLampOn);
  EXPECT_EQ(tutorial, (std::vector<std::string>{"TurnOff", "TurnOff_Switch"}));
}

TEST_F(Mechanisms, AnExplosiveDestroyedDuringTheWalkLetsTheLaterPartsSwitch) {
  auto* sw = Make<Switcher>("blocks/switch", "Switch");
  auto* first = Make<RecordingMechanism>("test/motor", "First");
  auto* tnt = Make<TNT>("test/tnt", "TNT");
  auto* lamp = Make<FlashlightStandIn>("test/lamp", "Lamp");
  auto* last = Make<RecordingMechanism>("test/motor", "Last");
  ASSERT_TRUE(sw && first && tnt && lamp && last);
  // The explosive sits second, so the walk has to get past a part that is destroyed while parts
  // behind it still wait.
  for (Mechanism* m : std::initializer_list<Mechanism*>{first, tnt, lamp, last}) m->SetInput(sw);
  // Unlike the raw pointer, the Ref turns empty once the object is gone, so it can still be tested
  // after the Step.
  Ref<TNT> tntRef(tnt);
  Events().clear();

  sw->SetOn(true);
  EXPECT_TRUE(tnt->gameObject()->IsPendingDestroy()) << "the explosive went off";
  EXPECT_TRUE(lamp->lit);
  EXPECT_EQ(Events(), (std::vector<std::string>{"First on", "Last on"}));
  // Destruction is only pending until the frame ends, which is why the object could still be
  // queried above.
  Step();
  EXPECT_FALSE(tntRef);

  Events().clear();
  // Now the list holds an entry whose object no longer exists; the walk skips it and the order of
  // the others stays.
  sw->SetOn(false);
  EXPECT_FALSE(lamp->lit) << "the dead entry is passed over";
  EXPECT_EQ(Events(), (std::vector<std::string>{"First off", "Last off"}));
}

TEST_F(Mechanisms, APartThatEvaluatesItsInputsIsNotWritten) {
  auto* button = Make<PushButton>("blocks/button", "Button");
  auto* gate = Make<EvaluatingMechanism>("test/gate", "Gate");
  ASSERT_TRUE(button && gate);
  gate->SetInput(button);
  // Attaching may already have evaluated the gate, so the count is compared with this starting
  // value.
  const int before = gate->evaluations;
  button->PlayerPress();
  EXPECT_EQ(gate->evaluations, before + 1);
  // An ordinary part would now be on. This one was only told to evaluate, so its own result
  // stands.
  EXPECT_FALSE(gate->isOn());
  button->PlayerRelease();
  EXPECT_EQ(gate->evaluations, before + 2);
}

TEST_F(Mechanisms, DetachingAnInputSwitchesThePartOffAndLeavesEveryListOnTheInput) {
  auto* sw = Make<Switcher>("blocks/switch", "Switch");
  auto* motor = Make<RecordingMechanism>("test/motor", "Motor");
  ASSERT_TRUE(sw && motor);
  motor->SetInput(sw);
  sw->SetOn(true);
  ASSERT_TRUE(motor->isOn());
  // Removes the link on both sides: the part switches off, and the input drops it from its list.
  motor->DisconnectInput(sw);
  EXPECT_FALSE(motor->isOn());
  EXPECT_FALSE(motor->isInputConnected());
  EXPECT_TRUE(sw->mechanisms.empty());
  EXPECT_EQ(motor->disconnects, 1);
  // Off and then on gives two real edges; switching on alone would be a repeat, which the input
  // ignores.
  sw->SetOn(false);
  sw->SetOn(true);
  EXPECT_FALSE(motor->isOn()) << "no longer driven";
}

TEST_F(Mechanisms, AReceivedStateIsTakenWithoutAnEchoAndTheNumberIsNotRecordedAsAnnounced) {
  auto* sw = Make<Switcher>("blocks/switch", "Switch");
  auto* motor = Make<RecordingMechanism>("test/motor", "Motor");
  ASSERT_TRUE(sw && motor);
  motor->SetInput(sw);
  // A state from a peer sets getSync, which marks it as received so that it is not sent out again.
  motor->RPCSync(true);
  EXPECT_TRUE(motor->getSync);
  EXPECT_EQ(motor->ons, 1);
  // The input's call arrives after the part's, writes the same state to the motor and thereby
  // consumes the flag. The next local change can be sent normally.
  sw->RPCSync(true, 3);
  EXPECT_EQ(sw->indexText()->text, "3");
  EXPECT_EQ(sw->OnLamp->sharedMaterial(), sw->OnLampOn);
  EXPECT_TRUE(motor->isOn());
  EXPECT_FALSE(motor->getSync) << "the input's assignment used up the flag";
  EXPECT_EQ(sw->lastIndex, 0) << "a received number is not the one announced";
  EXPECT_TRUE(tutorial.empty()) << "a received state makes no tutorial action";
  // A peer's index below -1 is dropped.
  sw->RPCSync(false, -7);
  EXPECT_TRUE(sw->isOn());
  EXPECT_EQ(sw->index(), 3);
  EXPECT_TRUE(Logged("[InputActivator]: "));
}

TEST_F(Mechanisms, RestoresFromTheirRecordsAndLogAMissingOne) {
  auto* button = Make<PushButton>("blocks/button", "Button");
  auto* sw = Make<Switcher>("blocks/switch", "Switch");
  auto* motor = Make<RecordingMechanism>("test/motor", "Motor");
  ASSERT_TRUE(button && sw && motor);
  // One record holds an entry for each of the three kinds, and each part has to pick its own: the
  // button gets index 2, the switch 5.
  MultiblockSave record;
  record.PushButton = PushButtonSave{true, 2};
  record.Switch = SwitchSave{true, 5};
  record.mechanism = MechanismSave{true};
  button->SetupFromSave(record);
  sw->SetupFromSave(record);
  motor->SetupFromSave(record);
  EXPECT_TRUE(button->isOn()) << "a button saved while pressed comes back pressed";
  EXPECT_EQ(button->index(), 2);
  EXPECT_TRUE(sw->isOn());
  EXPECT_EQ(sw->index(), 5);
  EXPECT_TRUE(motor->isOn());
  // Pressing a button that is already on leaves it on; the release is what ends the restored
  // state.
  button->PlayerPress();
  EXPECT_TRUE(button->isOn());
  button->PlayerRelease();
  EXPECT_FALSE(button->isOn()) << "until pressed and released again";

  auto* other = Make<RecordingMechanism>("test/motor", "Other");
  other->SetupFromSave(MultiblockSave{});
  EXPECT_FALSE(other->isOn());
  // No hook ran at all, so a missing record leaves the part untouched instead of switching it off.
  EXPECT_EQ(other->ons + other->offs, 0);
  EXPECT_TRUE(Logged("has no mechanism record"));
}

TEST_F(Mechanisms, AWireEndThatLosesItsLastPartnerResetsTheNumbers) {
  auto* sw = Make<Switcher>("blocks/switch", "Switch");
  auto* motor = Make<RecordingMechanism>("test/motor", "Motor");
  ASSERT_TRUE(sw && motor);
  motor->SetInput(sw);
  sw->SetIndex(4);
  Connection* end = sw->GetComponentInChildren<Connection>();
  Connection* motorEnd = game::AddWireEnd(*motor->gameObject(), motor->gameObject(), Vector3::zero, Color::white);
  // Only the switch's end is linked here, which is enough because only that end is cleaned below.
  end->OtherConnections.push_back(motorEnd);
  Object::Destroy(motor->gameObject());
  // Completes the destruction, so the partner in the list is really dead when the clean-up looks
  // at it.
  Step();
  // Drops the dead partner. As none is left, the input also empties its part list and returns to
  // -1, which clears the label.
  end->CleanConnections();
  EXPECT_TRUE(sw->mechanisms.empty());
  EXPECT_EQ(sw->index(), -1);
  EXPECT_EQ(sw->indexText()->text, "");
}

}  // namespace

namespace {

// Adds the clean-up of the shared controls kit to the fixture above.
class VehiclePanelButtons : public Mechanisms {
 protected:
  void TearDown() override {
    // The kit is shared by the whole process, so a control left in it would still be there for the
    // next test.
    ControlsKit::Current().Clear();
    Mechanisms::TearDown();
  }
};

TEST_F(VehiclePanelButtons, AHeldKitButtonKeepsItsPushButtonOnUntilTheReleaseFrame) {
  auto* button = Make<PushButton>("blocks/button", "Button");
  ControlsKit::Current().Add("Seat.Button0", KitControlType::Button);
  // The object carries the same name as the kit control, and nothing else here connects the two.
  GameObject* ui = GameObject::Create("Seat.Button0");
  ui->AddComponent<ButtonCarUIButton>()->Button = button;
  Step();
  EXPECT_FALSE(button->isOn());
  // A queued press is seen when a frame runs, so the state is checked after the Step.
  ControlsKit::QueuePress("Seat.Button0");
  Step();
  EXPECT_TRUE(button->isOn());
  // No new press is queued in these frames; the button stays on because the control is still held.
  Step(5);
  EXPECT_TRUE(button->isOn()) << "held";
  ControlsKit::QueueRelease("Seat.Button0");
  Step();
  EXPECT_FALSE(button->isOn());
}

TEST_F(VehiclePanelButtons, ASwitchButtonFlipsTheSwitchAndShowsItsState) {
  auto* sw = Make<Switcher>("blocks/switch", "Switch");
  GameObject* ui = GameObject::Create("SwitchButton");
  GameObject* icon = GameObject::Create("Icon");
  // The status image is found among the children, so the icon is attached before the first update.
  icon->transform()->SetParent(ui->transform(), false);
  auto* status = icon->AddComponent<Image>();
  auto* flip = ui->AddComponent<SwitcherCarUIButton>();
  flip->Switcher = sw;
  flip->UpdateStatus();
  EXPECT_EQ(status->color(), Color(1, 0, 0, 1)) << "the child image, red while off";
  // The click flips the switch and refreshes the colour itself, with no separate update call.
  flip->OnButtonClicked();
  EXPECT_TRUE(sw->isOn());
  EXPECT_EQ(status->color(), Color(0, 1, 0, 1));
}

}  // namespace
