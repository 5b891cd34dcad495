#pragma once

#include <filesystem>
#include <string>

#include "engine/input/ControlsKit.h"
#include "engine/platform/DataFolder.h"
#include "engine/render/Screen.h"
#include "engine/scene/SceneManager.h"
#include "game/content/GameContent.h"
#include "game/player/PlayerLinks.h"
#include "game/shell/GameSceneLinks.h"
#include "tests/game/shell/ShellTestSupport.h"
#include "tests/support/TestWorld.h"

namespace shell_test {

// A fresh engine with the game's content registered, preferences and data in a folder of the
// test's own, and the game's screen size (the UI layout is in its pixels).
class GameSceneTest : public testing_support::TestWorld {
 protected:
  void SetUp() override {
    TestWorld::SetUp();
    prefs = std::make_unique<ScopedPrefs>();
    engine::DataFolder::Set((prefs->dir() / "data").string());
    game::ShellLinks::Reset();
    game::GameSceneLinks::Reset();
    game::PlayerLinks::Reset();
    engine::Screen::SetResolution(1280, 720);
    game::RegisterGameContent();
    frameDelta = 1.0 / 60.0;
  }
  void TearDown() override {
    game::GameSceneLinks::Reset();
    game::ShellLinks::Reset();
    game::PlayerLinks::Reset();
    engine::ControlsKit::Current().Clear();
    TestWorld::TearDown();
    engine::DataFolder::Set("");
    prefs.reset();
  }
  // A file beside this one in the source tree.
  static std::string HereFile(const std::string& name) {
    return (std::filesystem::path(TINKER_ASSETS_DIR).parent_path() / "tests" / "game" / "shell" / name).string();
  }
  std::unique_ptr<ScopedPrefs> prefs;
};

}  // namespace shell_test
