/*
 * Plays a scripted walk through the scene "Demo 1" and judges it by the sounds heard and the place
 * reached, then reloads that scene from its menu and counts what came back. The tests load the
 * real scene, so floor and player come from it and not from the fixture's helpers.
 */
#include <algorithm>
#include <filesystem>

#include "engine/audio/AudioSource.h"
#include "engine/input/InputScript.h"
#include "engine/scene/SceneManager.h"
#include "game/items/Customisation.h"
#include "game/player/DummyPlayer.h"
#include "game/player/MenuElements.h"
#include "tests/game/player/FirstPersonFixture.h"

using namespace engine;
using namespace game;
using namespace game::BriskFPController;

namespace {

class FirstPersonDemo : public fp_testing::FirstPersonWorld {
 protected:
  // rfind with position 0 can match only at the start of the clip name, so this is a starts-with
  // test: "Wood_step" accepts any clip name that begins with it.
  bool PlayedSome(const std::string& prefix) const {
    for (const auto& r : AudioSystem::Current().played())
      if (r.clip.rfind(prefix, 0) == 0) return true;
    return false;
  }
};

TEST_F(FirstPersonDemo, TheWalkScriptCrossesTheSurfacesAndClimbsOntoTheLoft) {
  SceneManager::LoadScene("Demo 1");
  Step(2);
  EXPECT_TRUE(SceneManager::GetSceneByName("Demo_11").isLoaded()) << "the companion scene comes with it";
  auto* player = FindObjectOfType<FirstPersonController>();
  ASSERT_NE(player, nullptr);
  auto* menu = FindObjectOfType<MenuElements>(true);
  ASSERT_NE(menu, nullptr);
  EXPECT_FALSE(menu->gameObject()->activeSelf()) << "hidden until the player dies";
  EXPECT_TRUE(menu->Toast);
  EXPECT_EQ(FindObjectsOfType<DummyPlayer>(true).size(), 1u);

  auto script = std::make_shared<InputScript>();
  const auto file = std::filesystem::path(TINKER_ASSETS_DIR).parent_path() / "tests/game/player/fp-walk.txt";
  std::string error;
  ASSERT_TRUE(script->LoadFile(file.string(), &error)) << error;
  InputSystem::Current().SetScript(script);
  // Emptied here so that sounds from loading and settling can't satisfy the checks after the walk.
  AudioSystem::Current().ClearRecord();
  // 420 frames of 1/60 s give the script 7 s of game time.
  for (int i = 0; i < 420; ++i) world->Frame(1.0 / 60.0);
  EXPECT_TRUE(PlayedSome("Gravel_step")) << "the path is gravel";
  EXPECT_TRUE(PlayedSome("Wood_step"));
  EXPECT_TRUE(PlayedSome("Metal_step"));
  EXPECT_TRUE(PlayedSome("ladder"));
  EXPECT_GT(player->transform()->position().y, 4.8f) << "up on the loft";
  EXPECT_TRUE(player->isGrounded());
}

TEST_F(FirstPersonDemo, ReloadBringsBackBothScenesOnce) {
  SceneManager::LoadScene("Demo 1");
  Step(3);
  auto* menu = FindObjectOfType<MenuElements>(true);
  ASSERT_NE(menu, nullptr);
  // The clock is stopped first, so the later check for 1 proves that the reload restores it.
  Time::SetTimeScale(0.f);
  menu->StartReloadScene();
  Step(3);
  EXPECT_EQ(Time::timeScale(), 1.f);
  EXPECT_TRUE(SceneManager::GetSceneByName("Demo 1").isLoaded());
  EXPECT_TRUE(SceneManager::GetSceneByName("Demo_11").isLoaded());
  EXPECT_EQ(FindObjectsOfType<FirstPersonController>().size(), 1u);
  EXPECT_EQ(FindObjectsOfType<DummyPlayer>(true).size(), 1u) << "the companion scene is not added twice";
}

}  // namespace
