#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture.h"
#include "engine/render/Window.h"
#include "game/functional/Flashlight.h"
#include "game/functional/TV.h"
#include "game/functional/TVCamera.h"
#include "game/functional/TextSign.h"
#include "tests/game/functional/FunctionalPartsFixture.h"

using namespace engine;
using namespace game;

namespace {

class FunctionalScreenshot : public functional_parts_testing::FunctionalPartsWorld {
 protected:
  void SetUp() override {
    FunctionalPartsWorld::SetUp();
    Screen::SetResolution(1280, 720);
  }
  static MeshRenderer* Cube(const Vector3& at, const Vector3& size, const Color& color) {
    GameObject* go = GameObject::Create("Cube");
    go->transform()->SetPosition(at);
    go->transform()->SetLocalScale(size);
    go->AddComponent<MeshFilter>()->SetSharedMesh(Mesh::CreateCube(1.f));
    auto* r = go->AddComponent<MeshRenderer>();
    auto m = std::make_shared<Material>();
    m->SetColor(color);
    r->SetSharedMaterial(m);
    return r;
  }
  // Pixels near `c` within `half` pixels of a world point seen by `cam`.
  static int CountNear(const std::vector<Color32>& px, const Camera& cam, const Vector3& world, int half, Color32 c,
                       int tolerance = 45) {
    const Vector3 s = cam.WorldToScreenPoint(world);
    const int w = Screen::width(), h = Screen::height();
    int n = 0;
    for (int y = std::max(0, int(s.y) - half); y < std::min(h, int(s.y) + half); ++y)
      for (int x = std::max(0, int(s.x) - half); x < std::min(w, int(s.x) + half); ++x) {
        const Color32 p = px[size_t(y * w + x)];
        if (std::abs(p.r - c.r) < tolerance && std::abs(p.g - c.g) < tolerance && std::abs(p.b - c.b) < tolerance) ++n;
      }
    return n;
  }
};

// A lit lamp, a sign with text and a screen showing its camera's picture, drawn by real GL.
TEST_F(FunctionalScreenshot, ALitLampASignAndAScreenShowingItsCameraAreDrawn) {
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

  auto* eye = GameObject::Create("Main")->AddComponent<Camera>();
  eye->transform()->SetPosition(Vector3(0, 1.2f, -4.5f));
  eye->transform()->SetRotation(Quaternion::Euler(12.f, 0.f, 0.f));
  eye->backgroundColor = Color(0.1f, 0.12f, 0.18f, 1.f);
  eye->clearFlags = CameraClearFlags::SolidColor;
  auto* sun = GameObject::Create("Sun")->AddComponent<Light>();
  sun->transform()->SetRotation(Quaternion::Euler(50.f, 30.f, 0.f));
  sun->intensity = 0.35f;
  Cube(Vector3(0, -0.55f, 2), Vector3(10, 0.1f, 10), Color(0.5f, 0.5f, 0.5f, 1.f));

  // The parts face the builder: their picture and text are on their -Z side.
  auto* lamp = Make<Flashlight>("blocks/flashlight", Vector3(-2.2f, 0, 0));
  lamp->SetColor(Color(1.f, 0.85f, 0.2f, 1.f));
  lamp->SetOn(true);
  auto* sign = Make<TextSign>("blocks/textsign", Vector3(0, 0.3f, 0));
  sign->text = "HELLO";
  sign->UpdateText();
  sign->SetColor(Color::white);
  auto* tv = Make<TV>("blocks/tv", Vector3(2.2f, 0.3f, 0));
  // The camera looks back at a red crate behind the screen, away from everything else.
  auto* camera = Make<TVCamera>("blocks/camera", Vector3(2.2f, 0.3f, 9.f));
  camera->transform()->SetRotation(Quaternion::Euler(0.f, 180.f, 0.f));
  Cube(Vector3(2.2f, 0.3f, 4.5f), Vector3(1.f, 1.f, 1.f), Color(0.9f, 0.1f, 0.1f, 1.f));
  // A blue box to the camera's right shows on the right of the screen: the picture is not mirrored.
  Cube(Vector3(1.2f, 0.3f, 5.f), Vector3(0.4f, 0.4f, 0.4f), Color(0.1f, 0.2f, 0.9f, 1.f));
  camera->camera->backgroundColor = Color(0.1f, 0.6f, 0.2f, 1.f);
  camera->camera->clearFlags = CameraClearFlags::SolidColor;
  ASSERT_TRUE(Wire(tv, camera));

  for (int i = 0; i < 20; ++i) {
    Step();
    window->Swap();
  }
  ASSERT_TRUE(tv->showsPicture());
  const auto px = Renderer::Current().ReadScreenPixels();
  Texture2D shot(Screen::width(), Screen::height());
  shot.SetPixels32(px);
  const auto png = shot.EncodeToPNG();
  const char* dir = std::getenv("TINKER_SCREENSHOT_DIR");
  const std::string path = (dir ? std::string(dir) : testing::TempDir()) + "/functional_lamp_sign_screen.png";
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), png.size());

  // The lamp's lens glows three times its colour, past white, and its light yellows the floor.
  EXPECT_GT(CountNear(px, *eye, lamp->glow->transform()->position(), 30, Color32(255, 255, 255, 255), 20), 300) << path;
  EXPECT_GT(
      CountNear(px, *eye, lamp->transform()->position() + Vector3(-1.2f, -0.5f, 0), 30, Color32(150, 135, 70, 255), 40),
      200)
      << path;
  // The sign's white letters stand on its dark board.
  EXPECT_GT(CountNear(px, *eye, sign->textMesh->transform()->position(), 60, Color32(255, 255, 255, 255), 40), 20)
      << path;
  // The screen shows the crate, in the shade, on the camera's green background.
  const Vector3 screen = tv->screen->position();
  EXPECT_GT(CountNear(px, *eye, screen, 60, Color32(26, 153, 51, 255), 30), 1500) << path;
  EXPECT_GT(CountNear(px, *eye, screen, 60, Color32(57, 7, 8, 255), 25), 100) << path;
}

}  // namespace
