#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/platform/Localization.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/scene/SceneManager.h"
#include "game/items/QuickAccessPanel.h"
#include "game/items/QuickAccessSlots.h"
#include "game/services/Tutorial.h"
#include "game/shell/Fade.h"
#include "game/shell/InterfaceManager.h"
#include "tests/game/shell/GameSceneFixture.h"

using namespace engine;
using namespace game;

namespace {

class TutorialScript : public shell_test::GameSceneTest {
 protected:
  void TearDown() override {
    InputSystem::Current().SetScript(nullptr);
    Tutorial::Instance = nullptr;
    GameSceneTest::TearDown();
  }
};

// A new player plays the tutorial from the title's offer with the same input script that
// `tinker --headless --script tests/game/services/tutorial.txt` plays, up to the machine in the
// second world; at each named step the task on screen is the one the player is doing.
TEST_F(TutorialScript, ANewPlayerPlaysItFromTheOffer) {
  auto script = std::make_shared<InputScript>();
  std::string error;
  const std::string path =
      (std::filesystem::path(TINKER_ASSETS_DIR).parent_path() / "tests/game/services/tutorial.txt").string();
  ASSERT_TRUE(script->LoadFile(path, &error)) << error;
  InputSystem::Current().SetScript(script);
  SceneManager::LoadScene(0);
  int worldsSeen = 0;
  // A reference, not an address: the second world's tutorial may be made where the first one was.
  engine::Ref<Tutorial> last;
  std::map<std::string, std::string> shown;
  const int end = script->StepFrame("machine");
  ASSERT_GT(end, 0);
  for (long frame = 0; frame <= end; ++frame) {
    Step(1);
    Tutorial* t = Tutorial::Instance.get();
    if (t && t != last.get()) {
      last = Tutorial::Instance;
      ++worldsSeen;
    }
    for (const std::string& name : script->StepNames())
      if (script->StepFrame(name) == frame && t && t->taskFade && t->taskFade->active) shown[name] = t->task->text();
  }
  // Walked, looked, jumped, picked, placed three blocks and deleted one; in the second world placed
  // a button and a lamp, wired them and pressed the button; now the machine begins.
  EXPECT_EQ(worldsSeen, 2) << "both prepared worlds";
  EXPECT_EQ(SceneManager::GetActiveScene().name, "level1");
  EXPECT_EQ(shown["wire"], Localization::Get("Tutorial.Connect"));
  EXPECT_NE(shown["wire"].find("wire-end cube"), std::string::npos) << "says what to click";
  EXPECT_EQ(shown["press"], Localization::Get("Tutorial.Press"));
  EXPECT_EQ(shown["machine"], Localization::Get("Tutorial.Bearing"));
  EXPECT_EQ(PlayerPrefs::GetInt("currentStep"), 3);
  Tutorial* t = Tutorial::Instance.get();
  ASSERT_TRUE(t);
  EXPECT_EQ(t->pendingTasks, (std::vector<std::string>{"Build", "Build"}));
  InterfaceManager* hud = InterfaceManager::Instance.get();
  ASSERT_TRUE(hud && hud->QuickAccessPanel && hud->QuickAccessPanel->QuickAccess);
  const std::vector<std::string>& bar = hud->QuickAccessPanel->QuickAccess->slots;
  ASSERT_GE(bar.size(), 8u);
  EXPECT_EQ(bar[3], "bearing");
  EXPECT_EQ(bar[4], "wheel");
  EXPECT_EQ(bar[5], "engine");
  EXPECT_EQ(bar[7], "tool.controller");
}

}  // namespace
