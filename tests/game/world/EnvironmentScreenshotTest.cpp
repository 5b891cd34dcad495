/*
 * Renders the level1 map and the Menu scene's world list into an offscreen window, then checks
 * both the pixels read back and the state behind them. Each test opens the window, loads its
 * scene, steps it, arranges what is to be seen and calls Shoot, which also leaves a PNG for a
 * person to look at. The render and quality settings are taken in SetUp and put back in TearDown
 * around every test. Without an offscreen GL window, or under the address sanitizer, the tests are
 * skipped.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "engine/core/GameObject.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/render/Light.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/render/Window.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Sprite.h"
#include "game/shell/Fade.h"
#include "game/world/DayNightManager.h"
#include "game/world/MapButton.h"
#include "game/world/MapsManager.h"
#include "game/world/SelectWorldMenu.h"
#include "tests/game/shell/GameSceneFixture.h"
#include "tests/game/world/WorldFixture.h"

using namespace engine;
using namespace game;

namespace {

class EnvironmentScreenshot : public shell_test::GameSceneTest {
 protected:
  void SetUp() override {
    GameSceneTest::SetUp();
    render = world_test::Render::Take();
    quality = world_test::Quality::Take();
  }
  void TearDown() override {
    // The scene goes down first, so the settings put back next have the last word over whatever
    // its teardown changes.
    GameSceneTest::TearDown();
    render.Put();
    quality.Put();
    RenderPipeline::Reset();
  }
  // Steps the game and swaps once per frame, then reads the screen. The frame count is what gives
  // eased values and opening windows time to settle before the picture.
  std::vector<Color32> Shoot(Window& window, const std::string& file, int frames) {
    for (int i = 0; i < frames; ++i) {
      Step();
      window.Swap();
    }
    const auto pixels = Renderer::Current().ReadScreenPixels();
    Texture2D shot(Screen::width(), Screen::height());
    shot.SetPixels32(pixels);
    const auto png = shot.EncodeToPNG();
    const char* dir = std::getenv("TINKER_SCREENSHOT_DIR");
    // Kept in a member so that a failed brightness check can print which picture to open.
    lastPath = (dir ? std::string(dir) : testing::TempDir()) + "/" + file;
    // The stream is a temporary, so the file is flushed and closed when this statement ends.
    std::ofstream(lastPath, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), png.size());
    return pixels;
  }
  // Mean brightness of the middle band of the screen (ground and sky, under the HUD).
  static float Brightness(const std::vector<Color32>& px) {
    const int w = Screen::width(), h = Screen::height();
    double sum = 0;
    int n = 0;
    // Samples every fourth pixel of every fourth row. At 640x480 that is rows 120 to 356 and 160
    // columns, so n is 9600; dividing by 3n averages the channels too and gives 0 to 255.
    for (int y = h / 4; y < 3 * h / 4; y += 4)
      for (int x = 0; x < w; x += 4, ++n) sum += px[y * w + x].r + px[y * w + x].g + px[y * w + x].b;
    return float(sum / (3.0 * n));
  }
  // Returns null when no window can be opened, and the tests turn that into a skip.
  std::unique_ptr<Window> OpenWindow() {
    std::string error;
    Window::Options o;
    o.offscreen = true;
    o.vsync = 0;
    auto window = Window::Open(o, &error);
    if (window) window->Attach();
    return window;
  }
  world_test::Render render;
  world_test::Quality quality;
  std::string lastPath;
};

TEST_F(EnvironmentScreenshot, TheMapAtNoonAndAtNight) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "offscreen GL is not checked under the address sanitizer";
#endif
  Debug::SetEchoLevel(LogType::Error);
  auto window = OpenWindow();
  if (!window) GTEST_SKIP() << "no offscreen GL";
  SceneManager::LoadScene("level1");
  Step(5);
  DayNightManager* cycle = DayNightManager::Instance.get();
  ASSERT_NE(cycle, nullptr);
  ASSERT_TRUE(cycle->inited);
  // With the speed at zero the time stays where SetTime puts it, so after 150 frames the clock
  // still reads 13:20 for 90.
  cycle->rotationSpeed = 0.f;
  cycle->SetTime(90.f);
  const auto noon = Shoot(*window, "world_noon.png", 150);
  EXPECT_EQ(DayNightManager::ClockText(cycle->time), "13:20");
  cycle->SetTime(270.f);
  const auto night = Shoot(*window, "world_night.png", 150);
  // The limit is relative to the noon picture: if noon averages 100, night has to stay below 60.
  EXPECT_LT(Brightness(night), 0.6f * Brightness(noon)) << lastPath;
  EXPECT_LT(cycle->sunLight->intensity, 0.1f);  // easing toward 0 at the frame's rate
}

TEST_F(EnvironmentScreenshot, TheWorldListWithTheBuyingWindow) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "offscreen GL is not checked under the address sanitizer";
#endif
  Debug::SetEchoLevel(LogType::Error);
  auto window = OpenWindow();
  if (!window) GTEST_SKIP() << "no offscreen GL";
  SceneManager::LoadScene("Menu");
  Step(2);
  // The title's map list, with plain pictures and a locked map to buy.
  ASSERT_TRUE(MapsManager::Instance);
  auto paint = [](Map* m, Color c) {
    auto tex = std::make_shared<Texture2D>(4, 4);
    // Sixteen equal pixels fill the 4x4 texture. The casts truncate, so 0.3 becomes 76 and not 77.
    std::vector<Color32> px(16, Color32(uint8_t(c.r * 255), uint8_t(c.g * 255), uint8_t(c.b * 255), 255));
    tex->SetPixels32(px);
    tex->Apply();
    m->icon = Sprite::Create(tex);
  };
  paint(MapsManager::Instance->GetMapByID("island", true), Color(0.3f, 0.7f, 0.4f));
  paint(MapsManager::Instance->GetMapByID("superflat", true), Color(0.8f, 0.8f, 0.6f));
  Map* locked = MapsManager::Instance->GetMapByID("forest", true);
  paint(locked, Color(0.9f, 0.7f, 0.3f));
  locked->downloadable = false;

  Step(5);
  // The search includes inactive objects, since the menu is only switched on two lines below.
  SelectWorldMenu* menu = FindObjectOfType<SelectWorldMenu>(true);
  ASSERT_NE(menu, nullptr);
  menu->gameObject()->SetActive(true);
  menu->GetComponent<Fade>()->Open();
  Step(30);
  MapButton* desert = nullptr;
  for (MapButton* b : FindObjectsOfType<MapButton>())
    if (b->id() == "forest") desert = b;
  ASSERT_NE(desert, nullptr);
  menu->OpenBuyingWindow(desert);
  const auto px = Shoot(*window, "world_list_buying.png", 40);
  EXPECT_TRUE(menu->buyingWindow->active);
  EXPECT_EQ(menu->mapPriceText->text(), "Buy for 300 gears?");
  // A low bar out of 255: it only proves that the picture is not black.
  EXPECT_GT(Brightness(px), 5.f) << lastPath;
}

}  // namespace
