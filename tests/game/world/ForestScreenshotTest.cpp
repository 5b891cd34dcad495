/*
 * Takes one picture of the window shown during a bundle download and one of the forest map built
 * from that bundle, with a local HTTP server standing in for the content server. The route handler
 * holds the bundle back until the test sets release, so the download is still running during the
 * first picture. The test then waits for the forest_cache preference, loads the map, places the
 * camera and shoots again. The handler runs while the test keeps stepping, which is why release
 * and calls are atomic.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Files.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/render/Window.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/TemplateRegistry.h"
#include "engine/web/LocalHttpServer.h"
#include "game/content/BundleContent.h"
#include "game/shell/Fade.h"
#include "game/world/AssetBundlesManager.h"
#include "game/world/AssetsLoadingWindow.h"
#include "game/world/MapsManager.h"
#include "tests/engine/platform/TempFolder.h"
#include "tests/game/shell/GameSceneFixture.h"
#include "tests/game/world/WorldFixture.h"

using namespace engine;
using namespace game;

namespace {

class ForestScreenshot : public shell_test::GameSceneTest {
 protected:
  void SetUp() override {
    GameSceneTest::SetUp();
    render = world_test::Render::Take();
    quality = world_test::Quality::Take();
  }
  void TearDown() override {
    // The hook is static and would otherwise carry over into later tests.
    AssetBundlesManager::isConnected = nullptr;
    // Set before the server is stopped, so that a handler still waiting leaves its loop within
    // about 10 ms and does not use up its 5 seconds.
    release = true;
    // Stopped here while release and calls still exist: they are declared after the server, so
    // they are destroyed before it.
    server.Stop();
    GameSceneTest::TearDown();
    render.Put();
    quality.Put();
    RenderPipeline::Reset();
  }
  std::vector<Color32> Shoot(Window& window, const std::string& file, int frames) {
    for (int i = 0; i < frames; ++i) {
      Step();
      window.Swap();
      // Gives the server and the download some real time between frames; 40 frames add at least 8
      // ms.
      std::this_thread::sleep_for(std::chrono::microseconds(200));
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
  world_test::Render render;
  world_test::Quality quality;
  std::string lastPath;
  testing_support::TempFolder built;
  LocalHttpServer server;
  std::atomic<bool> release{false};
  std::atomic<int> calls{0};
};

TEST_F(ForestScreenshot, TheDownloadWindowAndTheForestAfterIt) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "offscreen GL is not checked under the address sanitizer";
#endif
  Debug::SetEchoLevel(LogType::Error);
  std::string error;
  Window::Options o;
  o.offscreen = true;
  o.vsync = 0;
  auto window = Window::Open(o, &error);
  if (!window) GTEST_SKIP() << "no offscreen GL";
  window->Attach();

  ASSERT_TRUE(BundleContent::BuildForestBundle(built.path(), &error)) << error;
  auto bytes = Files::ReadBytes(built / "forest");
  ASSERT_TRUE(bytes);
  // Served slowly: the size answers at once, the bundle waits until the picture is taken.
  const std::string bundle(bytes->begin(), bytes->end());
  const std::string manifest = *Files::ReadText(built / "forest.manifest");
  server.Route("/content/forest", [this, bundle](const std::string&) {
    // The first request makes calls 1 and is answered at once. From the second on, the handler
    // waits for release, at most 500 times 10 ms, so a test that ends early cannot hang it for
    // good.
    if (++calls > 1)
      for (int i = 0; i < 500 && !release; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return LocalResponse{200, bundle, "application/zip", {}};
  });
  server.Route("/content/forest.manifest", [manifest](const std::string&) {
    return LocalResponse{200, manifest, "text/plain", {}};
  });
  ASSERT_TRUE(server.Start());
  // The ground's texture is cleared here so that the last check of the test passes only if
  // something sets it again.
  for (auto& m : {BundleContent::GroundMaterial(), BundleContent::BarkMaterial(), BundleContent::RockMaterial()})
    m->SetTexture("_MainTex", nullptr);

  // The machine running the tests has no internet: the connection check answers for it.
  AssetBundlesManager::isConnected = [] { return true; };
  SceneManager::LoadScene("Menu");
  Step(5);
  AssetBundlesManager* manager = AssetBundlesManager::Instance.get();
  ASSERT_TRUE(manager);
  // The address has to be in place before Init, which starts the download.
  manager->url = server.baseUrl() + "/content/forest";
  manager->Init();
  Shoot(*window, "content_download.png", 40);
  // The window is still up after 40 frames because the bundle is being held back.
  EXPECT_TRUE(AssetsLoadingWindow::Instance->fade()->active);
  EXPECT_NE(AssetsLoadingWindow::Instance->text().find("mb"), std::string::npos);
  release = true;
  // Limited by real time and not by a number of steps, as the download does not follow the game's
  // clock. The assert after the loop tells a finished download from a timeout.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (PlayerPrefs::GetInt("forest_cache") != 1 && std::chrono::steady_clock::now() < until) Step();
  ASSERT_EQ(PlayerPrefs::GetInt("forest_cache"), 1);
  Step(10);

  if (!MapsManager::Instance) Instantiate("world/MapsManager");
  MapsManager::Instance->LoadMap("forest");
  for (int i = 0; i < 200 && SceneManager::GetActiveScene().name != "level1"; ++i) Step();
  ASSERT_EQ(SceneManager::GetActiveScene().name, "level1");
  Step(5);
  if (Camera* cam = Camera::main()) {
    // From 4 up and 2 behind the origin the view drops 2.5 over a distance of 22, about 6.5
    // degrees, which takes in both ground and trees.
    cam->transform()->SetPosition({0, 4, -2});
    cam->transform()->LookAt(Vector3(0, 1.5f, 20));
  }
  Shoot(*window, "forest_map.png", 60);
  EXPECT_TRUE(BundleContent::GroundMaterial()->mainTexture());
}

}  // namespace
