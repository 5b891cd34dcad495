/*
 * Draws the game's menus into an offscreen window, stores each picture as a PNG and checks a few
 * facts about the scene or the pixels. Each test opens the window first, writes any save files it
 * needs, loads the scene, steps it until the interface exists and then acts through the menu's own
 * methods or button events. Shoot advances the frames and returns the pixels that the checks read.
 * Machines without offscreen GL skip the tests instead of failing them.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/core/GameObject.h"
#include "engine/platform/AdService.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Files.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/render/Window.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/multiplayer/MenuMultiPlayerManager.h"
#include "game/persistence/Blueprint.h"
#include "game/persistence/BlueprintsWindow.h"
#include "game/persistence/LevelSaveService.h"
#include "game/persistence/SaveFileStore.h"
#include "game/persistence/SlotUI.h"
#include "game/persistence/SlotsMenu.h"
#include "game/persistence/WorldFileFormat.h"
#include "game/shell/BlueprintNames.h"
#include "game/shell/Fade.h"
#include "game/shell/InterfaceManager.h"
#include "game/world/MapsManager.h"
#include "game/world/SelectWorldMenu.h"
#include "tests/game/shell/GameSceneFixture.h"
#include "tests/game/world/WorldFixture.h"

using namespace engine;
using namespace game;
namespace fs = std::filesystem;

namespace {

// What a player sees of the blueprints list and the saved worlds, drawn offscreen.
class MenuScreenshot : public shell_test::GameSceneTest {
 protected:
  void SetUp() override {
    GameSceneTest::SetUp();
    render = world_test::Render::Take();
    quality = world_test::Quality::Take();
    // Cleared so that a test starts without a map manager left by an earlier one; the pause menu
    // test relies on this when it expects the title scene to provide one.
    MapsManager::Instance.Reset();
  }
  void TearDown() override {
    // The object is destroyed while Instance still leads to it; after the reset there would be no
    // handle left here to reach it.
    if (MapsManager::Instance) Object::DestroyImmediate(MapsManager::Instance->gameObject());
    MapsManager::Instance.Reset();
    GameSceneTest::TearDown();
    render.Put();
    quality.Put();
    RenderPipeline::Reset();
  }
  // Returns null when no window can be opened, which callers turn into a skip. Only a window that
  // did open is attached.
  std::unique_ptr<Window> OpenWindow() {
    std::string error;
    Window::Options o;
    o.offscreen = true;
    o.vsync = 0;
    auto window = Window::Open(o, &error);
    if (window) window->Attach();
    return window;
  }
  // Runs the given number of frames, then reads the screen once, so only the last frame is kept.
  // The count has to be long enough for opening fades to finish. The path is left in lastPath for
  // the failure messages.
  std::vector<Color32> Shoot(Window& window, const std::string& file, int frames) {
    for (int i = 0; i < frames; ++i) {
      // Background save work is drained before each step, so what a frame shows does not depend on
      // how fast the worker threads ran.
      SaveFileStore::Pool().WaitIdle();
      Step();
      window.Swap();
    }
    const auto pixels = Renderer::Current().ReadScreenPixels();
    Texture2D shot(Screen::width(), Screen::height());
    shot.SetPixels32(pixels);
    const auto png = shot.EncodeToPNG();
    // The variable lets a person collect the pictures in a chosen directory; otherwise they go to
    // the test's temporary directory.
    const char* dir = std::getenv("TINKER_SCREENSHOT_DIR");
    lastPath = (dir ? std::string(dir) : testing::TempDir()) + "/" + file;
    std::ofstream(lastPath, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), png.size());
    return pixels;
  }
  static std::vector<uint8_t> Picture(Color32 sky, Color32 body) {
    Texture2D t(256, 256, sky);
    for (int y = 40; y < 150; ++y)
      for (int x = 50; x < 206; ++x) t.SetPixel(x, y, Color(body.r / 255.f, body.g / 255.f, body.b / 255.f, 1.f));
    return t.EncodeToJPG();
  }
  // Sets the modification time by hand, because files written moments apart would otherwise have
  // nearly equal times.
  void Age(const std::string& path, int minutes) {
    fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::minutes(minutes));
  }
  // Share of pixels that differ from the first one: something is drawn.
  static float Drawn(const std::vector<Color32>& px) {
    // Alpha is ignored, and the list must hold at least one pixel. With 60 of 1000 pixels unlike
    // the first the result is 0.06, just over the 0.05 the tests ask for.
    int differ = 0;
    for (const Color32& c : px)
      if (c.r != px[0].r || c.g != px[0].g || c.b != px[0].b) ++differ;
    return float(differ) / float(px.size());
  }
  world_test::Render render;
  world_test::Quality quality;
  std::string lastPath;
};

TEST_F(MenuScreenshot, TheBlueprintsListWithTwoBlueprints) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "offscreen GL is not checked under the address sanitizer";
#endif
  Debug::SetEchoLevel(LogType::Error);
  auto window = OpenWindow();
  if (!window) GTEST_SKIP() << "no offscreen GL";
  ObjectSave save;
  save.roots.emplace_back();
  const std::string folder = BlueprintNames::Folder();
  ASSERT_TRUE(Files::WriteAtomic(
      folder + "/Truck.txt", WorldFileFormat::WriteBlueprint(save, Picture({70, 110, 170, 255}, {220, 160, 40, 255}))));
  // Truck becomes five minutes older than Crane, which keeps its fresh time.
  Age(folder + "/Truck.txt", 5);
  ASSERT_TRUE(Files::WriteAtomic(
      folder + "/Crane.txt", WorldFileFormat::WriteBlueprint(save, Picture({90, 90, 100, 255}, {200, 60, 50, 255}))));
  SceneManager::LoadScene("level1");
  Step(10);
  InterfaceManager* hud = InterfaceManager::Instance.get();
  ASSERT_TRUE(hud && hud->controllerLoadFade);
  hud->CallLoad();
  const auto px = Shoot(*window, "blueprints_list.png", 60);
  auto* list = hud->controllerLoadFade->GetComponent<BlueprintsWindow>();
  ASSERT_NE(list, nullptr);
  std::vector<std::string> names;
  // Passing true includes inactive rows. The names are kept in the order found, so the comparison
  // below checks the order as well as the content.
  for (Blueprint* b : list->blueprintsParent->gameObject()->GetComponentsInChildren<Blueprint>(true))
    names.push_back(b->nameText->text());
  EXPECT_EQ(names, (std::vector<std::string>{"Crane", "Truck"}));
  EXPECT_GT(Drawn(px), 0.05f) << lastPath;
}

TEST_F(MenuScreenshot, TheSavedWorldsWithThreeSlots) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "offscreen GL is not checked under the address sanitizer";
#endif
  Debug::SetEchoLevel(LogType::Error);
  auto window = OpenWindow();
  if (!window) GTEST_SKIP() << "no offscreen GL";
  // Ages are in minutes, and each name becomes the file name in front of the world suffix.
  const struct {
    const char* name;
    const char* map;
    int age;
  } worlds[] = {{"Island base", "island", 90}, {"Flat racing", "superflat", 30}, {"Deep woods", "forest", 2}};
  for (auto& w : worlds) {
    LevelSave record;
    record.MapName = w.map;
    const std::string path = DataFolder::Path() + "/" + w.name + WorldFileFormat::kWorldSuffix;
    ASSERT_TRUE(Files::WriteAtomic(path, WorldFileFormat::WriteWorld(record)));
    Age(path, w.age);
  }
  SceneManager::LoadScene("Menu");
  Step(5);
  // The menu is still closed here, so the search has to include inactive objects.
  SlotsMenu* slots = FindObjectOfType<SlotsMenu>(true);
  ASSERT_NE(slots, nullptr);
  slots->GetComponent<Fade>()->Open();
  const auto px = Shoot(*window, "saved_worlds.png", 60);
  std::vector<std::string> names;
  for (SlotUI* row : FindObjectsOfType<SlotUI>(true)) names.push_back(row->SaveName);
  EXPECT_EQ(names.size(), 3u);
  // The row is looked up by name, so the check does not depend on where the list puts it.
  SlotUI* woods = nullptr;
  for (SlotUI* row : FindObjectsOfType<SlotUI>(true))
    if (row->SaveName == "Deep woods") woods = row;
  ASSERT_NE(woods, nullptr);
  EXPECT_TRUE(woods->block->activeSelf()) << "the forest is bought for gears first";
  EXPECT_GT(Drawn(px), 0.05f) << lastPath;
}

}  // namespace

namespace {

TEST_F(MenuScreenshot, ThePauseMenuSavesTheWorld) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "offscreen GL is not checked under the address sanitizer";
#endif
  Debug::SetEchoLevel(LogType::Error);
  auto window = OpenWindow();
  if (!window) GTEST_SKIP() << "no offscreen GL";
  SceneManager::LoadScene("level1");
  Step(10);
  InterfaceManager* hud = InterfaceManager::Instance.get();
  ASSERT_TRUE(hud && hud->pauseFade);
  hud->SetPause(true);
  // These pixels are not checked; the picture is for a person to look at.
  Shoot(*window, "pause_menu.png", 40);
  Button* save = nullptr;
  for (Button* b : hud->pauseFade->gameObject()->GetComponentsInChildren<Button>(true))
    if (b->gameObject()->name() == "Save world") save = b;
  ASSERT_NE(save, nullptr);
  // The name has to be set before the click because the file is named after it. No frame runs
  // between the click and the check, so the save must be on disk when the handler returns.
  LevelSaveService::Instance().saveName = "Paused";
  save->onClick.Invoke();
  EXPECT_TRUE(fs::exists(DataFolder::Path() + "/Paused" + WorldFileFormat::kWorldSuffix));
}

}  // namespace

namespace {

// The room's creation panel with the world list over it, then the saved worlds over it.
TEST_F(MenuScreenshot, TheRoomsWorldListAndSavedWorlds) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "offscreen GL is not checked under the address sanitizer";
#endif
  Debug::SetEchoLevel(LogType::Error);
  auto window = OpenWindow();
  if (!window) GTEST_SKIP() << "no offscreen GL";
  LevelSave record;
  record.MapName = "island";
  // Gives the saved worlds window a world to list.
  ASSERT_TRUE(Files::WriteAtomic(DataFolder::Path() + "/Harbour" + WorldFileFormat::kWorldSuffix,
                                 WorldFileFormat::WriteWorld(record)));
  SceneManager::LoadScene("Menu");
  Step(5);
  MenuMultiPlayerManager* online = MenuMultiPlayerManager::Instance.get();
  ASSERT_TRUE(online && online->createRoomPanel && online->selectWorldMenu);
  online->createRoomPanel->Open();
  Step(30);
  online->OnMapSelectClick();
  const auto worlds = Shoot(*window, "room_world_list.png", 60);
  EXPECT_TRUE(online->selectWorldMenu->GetComponent<Fade>()->active);
  EXPECT_GT(Drawn(worlds), 0.05f) << lastPath;
  // The world list is left first, so the saved worlds are opened from the creation panel itself.
  online->selectWorldMenu->OnBackClicked();
  Button* saved = nullptr;
  for (Button* b : online->createRoomPanel->gameObject()->GetComponentsInChildren<Button>(true))
    if (b->gameObject()->name() == "Saved") saved = b;
  ASSERT_NE(saved, nullptr);
  saved->onClick.Invoke();
  Shoot(*window, "room_saved_worlds.png", 60);
  SlotsMenu* slots = FindObjectOfType<SlotsMenu>(true);
  // Being active in the hierarchy needs every parent to be active too, so a menu under a hidden
  // panel would fail.
  ASSERT_TRUE(slots && slots->gameObject()->activeInHierarchy());
}

}  // namespace

namespace {

// The blueprints list opened from the pause menu lies over the menu.
TEST_F(MenuScreenshot, TheBlueprintsWindowOverThePauseMenu) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "offscreen GL is not checked under the address sanitizer";
#endif
  Debug::SetEchoLevel(LogType::Error);
  auto window = OpenWindow();
  if (!window) GTEST_SKIP() << "no offscreen GL";
  // From the title, as a player comes: the window stack lives from there on.
  SceneManager::LoadScene("Menu");
  Step(3);
  ASSERT_TRUE(MapsManager::Instance);
  // The map is chosen before the level loads, in the order a player would do it.
  MapsManager::Instance->SelectMap("superflat");
  SceneManager::LoadScene("level1");
  Step(30);
  InterfaceManager* hud = InterfaceManager::Instance.get();
  ASSERT_TRUE(hud && hud->pauseFade && hud->controllerLoadFade);
  hud->SetPause(true);
  // An advert that an earlier game of this process asked for covers the screen for a while.
  auto* adverts = dynamic_cast<DesktopAdService*>(&AdService::Current());
  // Waits at most 400 rounds of 20 ms, about 8 seconds plus the steps. With another kind of advert
  // service the cast gives null and the loop does not run.
  for (int i = 0; i < 400 && adverts && adverts->FullScreenShowing(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    Step();
  }
  const auto before = Shoot(*window, "pause_menu_before_blueprints.png", 40);
  Button *open = nullptr, *resume = nullptr;
  for (Button* b : hud->pauseFade->gameObject()->GetComponentsInChildren<Button>(true)) {
    if (b->gameObject()->name() == "Blueprints") open = b;
    if (b->gameObject()->name() == "Resume") resume = b;
  }
  ASSERT_TRUE(open && resume);
  // The menu's orange Resume button lies where the list's panel will be.
  const Vector2 at = resume->GetComponent<RectTransform>()->WorldRect().center();
  // Pixels lie row after row, and the casts drop fractions: on a screen 800 wide, a centre of
  // (400.5, 300.2) gives 300 * 800 + 400 = 240400.
  const size_t pixel = size_t(at.y) * size_t(Screen::width()) + size_t(at.x);
  ASSERT_LT(pixel, before.size());
  // The sum is done in int, so a blue of 200 gives 280 and does not wrap. White or grey fails the
  // test because red does not exceed blue.
  auto orange = [](const Color32& c) { return c.r > c.b + 80; };
  // Proves that the sampled point really shows the button; without it, the check after the click
  // could pass on a wrong spot.
  EXPECT_TRUE(orange(before[pixel])) << lastPath;
  open->onClick.Invoke();
  const auto after = Shoot(*window, "blueprints_over_pause.png", 40);
  EXPECT_FALSE(orange(after[pixel])) << "the list is drawn over the menu: " << lastPath;
}

}  // namespace
