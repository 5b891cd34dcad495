/*
 * Tests the driver's panel: which arrows it shows for a seat, which on-screen buttons it builds,
 * and how number keys and clicks reach the seat's switches and push buttons. SetUp wires a CarUI
 * by hand, without a game scene. The tests fill a bare DriverSeat's lists, pass it to Init, and
 * then send input through the Key helper or ControlsKit. Place in the seat's button list is the
 * thread through it all: key 1 belongs to the first place, and the panel's two lists follow the
 * same places.
 */
#include <gtest/gtest.h>

#include "engine/input/ControlsKit.h"
#include "engine/input/Input.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/construction/Bearing.h"
#include "game/construction/Block.h"
#include "game/content/VehicleContent.h"
#include "game/logic/ButtonCarUIButton.h"
#include "game/logic/PushButton.h"
#include "game/logic/Switcher.h"
#include "game/logic/SwitcherCarUIButton.h"
#include "game/propulsion/CarUI.h"
#include "game/propulsion/DriverSeat.h"
#include "game/propulsion/Engine.h"
#include "game/propulsion/EngineMechanism.h"
#include "tests/support/TestWorld.h"

using engine::GameObject;
using engine::KeyCode;

namespace {

class CarUITest : public testing_support::TestWorld {
 protected:
  // Content is registered before the panel receives its two templates, because they are named by
  // path and have to be found when Init builds the buttons.
  void SetUp() override {
    TestWorld::SetUp();
    game::VehicleContent::Register();
    GameObject* panel = GameObject::Create("CarUI");
    ui = panel->AddComponent<game::CarUI>();
    // Loops over the addresses of the four references so that each arrow gets an object of its
    // own, whose active state can then be checked separately.
    for (auto* arrow : {&ui->leftArrow, &ui->rightArrow, &ui->forwardArrow, &ui->backwardArrow})
      *arrow = GameObject::Create("Arrow");
    GameObject* row = GameObject::Create("Buttons");
    row->transform()->SetParent(panel->transform(), false);
    ui->ButtonsRoot = row->transform();
    ui->SwitcherButtonPrefab = engine::Template{"ui/CarSwitcherButton"};
    ui->ButtonButtonPrefab = engine::Template{"ui/CarPushButton"};
  }
  // The template registry outlives a test, so what SetUp registered is taken out again by path,
  // after the world has been torn down.
  void TearDown() override {
    TestWorld::TearDown();
    for (const std::string& path : game::VehicleContent::TemplatePaths()) engine::TemplateRegistry::Unregister(path);
  }
  // Queues the event and runs one step so that it is handled before the caller's next check. Each
  // call therefore costs a frame.
  void Key(KeyCode k, bool down) {
    engine::InputEvent e;
    e.type = down ? engine::InputEvent::Type::KeyDown : engine::InputEvent::Type::KeyUp;
    e.key = k;
    engine::InputSystem::Current().Queue(e);
    Step();
  }
  game::DriverSeat* Seat() { return GameObject::Create("Seat")->AddComponent<game::DriverSeat>(); }
  // Appends a bare part with the given number to the seat's list. The callers number from 1 in
  // list order, so number n sits at place n - 1. T needs a SetIndex method.
  template <class T>
  T* Entry(game::DriverSeat* seat, int index) {
    auto* c = GameObject::Create("Entry")->AddComponent<T>();
    c->SetIndex(index);
    seat->Buttons.emplace_back(c->gameObject());
    return c;
  }
  // Reads the captions in child order. It expects a Text under each child, and the true argument
  // lets an inactive one be found too.
  std::vector<std::string> Labels() {
    std::vector<std::string> out;
    for (int i = 0; i < ui->ButtonsRoot->childCount(); ++i)
      out.push_back(ui->ButtonsRoot->GetChild(i)->GetComponentInChildren<engine::Text>(true)->text());
    return out;
  }
  engine::Ref<game::CarUI> ui;
};

TEST_F(CarUITest, ArrowsShowOnlyWhatTheSeatCanDrive) {
  struct Case {
    int bearings, engines;
    bool turn, drive;
  };
  // The cases share one panel while the seat changes, so Init must also hide arrows that an
  // earlier case showed. The last case, with nothing to drive, follows one that showed all four.
  for (const Case& c :
       {Case{2, 0, true, false}, Case{0, 1, false, true}, Case{1, 2, true, true}, Case{0, 0, false, false}}) {
    game::DriverSeat* seat = Seat();
    for (int i = 0; i < c.bearings; ++i)
      seat->Bearings.emplace_back(GameObject::Create("B")->AddComponent<game::Bearing>());
    for (int i = 0; i < c.engines; ++i)
      seat->mechanisms.emplace_back(GameObject::Create("E")->AddComponent<game::Engine>());
    ui->Init(seat);
    EXPECT_EQ(ui->leftArrow->activeSelf(), c.turn) << c.bearings << " bearings";
    EXPECT_EQ(ui->rightArrow->activeSelf(), c.turn);
    EXPECT_EQ(ui->forwardArrow->activeSelf(), c.drive) << c.engines << " engines";
    EXPECT_EQ(ui->backwardArrow->activeSelf(), c.drive);
  }
}

TEST_F(CarUITest, OneButtonPerSeatButtonAndTheNumberKeysPressThem) {
  game::DriverSeat* seat = Seat();
  game::Switcher* sw = Entry<game::Switcher>(seat, 1);
  game::PushButton* push = Entry<game::PushButton>(seat, 2);
  ui->Init(seat);
  ASSERT_EQ(ui->buttonActivators.size(), 2u);
  EXPECT_EQ(Labels(), (std::vector<std::string>{"1", "2"}));
  // Child 1 is the second button. Its object name is also the name of its on-screen control, which
  // the presses at the end of this test use.
  GameObject* pushButton = ui->ButtonsRoot->GetChild(1)->gameObject();
  EXPECT_EQ(pushButton->name(), "PushButton2");
  EXPECT_TRUE(engine::ControlsKit::Current().Exists("PushButton2"));
  // switcherButtons runs parallel to the activators and holds an empty reference where the entry
  // is a push button.
  ASSERT_TRUE(ui->switcherButtons[0]);
  EXPECT_FALSE(ui->switcherButtons[1]);
  engine::Image* lamp = ui->switcherButtons[0]->Status.get();

  Key(KeyCode::Alpha1, true);
  EXPECT_TRUE(sw->isOn()) << "key 1 flips the switch";
  ASSERT_NE(lamp, nullptr);
  EXPECT_EQ(lamp->color(), engine::Color(0, 1, 0, 1));
  Key(KeyCode::Alpha1, false);
  EXPECT_TRUE(sw->isOn()) << "releasing a switch's key changes nothing";

  Key(KeyCode::Alpha2, true);
  EXPECT_TRUE(push->isOn());
  Step(5);
  EXPECT_TRUE(push->isOn()) << "held while the key is";
  Key(KeyCode::Alpha2, false);
  EXPECT_FALSE(push->isOn());

  // The switch is on at this point, so a shifted 1 that wrongly reached entry 1 would flip it off
  // and be noticed.
  Key(KeyCode::LeftShift, true);
  Key(KeyCode::Alpha1, true);
  Key(KeyCode::Alpha1, false);
  Key(KeyCode::LeftShift, false);
  EXPECT_TRUE(sw->isOn()) << "shift addresses 11 and up: nothing";

  // A queued press takes effect in the next step, like the keys.
  engine::ControlsKit::QueuePress("PushButton2");
  Step();
  EXPECT_TRUE(push->isOn()) << "the on-screen button holds it too";
  engine::ControlsKit::QueueRelease("PushButton2");
  Step();
  EXPECT_FALSE(push->isOn());
}

TEST_F(CarUITest, ASecondSeatRebuildsThePanelAndGoneEntriesAreSkipped) {
  game::DriverSeat* first = Seat();
  Entry<game::Switcher>(first, 1);
  Entry<game::Switcher>(first, 2);
  ui->Init(first);
  ASSERT_EQ(ui->ButtonsRoot->childCount(), 2);
  game::DriverSeat* second = Seat();
  game::PushButton* push = Entry<game::PushButton>(second, 1);
  ui->Init(second);
  // No step runs between Init and this check, so the first seat's two buttons must already be out
  // of the row when Init returns.
  EXPECT_EQ(Labels(), std::vector<std::string>{"1"});
  EXPECT_EQ(ui->buttonActivators.size(), 1u);
  engine::Object::Destroy(push->gameObject());
  Step();
  // Buttons are numbered from 1. With one entry listed, 1 is the destroyed one, while 0 and 11
  // fall outside the list; the calls pass by returning without a crash.
  ui->PressButton(1);
  ui->ReleaseButton(1);
  ui->PressButton(0);
  ui->PressButton(11);
  SUCCEED() << "a gone or missing entry does nothing";
}

TEST_F(CarUITest, AButtonDeletedSinceItWasWiredKeepsItsPlaceSoTheKeysKeepTheirButtons) {
  game::DriverSeat* seat = Seat();
  game::Switcher* first = Entry<game::Switcher>(seat, 1);
  game::PushButton* gone = Entry<game::PushButton>(seat, 2);
  game::PushButton* third = Entry<game::PushButton>(seat, 3);
  game::Switcher* fourth = Entry<game::Switcher>(seat, 4);
  // Destroyed before Init, unlike in the test above, so the panel is built from a list that
  // already has a hole in it.
  engine::Object::Destroy(gone->gameObject());
  Step();
  ui->Init(seat);
  ASSERT_EQ(ui->buttonActivators.size(), 4u);
  ASSERT_EQ(ui->switcherButtons.size(), 4u);
  EXPECT_FALSE(ui->buttonActivators[1]) << "the deleted entry keeps its place, empty";
  EXPECT_EQ(ui->buttonActivators[2].get(), third);
  // Place 3 in both lists is the fourth entry, although just three buttons exist on screen.
  EXPECT_EQ(ui->switcherButtons[3]->Switcher.get(), fourth);
  // The row has no gap, so child indexes and list places part here: child 1 is the button numbered
  // 3.
  EXPECT_EQ(Labels(), (std::vector<std::string>{"1", "3", "4"}));

  // If the list had closed up over the hole, this press would land on the third entry.
  Key(KeyCode::Alpha2, true);
  Key(KeyCode::Alpha2, false);
  EXPECT_FALSE(third->isOn()) << "key 2 belongs to the deleted button";
  EXPECT_FALSE(fourth->isOn());
  Key(KeyCode::Alpha3, true);
  EXPECT_TRUE(third->isOn()) << "key 3 is the third entry's";
  Key(KeyCode::Alpha3, false);
  EXPECT_FALSE(third->isOn());
  Key(KeyCode::Alpha4, true);
  EXPECT_TRUE(fourth->isOn());
  EXPECT_FALSE(first->isOn());
  ASSERT_NE(ui->ButtonsRoot->GetChild(1), nullptr);
  EXPECT_EQ(ui->ButtonsRoot->GetChild(1)->gameObject()->name(), "PushButton3") << "its action is the third's";
}

}  // namespace
