/*
 * Tests the in-game log console, the shortcut that shows and hides it, and the frame rate counter.
 * The fixture builds a console by hand with a small line template; messages sent through `Debug`
 * then appear in `entries` and as rows under `logsList` without a frame being stepped. The
 * shortcut test goes through queued control presses instead, which need a step to be seen.
 */
#include <gtest/gtest.h>

#include "engine/input/ControlsKit.h"
#include "engine/scene/TemplateRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "game/shell/FPSCounter.h"
#include "game/shell/Fade.h"
#include "game/shell/InputManager.h"
#include "game/shell/MobileConsole.h"
#include "tests/game/shell/ShellTestSupport.h"

using namespace engine;
using namespace game;

namespace {

class Console : public shell_test::ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    // A stand-alone row for the console to instantiate: the tests read the message from its text
    // and open the details through its button.
    TemplateRegistry::Register("test/logline", [](GameObject& root) {
      root.AddComponent<RectTransform>();
      UIFactory::CreateText("Text", root.transform(), "", 14);
      UIFactory::CreateButton("Hit", root.transform(), "");
    });
  }
  void TearDown() override {
    // Templates and on-screen controls are registered globally, so both are removed before the
    // next test.
    TemplateRegistry::Unregister("test/logline");
    ControlsKit::Current().Clear();
    ShellTest::TearDown();
  }
  MobileConsole* Make(bool logs, bool errors, bool warnings) {
    Fade* f = MakePanel("Console");
    auto* c = f->gameObject()->AddComponent<MobileConsole>();
    c->fade = f;
    c->logsList = UIFactory::CreateElement("List", f->transform())->transform();
    c->logPrefab = Template{"test/logline"};
    c->logWindow = MakePanel("Detail");
    c->logHeader = UIFactory::CreateText("Header", canvas->transform(), "");
    c->logText = UIFactory::CreateText("Body", canvas->transform(), "");
    // These switches choose which kinds of message are collected. The first test turns on warnings
    // only, to show which kinds get through regardless.
    c->logs = logs;
    c->errors = errors;
    c->warnings = warnings;
    return c;
  }
  static std::string LineText(MobileConsole* c, int i) {
    return c->logsList->GetChild(i)->GetComponentInChildren<Text>(true)->text();
  }
};

TEST_F(Console, FiltersColoursAndDetails) {
  MobileConsole* c = Make(false, false, true);
  Debug::Log("plain");
  Debug::LogError("broken");
  Debug::LogWarning("careful");
  Debug::LogAssertion("impossible");
  Debug::LogException("thrown");
  // Of the five messages, the plain log and the error are filtered out. That leaves the warning at
  // index 0, the assertion at 1 and the exception at 2, the order used below.
  ASSERT_EQ(c->entries.size(), 3u) << "assertions and exceptions are always collected";
  EXPECT_NE(LineText(c, 0).find("<color=yellow>["), std::string::npos);
  EXPECT_NE(LineText(c, 0).find("] careful</color>\n"), std::string::npos);
  // `rfind(text, 0) == 0` means "starts with": the colour tag has to be the very first thing in
  // the row.
  EXPECT_EQ(LineText(c, 1).rfind("<color=red>", 0), 0u);
  EXPECT_EQ(LineText(c, 2).rfind("<color=red>", 0), 0u);
  c->logsList->GetChild(2)->GetComponentInChildren<Button>(true)->Press();
  EXPECT_EQ(c->logHeader->text(), "Exception");
  // The detail text begins with the message and an empty line, so the check leaves whatever
  // follows open.
  EXPECT_EQ(c->logText->text().rfind("thrown\n\n", 0), 0u);
  EXPECT_TRUE(c->logWindow->active);
  // Lines are bounded: the oldest go.
  for (int i = 0; i < MobileConsole::kMaxLines + 5; ++i) Debug::LogWarning("w" + std::to_string(i));
  // The last row is w204, so the loop ran 205 times and the limit is 200. The three earlier
  // entries and w0 to w4 were dropped, which makes w5 the oldest.
  EXPECT_EQ(static_cast<int>(c->entries.size()), MobileConsole::kMaxLines);
  // The rows on screen have to be trimmed together with the entries.
  EXPECT_EQ(c->logsList->childCount(), MobileConsole::kMaxLines);
  EXPECT_NE(LineText(c, MobileConsole::kMaxLines - 1).find("w204"), std::string::npos);
  EXPECT_EQ(c->entries.front().text, "w5");
}

