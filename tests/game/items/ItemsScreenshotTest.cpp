/*
 * Renders the items HUD into an offscreen window and checks what is drawn by counting pixels near
 * a few expected colours. One test goes through three views in order: the quick access bar, the
 * inventory window and the shop. Each view is stepped for some frames, read back from the screen,
 * saved as a PNG and returned for counting. Where no offscreen window can be opened the test skips
 * instead of failing.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "engine/platform/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/render/Window.h"
#include "tests/game/items/ItemsTestSupport.h"

using namespace engine;
using namespace game;

namespace {

class ItemsScreenshot : public items_test::ItemsTest {
 protected:
  // Steps the world and swaps once a frame, so fades and gradual filling can move on before the
  // read-back. lastPath is overwritten here, so checks that print it belong before the next call.
  std::vector<Color32> Shoot(Window& window, const std::string& file, int frames = 20) {
    for (int i = 0; i < frames; ++i) {
      Step();
      window.Swap();
    }
    const auto pixels = Renderer::Current().ReadScreenPixels();
    Texture2D shot(Screen::width(), Screen::height());
    shot.SetPixels32(pixels);
    const auto png = shot.EncodeToPNG();
    const char* dir = std::getenv("TINKER_SCREENSHOT_DIR");
    lastPath = (dir ? std::string(dir) : testing::TempDir()) + "/" + file;
    std::ofstream(lastPath, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), png.size());
    return pixels;
  }
  // Pixels whose colour is near `c`, within the rectangle (screen pixels, origin lower left).
  int CountNear(const std::vector<Color32>& px, Color32 c, int x0, int y0, int x1, int y1) {
    const int w = Screen::width();
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        // Rows lie one after another, so (x, y) is at y * w + x. Nothing clips the rectangle; the
        // caller keeps it inside the screen.
        const Color32 p = px[y * w + x];
        // Each channel must differ by less than 40: for an expected red of 242, 203 passes and 202
        // does not. Alpha is ignored.
        if (std::abs(p.r - c.r) < 40 && std::abs(p.g - c.g) < 40 && std::abs(p.b - c.b) < 40) ++n;
      }
    return n;
  }
  std::string lastPath;
};

// The HUD bar with icons and counts, then the inventory window over it, then the shop.
TEST_F(ItemsScreenshot, TheBarTheInventoryAndTheShopAreDrawn) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "offscreen GL is not checked under the address sanitizer";
#endif
  Debug::SetEchoLevel(LogType::Error);
  std::string error;
  Window::Options o;
  o.offscreen = true;
  o.vsync = 0;
  auto window = Window::Open(o, &error);
  if (!window) GTEST_SKIP() << "no offscreen GL: " << error;
  window->Attach();
  auto* cam = GameObject::Create("Camera")->AddComponent<Camera>();
  cam->backgroundColor = Color(0.42f, 0.6f, 0.75f, 1.f);
  PlayerPrefs::SetInt("tnt_count", 25);
  PlayerPrefs::SetInt("Gears", 1250);
  Instantiate("items/GearsManager");
  BuildScene({"block.yellow", "tool.controller", "tool.connector", "suspansion", "bearing", "tnt", "engine", "",
              "wheel", "tool.paint"});
  hud.bar->OnButtonClicked(5);

  auto bar = Shoot(*window, "items_quick_access_bar.png");
  const int w = Screen::width();
  // The yellow block's icon in slot 0 and the count of TNT in slot 5, along the bottom.
  EXPECT_GT(CountNear(bar, Color32(242, 194, 48, 255), 0, 0, w, 120), 200) << lastPath;
  EXPECT_GT(CountNear(bar, Color32(250, 250, 250, 255), w / 2, 0, w, 120), 10) << lastPath;

  hud.popup->ShowPopup();
  // The popup adds its entries over several frames, hence more than the default 20. The check
  // below covers 800 by 300 pixels, so passing 30000 means over an eighth is tile colour.
  auto inv = Shoot(*window, "items_inventory_window.png", 40);
  // Light entry tiles fill the window's list.
  EXPECT_GT(CountNear(inv, Color32(237, 237, 242, 255), w / 2 - 400, 250, w / 2 + 400, 550), 30000) << lastPath;
  hud.popup->Close();

  hud.shop->ToggleShop();
  auto shop = Shoot(*window, "items_shop.png");
  EXPECT_GT(CountNear(shop, Color32(250, 184, 51, 255), 0, 0, w, Screen::height()), 2000) << lastPath;
}

}  // namespace
