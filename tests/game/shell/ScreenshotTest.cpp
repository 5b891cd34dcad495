#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/render/Window.h"
#include "engine/ui/UIRenderer.h"
#include "game/shell/ShellDemo.h"
#include "tests/game/shell/ShellTestSupport.h"

using namespace engine;
using namespace game;

namespace {

// The title panel opened with a fade and a dialog over it, drawn by real GL offscreen.
TEST(ShellScreenshot, MenuPanelWithADialogOverItIsDrawn) {
#if defined(__SANITIZE_ADDRESS__)
  // The GL driver keeps a few bytes from context creation that the leak checker reports.
  GTEST_SKIP() << "offscreen GL is not checked under the address sanitizer";
#endif
  Debug::SetEchoLevel(LogType::Error);
  shell_test::ScopedPrefs prefs;
  Engine world;
  ShellLinks::Reset();
  std::string error;
  Window::Options o;
  o.offscreen = true;
  o.vsync = 0;
  auto window = Window::Open(o, &error);
  if (!window) GTEST_SKIP() << "no offscreen GL: " << error;
  window->Attach();
  ShellPanels p = ShellDemo::Build();
  world.Frame(0.02);
  p.menu->Open();
  for (int i = 0; i < 30; ++i) world.Frame(0.02);
  p.dialog->Open("Save the world before you leave?", "Warning", [] {});
  for (int i = 0; i < 40; ++i) {
    world.Frame(0.02);
    window->Swap();
  }
  ASSERT_TRUE(p.menu->active);
  ASSERT_TRUE(p.dialog->fade->active);
  const auto pixels = Renderer::Current().ReadScreenPixels();
  const int w = Screen::width(), h = Screen::height();
  ASSERT_EQ(static_cast<int>(pixels.size()), w * h);
  Texture2D shot(w, h);
  shot.SetPixels32(pixels);
  const auto png = shot.EncodeToPNG();
  const char* dir = std::getenv("TINKER_SCREENSHOT_DIR");
  const std::string path = (dir ? std::string(dir) : testing::TempDir()) + "/ui_dialog_over_menu.png";
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), png.size());
  // The dialog box is light in the middle; the dimmed menu panel shows beside it.
  const Color32 centre = pixels[(h / 2 + 60) * w + w / 2 - 240];
  EXPECT_GT(centre.r, 200) << path;
  const Color32 panel = pixels[170 * w + 400];
  EXPECT_LT(panel.r, 40) << path;
  const Color32 backdrop = pixels[100 * w + 100];
  EXPECT_GT(backdrop.b, backdrop.r) << path;
  EXPECT_LT(backdrop.b, 0.72f * 255 * 0.7f) << path;  // dimmed under the dialog
  EXPECT_GT(UIRenderer::Current()->lastDrawCalls(), 3);
  ShellLinks::Reset();
}

}  // namespace