TEST_F(Console, ConsoleButtonShowsAndHidesAndAHiddenConsoleCollectsNothing) {
  MobileConsole* c = Make(true, true, true);
  Fade* fps = MakePanel("FPS");
  c->gameObject()->SetActive(false);
  auto* shortcuts = GameObject::Create("Shortcuts")->AddComponent<InputManager>();
  shortcuts->console = c;
  shortcuts->fpsCounter = fps;
  ControlsKit::Current().Add("Console", KitControlType::Button);
  // Enough frames for the shortcuts to finish their warm-up, after which both panels must be
  // hidden again.
  Step(3);
  EXPECT_FALSE(c->gameObject()->activeSelf()) << "back to hidden after the warm-up";
  EXPECT_FALSE(fps->gameObject()->activeSelf());
  Debug::LogWarning("while hidden");
  EXPECT_TRUE(c->entries.empty());
  ControlsKit::QueuePress("Console");
  Step(1);
  EXPECT_TRUE(c->gameObject()->activeSelf());
  EXPECT_TRUE(c->fade->active);
  Debug::LogWarning("shown");
  EXPECT_EQ(c->entries.size(), 1u);
  // The toggle reacts to a press, so the button is released for a frame to make the next press a
  // new one.
  ControlsKit::QueueRelease("Console");
  Step(1);
  ControlsKit::QueuePress("Console");
  Step(1);
  EXPECT_FALSE(c->gameObject()->activeSelf());
  Debug::LogWarning("hidden again");
  // Still the one entry from when the console was visible: hiding it keeps what was collected and
  // adds nothing.
  EXPECT_EQ(c->entries.size(), 1u);
}

TEST_F(Console, FrameRateTable) {
  // 1 / 0.016 is 62.5 and gives 62, and a two-second frame gives 0.5 and so 0. A zero frame time
  // gives 0 instead of a division by zero.
  const struct {
    float dt;
    int fps;
  } cases[] = {{0.016f, 62}, {1.f / 60.f, 59} /* 59.99...: cut, not rounded */, {0.02f, 50}, {0.5f, 2}, {2.f, 0},
               {0.f, 0}};
  for (const auto& c : cases) EXPECT_EQ(FPSCounter::FramesPerSecond(c.dt), c.fps) << c.dt;
  auto* counter = GameObject::Create("FPS")->AddComponent<FPSCounter>();
  counter->text = UIFactory::CreateText("Text", canvas->transform(), "");
  Step(1, 0.016);
  EXPECT_EQ(counter->text->text(), "62");
  // Ten frames of 0.02 s make 0.2 s, short of the half-second refresh; the twenty that follow
  // bring it to 0.6 s, and the text changes.
  Step(10, 0.02);
  EXPECT_EQ(counter->text->text(), "62") << "refreshed twice a second, not every frame";
  Step(20, 0.02);
  EXPECT_EQ(counter->text->text(), "50");
  // Hidden and shown again, as the pause menu's toggle does: it counts the frames of now.
  counter->gameObject()->SetActive(false);
  Step(5, 0.04);
  counter->gameObject()->SetActive(true);
  // The first frame after showing has to refresh at once: 1 / 0.04 = 25, not the 50 left from
  // before.
  Step(1, 0.04);
  EXPECT_EQ(counter->text->text(), "25");
}

}  // namespace
