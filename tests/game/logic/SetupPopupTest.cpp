/*
 * Drives the setup windows for sensors, lamps and signs through their own controls and checks what
 * reaches the part. The fixture lets BuildMechanismPopups fill an inactive HUD and records the
 * tutorial reports. A typical test makes a part, calls Open, which loads the part's settings into
 * the controls, then clicks or drags and reads the part back. A slider window built by hand covers
 * listeners that are added at each opening, and the last test looks for the same windows in a
 * loaded level.
 */
#include <gtest/gtest.h>

#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIFactory.h"
#include "game/content/GameContent.h"
#include "game/functional/Flashlight.h"
#include "game/functional/TextSign.h"
#include "game/logic/Sensor.h"
#include "game/logic/SensorSetupPopup.h"
#include "game/logic/SetupPopupFlashlight.h"
#include "game/logic/SetupPopupWithSlider.h"
#include "game/logic/TextSingSetupPopup.h"
#include "game/shell/Fade.h"
#include "game/shell/InterfaceManager.h"
#include "tests/game/logic/LogicFixture.h"
#include "tests/game/shell/GameSceneFixture.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using namespace game;
using logic_testing::Make;

namespace {

class SetupPopups : public testing_support::TestWorld {
 protected:
  // The hooks are set before the windows exist. The localize hook returns its key in brackets, so
  // a text check shows which key the window asked for.
  void SetUp() override {
    TestWorld::SetUp();
    ShellLinks::Reset();
    ShellLinks::tutorialAction = [this](const std::string& a) { tutorial.push_back(a); };
    ShellLinks::localize = [](const std::string& key) { return "<" + key + ">"; };
    RegisterConstructionContent();
    RegisterMechanismsContent();
    logic_testing::RegisterTestParts();
    Canvas* canvas = UIFactory::CreateCanvas("HUD");
    GameObject* hudObject = canvas->gameObject();
    // The HUD is switched off before its component is added and stays off, so a test that needs
    // the windows' per-frame work has to turn it on first.
    hudObject->SetActive(false);
    hud = hudObject->AddComponent<InterfaceManager>();
    BuildMechanismPopups(*hud);
  }
  void TearDown() override {
    // The tutorial hook captures this fixture, so it is dropped before the fixture goes away.
    ShellLinks::Reset();
    TestWorld::TearDown();
    logic_testing::UnregisterAll();
  }
  static Button* ButtonIn(Component* popup, const std::string& name) {
    // The true takes in inactive objects too, which is needed because the whole HUD is off in most
    // of these tests.
    for (Button* b : popup->GetComponentsInChildren<Button>(true))
      if (b->gameObject()->name() == name) return b;
    return nullptr;
  }
  // The setup windows' own actions (the fade adds its window actions beside them).
  std::vector<std::string> Setup() const {
    // rfind with position 0 can match only at the start, so this is a prefix test. It keeps both
    // the plain action and the one with the window's name added, in the order they came.
    std::vector<std::string> out;
    for (const std::string& a : tutorial)
      if (a.rfind("OpenSetupPopup", 0) == 0 || a.rfind("CloseSetupPopup", 0) == 0) out.push_back(a);
    return out;
  }
  InterfaceManager* hud = nullptr;
  std::vector<std::string> tutorial;
};

TEST_F(SetupPopups, TheHudCarriesTheThreeWindowsOnceAndOpeningReportsToTheTutorial) {
  ASSERT_TRUE(hud->sensorSetupPopup && hud->flashlightSetupPopup && hud->textSignSetupPopup);
  SensorSetupPopup* first = hud->sensorSetupPopup.get();
  BuildMechanismPopups(*hud);
  EXPECT_EQ(hud->sensorSetupPopup.get(), first) << "built once per HUD";

  auto* sensor = Make<Sensor>("blocks/sensor", "Sensor");
  hud->sensorSetupPopup->Open(sensor);
  EXPECT_EQ(hud->sensorSetupPopup->targetMultiBlock.get(), sensor->multiblock());
  EXPECT_EQ(hud->sensorSetupPopup->caption->text(), "Sensor") << "without a catalogue entry: the kind";
  EXPECT_TRUE(hud->sensorSetupPopup->fade()->active);
  EXPECT_EQ(Setup(), (std::vector<std::string>{"OpenSetupPopup", "OpenSetupPopupSensorSetupPopup"}));
  tutorial.clear();
  ButtonIn(hud->sensorSetupPopup.get(), "Close")->onClick.Invoke();
  EXPECT_FALSE(hud->sensorSetupPopup->fade()->active);
  EXPECT_EQ(Setup(), (std::vector<std::string>{"CloseSetupPopup", "CloseSetupPopupSensorSetupPopup"}));
}

TEST_F(SetupPopups, SensorWindowShowsAndAppliesLengthModeAndToggles) {
  auto* sensor = Make<Sensor>("blocks/sensor", "Sensor");
  sensor->switchMode = true;
  sensor->rayLength = 4;
  sensor->detectObjects = true;
  SensorSetupPopup* popup = hud->sensorSetupPopup.get();
  popup->Open(sensor);
  EXPECT_EQ(popup->Slider->value(), 4.f);
  EXPECT_EQ(popup->DistanceValueText->text(), "4");
  EXPECT_EQ(popup->ModeValueText->text(), "<level.senmodes>");
  EXPECT_FALSE(popup->player->isOn());
  EXPECT_TRUE(popup->objects->isOn());
  EXPECT_FALSE(popup->environment->isOn());

  // Through the window's own controls.
  popup->Slider->SetWholeNumbers(false);
  // With whole numbers off the slider keeps 7.6: the text shows it as it is, while the sensor's
  // length drops the fraction and becomes 7.
  popup->Slider->SetValue(7.6f);
  EXPECT_EQ(sensor->rayLength, 7);
  EXPECT_EQ(popup->DistanceValueText->text(), "7.6");
  // Set by hand, to show that the Mode button clears the latch as well as flipping the mode.
  sensor->hitLatch = true;
  ButtonIn(popup, "Mode")->onClick.Invoke();
  EXPECT_FALSE(sensor->switchMode);
  EXPECT_FALSE(sensor->hitLatch);
  EXPECT_EQ(popup->ModeValueText->text(), "<level.senmodeb>");
  popup->player->SetIsOn(true);
  popup->objects->SetIsOn(false);
  popup->environment->SetIsOn(true);
  EXPECT_TRUE(sensor->detectPlayer);
  EXPECT_FALSE(sensor->detectObjects);
  EXPECT_TRUE(sensor->detectEnviroment);

  // A removed sensor: the window's controls move, nothing else happens.
  Object::Destroy(sensor->gameObject());
  Step();
  // The sensor is gone by now, so the window has to cope with a target that no longer exists; its
  // label still follows the slider.
  popup->Slider->SetValue(3.f);
  ButtonIn(popup, "Mode")->onClick.Invoke();
  EXPECT_EQ(popup->DistanceValueText->text(), "3");
}

TEST_F(SetupPopups, LampWindowGivesTheSwatchColourAndClosesWhenTheLampGoes) {
  auto* lamp = Make<Flashlight>("test/lamp", "Lamp");
  SetupPopupFlashlight* popup = hud->flashlightSetupPopup.get();
  ASSERT_GE(popup->colors.size(), 2u);
  popup->Open(lamp);
  ButtonIn(popup, "Swatch1")->onClick.Invoke();
  EXPECT_EQ(lamp->color, popup->colors[1]->color());
  EXPECT_FALSE(lamp->lit()) << "a lamp that is off stays dark";
  popup->SetColor(99);
  EXPECT_EQ(lamp->color, popup->colors[1]->color()) << "a swatch outside the palette is ignored";
  lamp->SetOn(true);
  popup->SetColor(2);
  EXPECT_TRUE(lamp->lit());

  // Until now the window was driven by direct calls, which work on an inactive HUD. Following the
  // lamp and closing after it happen as frames pass, so the HUD has to be active.
  hud->gameObject()->SetActive(true);
  Step();
  EXPECT_EQ(popup->currentColor->color(), lamp->color) << "the window follows the lamp";
  Object::Destroy(lamp->gameObject());
  Step(2);
  EXPECT_FALSE(popup->fade()->active) << "closed once its lamp is gone";
}

TEST_F(SetupPopups, SignWindowShowsAndAppliesTextSpeedAndColour) {
  auto* sign = Make<TextSign>("test/sign", "Sign");
  sign->text = "Hello";
  sign->speed = 2.5f;
  sign->color = Color(0.2f, 0.4f, 0.6f, 1.f);
  TextSingSetupPopup* popup = hud->textSignSetupPopup.get();
  popup->Open(sign);
  EXPECT_FALSE(popup->adavcedSection->activeSelf()) << "a simple sign hides the extra settings";
  EXPECT_EQ(popup->inputField->text(), "Hello");
  EXPECT_EQ(popup->speed->value(), 2.5f);
  EXPECT_EQ(popup->value->text(), "2.5");
  EXPECT_EQ(popup->colorImage->color(), sign->color);
  // The extra section is shown or hidden at opening, so the window is opened again after the sign
  // changes.
  sign->advaced = true;
  popup->Open(sign);
  EXPECT_TRUE(popup->adavcedSection->activeSelf());

  popup->inputField->SetText("Bye");
  // The sign takes its text from the end-edit event, so the event is fired by hand after the field
  // is filled.
  popup->inputField->onEndEdit.Invoke("Bye");
  EXPECT_EQ(sign->text, "Bye");
  EXPECT_EQ(sign->shownText(), "Bye");
  popup->speed->SetValue(4.f);
  EXPECT_EQ(popup->value->text(), "4");
  EXPECT_EQ(sign->speed, 2.5f) << "dragging shows the value only";
  // Passes the slider's value on to the sign; until this call only the label had moved from 2.5 to
  // 4.
  popup->UpdateSpeed();
  EXPECT_EQ(sign->speed, 4.f);
  ButtonIn(popup, "Swatch4")->onClick.Invoke();
  EXPECT_EQ(popup->colorImage->color(), ButtonIn(popup, "Swatch4")->GetComponent<Image>()->color());
  EXPECT_EQ(sign->color, popup->colorImage->color());
}

// A slider window whose part is set through a listener added when it opens.
struct Dial : public Behaviour {
  TINKER_COMPONENT(Dial)
 public:
  float value = 0.f;
};

TEST_F(SetupPopups, ASliderWindowReopenedForASecondPartNoLongerMovesTheFirst) {
  Canvas* canvas = UIFactory::CreateCanvas("Popups");
  GameObject* panel = UIFactory::CreateElement("DialPopup", canvas->transform())->gameObject();
  panel->AddComponent<Fade>();
  auto* popup = panel->AddComponent<SetupPopupWithSlider>();
  popup->slider = UIFactory::CreateSlider("Main", panel->transform());
  popup->value = UIFactory::CreateText("Value", panel->transform(), "");
  // The second slider hangs from the panel and its text from this box, so hiding one does not hide
  // the other; both are checked below.
  GameObject* box = UIFactory::CreateElement("SecondBox", panel->transform())->gameObject();
  popup->secondarySlider = UIFactory::CreateSlider("Second", panel->transform());
  popup->secondaryValue = UIFactory::CreateText("SecondValue", box->transform(), "unchanged");
  int bound = 0;
  popup->slider->onValueChanged.AddPersistentListener([&bound](float) { ++bound; }, popup);
  // Gives the slider room for the values 3 and 6 used below, which a lower maximum would clamp.
  popup->slider->SetMaxValue(10.f);

  // Opening comes first because it clears the listeners added at run time; one added before it
  // would be lost. The Ref turns false once its dial is destroyed, so a late slider move is
  // ignored.
  auto open = [&](Dial* dial) {
    popup->Open(nullptr);
    Ref<Dial> d(dial);
    popup->slider->onValueChanged.AddListener(
        [d](float v) {
          if (d) d->value = v;
        },
        popup);
  };
  auto* first = GameObject::Create("First")->AddComponent<Dial>();
  auto* second = GameObject::Create("Second")->AddComponent<Dial>();
  open(first);
  popup->slider->SetValue(3.f);
  EXPECT_EQ(first->value, 3.f);
  open(second);
  popup->slider->SetValue(6.f);
  EXPECT_EQ(second->value, 6.f);
  EXPECT_EQ(first->value, 3.f) << "the first part's listener is gone";
  // Two moves, to 3 and to 6, make two calls; opening the window again adds none.
  EXPECT_EQ(bound, 2) << "the listener the window was built with stays";
  EXPECT_FALSE(popup->secondarySlider->gameObject()->activeSelf());
  EXPECT_FALSE(box->activeSelf());
  popup->UpdateValue();
  EXPECT_EQ(popup->value->text(), "6");
  EXPECT_EQ(popup->secondaryValue->text(), "unchanged") << "a hidden second slider leaves its value alone";
}

}  // namespace

namespace {

class GameSceneHud : public shell_test::GameSceneTest {};

// Here the HUD comes from loading the level, not from a call to BuildMechanismPopups in the test,
// so this covers the wiring that the other tests do by hand.
TEST_F(GameSceneHud, TheGameScenesHudCarriesTheSetupWindows) {
  SceneManager::LoadScene("level1");
  Step(2);
  InterfaceManager* hud = InterfaceManager::Instance.get();
  ASSERT_NE(hud, nullptr);
  ASSERT_TRUE(hud->sensorSetupPopup && hud->flashlightSetupPopup && hud->textSignSetupPopup);
  EXPECT_EQ(hud->sensorSetupPopup->transform()->parent(), hud->transform());
  EXPECT_FALSE(hud->sensorSetupPopup->fade()->active) << "hidden until a part is set up";
}

}  // namespace
