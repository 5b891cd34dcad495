#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/GLBackend.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/render/Window.h"
#include "tests/support/TestWorld.h"

using namespace engine;

class OffscreenGLTest : public testing_support::TestWorld {
 protected:
  void TearDown() override {
    if (auto* r = Renderer::Find()) r->SetBackend(nullptr);
    window.reset();
    TestWorld::TearDown();
  }
  std::unique_ptr<Window> window;
};

TEST_F(OffscreenGLTest, LitCubeOverColouredBackground) {
  std::string error;
  Window::Options o;
  o.width = 160;
  o.height = 120;
  o.offscreen = true;
  o.vsync = 0;
  window = Window::Open(o, &error);
  if (!window) GTEST_SKIP() << "no offscreen GL here: " << error;
  GLBackend* gl = window->Attach();
  ASSERT_TRUE(gl->ok());
  gl->captureFrames = true;

  auto* camGo = GameObject::Create("cam");
  auto* cam = camGo->AddComponent<Camera>();
  cam->clearFlags = CameraClearFlags::SolidColor;
  cam->backgroundColor = Color(0.f, 0.f, 1.f, 1.f);
  camGo->transform()->SetPosition({0, 0, -4});
  auto* sun = GameObject::Create("sun")->AddComponent<Light>();
  sun->transform()->SetForward({0, 0, 1});  // shining the way the camera looks
  auto mat = std::make_shared<Material>();
  mat->SetColor(Color(1.f, 0.2f, 0.2f, 1.f));
  CreatePrimitive("Cube", mat);
  Step();

  auto px = Renderer::Instance().ReadScreenPixels();
  ASSERT_EQ(px.size(), size_t(160 * 120));
  const Color32 centre = px[size_t(60 * 160 + 80)], corner = px[0];
  EXPECT_EQ(corner, Color32(0, 0, 255, 255));
  EXPECT_GT(centre.r, 200);
  EXPECT_LT(centre.g, 100);
  EXPECT_LT(centre.b, 100);

  // A camera drawing into a render texture reads back on the GPU path too.
  auto rt = std::make_shared<RenderTexture>(32, 32);
  cam->SetTargetTexture(rt);
  Step();
  auto tv = rt->ReadPixels();
  EXPECT_GT(tv[size_t(16 * 32 + 16)].r, 200);
  EXPECT_EQ(tv[0], Color32(0, 0, 255, 255));
}
