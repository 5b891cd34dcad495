#include <gtest/gtest.h>

#include <filesystem>

#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/scene/SceneManager.h"
#include "game/services/Tutorial.h"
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
// `tinker --headless --script tests/game/services/tutorial.txt` plays.
TEST_F(TutorialScript, ANewPlayerPlaysItFromTheOffer) {
  auto script = std::make_shared<InputScript>();
  std::string error;
  const std::string path =
      (std::filesystem::path(TINKER_ASSETS_DIR).parent_path() / "tests/game/services/tutorial.txt").string();
  ASSERT_TRUE(script->LoadFile(path, &error)) << error;
  InputSystem::Current().SetScript(script);
  SceneManager::LoadScene(0);
  int worldsSeen = 0;
  Tutorial* last = nullptr;
  for (long frame = 0; frame <= script->lastFrame() + 400; ++frame) {
    Step(1);
    if (Tutorial* t = Tutorial::Instance.get(); t && t != last) {
      last = t;
      ++worldsSeen;
    }
  }
  // Walked, looked, jumped, picked, placed three blocks and deleted one; in the second world placed
  // a button and a lamp, wired them, pressed the button and opened the inventory.
  EXPECT_EQ(worldsSeen, 2) << "both prepared worlds";
  EXPECT_EQ(SceneManager::GetActiveScene().name, "Menu");
  EXPECT_EQ(PlayerPrefs::GetInt("TutorialSkip"), 1);
  EXPECT_EQ(PlayerPrefs::GetInt("currentStep"), 0);
  EXPECT_EQ(PlayerPrefs::GetInt("Tutorial"), 0) << "the title start ends it";
}

}  // namespace
