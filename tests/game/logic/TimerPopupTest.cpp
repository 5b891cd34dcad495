/*
 * Opens a timer's settings popup on bare widgets built by the test and checks what passes between
 * the two. Open copies the timer's values into the widgets; after that the test changes a widget
 * without notification and calls the handler itself, so each change reaches the timer at a known
 * line.
 */
#include <gtest/gtest.h>

#include "engine/ui/InputField.h"
#include "engine/ui/Toggle.h"
#include "game/content/LogicContent.h"
#include "game/logic/Timer.h"
#include "game/logic/TimerSetupPopup.h"
#include "tests/game/logic/LogicFixture.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using namespace game;
using logic_testing::Make;

namespace {

class TimerPopup : public testing_support::TestWorld {
 protected:
  void SetUp() override {
    TestWorld::SetUp();
    ShellLinks::Reset();
    RegisterConstructionContent();
    RegisterMechanismsContent();
    RegisterLogicContent();
  }
  // Templates are registered through static calls and would outlive the fixture, so they are
  // removed here, after the world's own teardown.
  void TearDown() override {
    ShellLinks::Reset();
    TestWorld::TearDown();
    for (const std::string& p : LogicTemplatePaths()) TemplateRegistry::Unregister(p);
    logic_testing::UnregisterAll();
  }
};

TEST_F(TimerPopup, TimerPopupShowsTheSettingsAndAppliesOnlyNumbers) {
  auto* timer = Make<Timer>("blocks/timer", "Timer");
  timer->timer = 250.f;
  // Only onOff is cleared, so the two toggles must open in different states and a mix-up between
  // them would show.
  timer->onOff = false;
  GameObject* window = GameObject::Create("TimerSetupPopup");
  auto* popup = window->AddComponent<TimerSetupPopup>();
  popup->inputField = GameObject::Create("Field")->AddComponent<InputField>();
  popup->onOn = GameObject::Create("OnOn")->AddComponent<Toggle>();
  popup->onOff = GameObject::Create("OnOff")->AddComponent<Toggle>();
  popup->Open(timer);
  EXPECT_EQ(popup->inputField->text(), "250");
  EXPECT_TRUE(popup->onOn->isOn());
  EXPECT_FALSE(popup->onOff->isOn());

  // "12ms" starts with a number, and "nan" and "inf" are words that common float parsers accept,
  // so the whole text must be read and the result must be finite.
  for (const char* bad : {"", "abc", "12ms", "nan", "inf"}) {
    popup->inputField->SetTextWithoutNotify(bad);
    popup->UpdateTimer();
    EXPECT_FLOAT_EQ(timer->timer, 250.f) << "\"" << bad << "\" changes nothing";
  }
  popup->inputField->SetTextWithoutNotify("-5");
  popup->UpdateTimer();
  EXPECT_FLOAT_EQ(timer->timer, -5.f) << "kept as typed; raised when a switch begins";
  popup->onOn->SetIsOnWithoutNotify(false);
  popup->ToggleOnOn();
  EXPECT_FALSE(timer->onOn);
}

}  // namespace
