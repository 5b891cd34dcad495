/*
 * Plays the tutorial in the real scenes, from the title's menu into level1, by reporting the names
 * the tutorial waits for instead of feeding it input. Both tests load "Menu", call CallTutorial
 * and step frames until level1 is active and its save has finished loading. From there
 * Tutorial::Instance is the state they share with the game: Running waits for it to have pending
 * tasks, and Perform reports those tasks back. A new world brings a new tutorial, so a held Ref
 * turns null and has to be fetched again. The second test also renders offscreen and writes a
 * screenshot.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/platform/Localization.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/render/Window.h"
#include "engine/scene/SceneManager.h"
#include "game/persistence/LevelSaveService.h"
#include "game/services/HighlightOnEnable.h"
#include "game/services/Tutorial.h"
#include "game/shell/Fade.h"
#include "game/shell/MainMenu.h"
#include "game/world/DayNightManager.h"
#include "tests/game/shell/GameSceneFixture.h"
#include "tests/game/world/WorldFixture.h"

using namespace engine;
using namespace game;

namespace {

class TutorialScene : public shell_test::GameSceneTest {
 protected:
  void SetUp() override {
    GameSceneTest::SetUp();
    // Taken after the base set-up and put back after the base tear-down, so the pair brackets
    // everything the scenes do in between.
    render = world_test::Render::Take();
    quality = world_test::Quality::Take();
  }
  void TearDown() override {
    // The static outlives the test, so it is cleared before the base fixture takes the scene down.
    Tutorial::Instance = nullptr;
    GameSceneTest::TearDown();
    render.Put();
    quality.Put();
    RenderPipeline::Reset();
  }
  // The condition is tested before each frame, so one that already holds costs no step, and once
  // more at the end, so success on the last frame still counts. The frame limit turns a condition
  // that never comes true into a false result instead of a hang.
  bool StepUntil(const std::function<bool()>& done, int frames = 1200) {
    for (int i = 0; i < frames && !done(); ++i) Step();
    return done();
  }
  static bool In(const std::string& scene) { return SceneManager::GetActiveScene().name == scene; }
  // The result of the wait is dropped: after a timeout this returns whatever Instance holds, which
  // may be null, so callers assert on it.
  Ref<Tutorial> Running() {
    StepUntil([] { return Tutorial::Instance && !Tutorial::Instance->pendingTasks.empty(); });
    return Tutorial::Instance;
  }
  // Reports every action the current substep still waits for.
  void Perform(const Ref<Tutorial>& t) {
    // Between steps nothing is pending until the next one starts.
    StepUntil([t] { return !t || !t->pendingTasks.empty(); });
    // The wait also ends when the tutorial is destroyed, as happens when the next world replaces
    // its scene; nothing is left to report to then.
    if (!t) return;
    // A copy, because the last report moves the tutorial on to another substep and changes
    // pendingTasks while the loop is still running.
    const std::vector<std::string> tasks = t->pendingTasks;
    for (const std::string& name : tasks) t->Action(name);
  }
  world_test::Render render;
  world_test::Quality quality;
};

// From the title's offer to the end: each step in its prepared world, the second world loaded in
// between, and back on the title with the offer gone.
TEST_F(TutorialScene, TheOfferLeadsThroughBothPreparedWorldsBackToTheTitle) {
  SceneManager::LoadScene("Menu");
  Step(3);
  MainMenu* menu = FindObjectOfType<MainMenu>();
  ASSERT_TRUE(menu);
  menu->CallTutorial();
  ASSERT_TRUE(StepUntil([] { return In("level1") && !LevelSaveService::Instance().isLoading; }));
  Ref<Tutorial> t = Running();
  ASSERT_TRUE(t);
  EXPECT_EQ(PlayerPrefs::GetInt("Tutorial"), 1);
  EXPECT_EQ(t->stepIndex, 0);
  // Forty entries of one name mean forty reports of "Move" before the first substep is done.
  EXPECT_EQ(t->pendingTasks, std::vector<std::string>(40, "Move"));
  EXPECT_EQ(t->task->text(), Localization::Get("Tutorial.Move"));
  ASSERT_TRUE(DayNightManager::Instance);
  EXPECT_EQ(DayNightManager::Instance->rotationSpeed, 0.f) << "the day stands still";
  EXPECT_EQ(t->borders.size(), 6u);
  StepSeconds(0.6);
  EXPECT_TRUE(t->taskFade->active);

  // Basics and building in the first world.
  for (int substep = 0; substep < 6; ++substep) {
    // Six rounds finish steps 0 and 1, three substeps each, which is why currentStep is expected
    // to become 2 next.
    Perform(t);
    StepSeconds(1.2);
  }
  // The third step starts in the second prepared world.
  ASSERT_TRUE(StepUntil([] { return PlayerPrefs::GetInt("currentStep") == 2; }));
  // Watching the old Ref go null matters: until the first scene is gone, Instance may still be the
  // first world's tutorial, and Running would return that one.
  Ref<Tutorial> first = t;
  ASSERT_TRUE(StepUntil([first] { return !first; }));  // the first world's scene went
  t = Running();
  ASSERT_TRUE(t);
  EXPECT_EQ(t->stepIndex, 2);
  EXPECT_EQ(t->pendingTasks, (std::vector<std::string>{"Build", "Build"}));
  // Wiring, then the machine: a wheel on a bearing, the engine wired, lifted, driven; then the shop.
  std::vector<std::string> shown;
  for (int substep = 0; substep < 12 && t; ++substep) {
    StepUntil([t] { return !t || !t->pendingTasks.empty(); });
    if (!t) break;
    // Read before Perform, since reporting the tasks replaces the text with that of the next
    // substep.
    shown.push_back(t->task->text());
    Perform(t);
    StepSeconds(1.2);
  }
  const std::vector<std::string> keys = {"Tutorial.PlaceParts", "Tutorial.Connect",  "Tutorial.Press",
                                         "Tutorial.Bearing",    "Tutorial.Wheel",    "Tutorial.Engine",
                                         "Tutorial.WireEngine", "Tutorial.WireSeat", "Tutorial.Lift",
                                         "Tutorial.Sit",        "Tutorial.Drive",    "Tutorial.Shop"};
  // Asserted, not just expected, so that the loop below cannot index past the end of shown.
  ASSERT_EQ(shown.size(), keys.size());
  for (size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(shown[i], Localization::Get(keys[i])) << keys[i];
  ASSERT_TRUE(t) << "the praise is read in the world before the title comes back";
  EXPECT_EQ(t->onTaskCompleteText->text(), Localization::Get("Tutorial.Done"));
  EXPECT_TRUE(t->onTaskCompleteFade->active);
  ASSERT_TRUE(StepUntil([] { return In("Menu"); }));
  // The end state of a finished tutorial: the skip flag is set and the step counter is back at 0.
  EXPECT_EQ(PlayerPrefs::GetInt("TutorialSkip"), 1);
  EXPECT_EQ(PlayerPrefs::GetInt("currentStep"), 0);
}

TEST_F(TutorialScene, TheFirstTaskWithAPulsingControl) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "offscreen GL is not checked under the address sanitizer";
#endif
  Debug::SetEchoLevel(LogType::Error);
  std::string error;
  Window::Options o;
  o.offscreen = true;
  o.vsync = 0;
  auto window = Window::Open(o, &error);
  // A machine that cannot open an offscreen window skips the test and does not fail it.
  if (!window) GTEST_SKIP() << "no offscreen GL";
  window->Attach();
  SceneManager::LoadScene("Menu");
  Step(3);
  FindObjectOfType<MainMenu>()->CallTutorial();
  ASSERT_TRUE(StepUntil([] { return In("level1") && !LevelSaveService::Instance().isLoading; }));
  Ref<Tutorial> t = Running();
  ASSERT_TRUE(t);
  // On to picking the block, where the quick-access bar pulses.
  for (int substep = 0; substep < 3; ++substep) {
    Perform(t);
    StepSeconds(1.2);
  }
  ASSERT_TRUE(StepUntil([t] { return t && t->stepIndex == 1 && !t->pendingTasks.empty(); }));
  EXPECT_EQ(t->pendingTasks, std::vector<std::string>{"Select_block"});
  for (int i = 0; i < 50; ++i) {
    Step();
    window->Swap();
  }
  ASSERT_TRUE(t->hotbar);
  EXPECT_TRUE(t->hotbar->activeInHierarchy());
  EXPECT_TRUE(t->hotbar->GetComponent<HighlightOnEnable>()->pulsing());
  const auto pixels = Renderer::Current().ReadScreenPixels();
  Texture2D shot(Screen::width(), Screen::height());
  shot.SetPixels32(pixels);
  const auto png = shot.EncodeToPNG();
  // The variable picks the output directory, with the test temp directory as fallback. The image
  // is not compared with anything; the expectations above are what can fail.
  const char* dir = std::getenv("TINKER_SCREENSHOT_DIR");
  const std::string path = (dir ? std::string(dir) : testing::TempDir()) + "/tutorial_first_task.png";
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), png.size());
}

}  // namespace
