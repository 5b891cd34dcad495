/*
 * Draws small scenes through a real OpenGL backend into a 160 by 120 offscreen window and judges
 * them by the pixels read back. A test opens the window, attaches its backend with frame capture
 * on, builds a camera, lights and primitives, runs a frame with Step and samples the array from
 * ReadScreenPixels. That array runs row by row from the bottom, so pixel (x, y) sits at y * 160 +
 * x. Tests skip under the address sanitizer or when no window opens, and TearDown puts the
 * renderer and the global shadow switch back for the next one.
 */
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
    // The renderer lets go of its backend before the window behind it is closed. Find may give
    // null, which means there is nothing to detach.
    if (auto* r = Renderer::Find()) r->SetBackend(nullptr);
    window.reset();
    // Two tests turn this global off, so it is put back here even when one of them stops early on
    // a failed ASSERT.
    QualitySettings::shadows = true;
    TestWorld::TearDown();
  }
  // False (the test then skips) when this machine has no offscreen GL.
  bool OpenWindow(std::string* error) {
    Window::Options o;
    // PixelAt and the pixel indices in the tests have 160 and 120 written out, so the size cannot
    // change here alone.
    o.width = 160;
    o.height = 120;
    o.offscreen = true;
    o.vsync = 0;
    window = Window::Open(o, error);
    if (!window) return false;
    GLBackend* gl = window->Attach();
    gl->captureFrames = true;
    // A window whose backend did not start counts as no GL too, so the caller skips instead of
    // failing.
    return gl->ok();
  }
  Color32 PixelAt(const std::vector<Color32>& px, const Vector3& screen) {
    // Cuts the position down to whole pixels and steps y rows of 160. Screen points count y from
    // the bottom as the array does, so no flip is needed. The point must lie inside the picture.
    return px[size_t(int(screen.y)) * 160 + size_t(int(screen.x))];
  }
  std::unique_ptr<Window> window;
};

TEST_F(OffscreenGLTest, LitCubeOverColouredBackground) {
#if defined(__SANITIZE_ADDRESS__)
  // Mesa's software driver leaks a few hundred bytes per context with no stack to suppress; the
  // normal build covers this path.
  GTEST_SKIP() << "real GL is not run under the sanitizer";
#endif
  std::string error;
  Window::Options o;
  o.width = 160;
  o.height = 120;
  o.offscreen = true;
  o.vsync = 0;
  window = Window::Open(o, &error);
  // The skip returns from the test body, so the lines below never see a null window.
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

  auto px = Renderer::Current().ReadScreenPixels();
  // An ASSERT, because the indexing below would run past the end of a shorter array.
  ASSERT_EQ(px.size(), size_t(160 * 120));
  // Row 60, column 80 is the middle of the picture, index 9680; index 0 is the bottom left corner,
  // which the cube does not reach.
  const Color32 centre = px[size_t(60 * 160 + 80)], corner = px[0];
  EXPECT_EQ(corner, Color32(0, 0, 255, 255));
  // The material is about (255, 51, 51) before lighting. The loose bounds leave room for shading,
  // yet the blue background or an unlit black face would fail.
  EXPECT_GT(centre.r, 200);
  EXPECT_LT(centre.g, 100);
  EXPECT_LT(centre.b, 100);

  // A camera drawing into a render texture reads back on the GPU path too.
  auto rt = std::make_shared<RenderTexture>(32, 32);
  // From here on the camera draws into the 32 by 32 texture, whose middle pixel is 16 * 32 + 16 =
  // 528.
  cam->SetTargetTexture(rt);
  Step();
  auto tv = rt->ReadPixels();
  EXPECT_GT(tv[size_t(16 * 32 + 16)].r, 200);
  EXPECT_EQ(tv[0], Color32(0, 0, 255, 255));
}

// Back faces are left out: a solid, a mirrored solid and the inside of a solid around the camera
// must all still show (a wrong winding or cull side would leave the background).
TEST_F(OffscreenGLTest, SolidsShowOutsideMirroredAndFromWithin) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "real GL is not run under the sanitizer";
#endif
  std::string error;
  if (!OpenWindow(&error)) GTEST_SKIP() << "no offscreen GL here: " << error;
  auto* cam = GameObject::Create("cam")->AddComponent<Camera>();
  cam->clearFlags = CameraClearFlags::SolidColor;
  cam->backgroundColor = Color(0.f, 0.f, 1.f, 1.f);
  auto mat = std::make_shared<Material>();
  // The scene has no light, and an unlit material needs none: a covered centre is plain red, an
  // uncovered one blue.
  mat->SetShader(ShaderKind::Unlit);
  mat->SetColor(Color(1.f, 0.f, 0.f, 1.f));
  struct Case {
    const char* shape;
    Vector3 camera, scale;
  };
  // One negative scale axis mirrors the mesh and so reverses the winding of its triangles. The
  // last two rows put the camera at the origin, inside a solid scaled up around it.
  const Case cases[] = {
      {"Cube", {0, 0, -4}, {1, 1, 1}},    {"Cube", {0, 0, -4}, {-1, 1, 1}},  {"Sphere", {0, 0, -4}, {1, -1, 1}},
      {"Wheel", {0, 0, -4}, {1, 1, 1}},   {"Wedge", {0, 0, -4}, {1, 1, -1}}, {"Cube", {0, 0, 0}, {4, 4, 4}},
      {"Cylinder", {0, 0, 0}, {3, 3, 3}},
  };
  for (const auto& c : cases) {
    GameObject* go = CreatePrimitive(c.shape, mat);
    go->transform()->SetLocalScale(c.scale);
    cam->transform()->SetPosition(c.camera);
    Step();
    const Color32 centre = Renderer::Current().ReadScreenPixels()[size_t(60 * 160 + 80)];
    EXPECT_TRUE(centre.r > 200 && centre.g < 60 && centre.b < 60)
        << c.shape << " scale " << c.scale.x << "," << c.scale.y << "," << c.scale.z << " from " << c.camera.z;
    // Removed at once, because a solid left over from one case would fill the centre and hide a
    // failure in the next.
    Object::DestroyImmediate(go);
  }
}

// One scene is rendered several times with one switch changed at a time, and the sunlit pixel of
// the first frame is the reference for the later ones.
TEST_F(OffscreenGLTest, SunCastsAShadowFromItsMapAndTheSkyIsAGradient) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "real GL is not run under the sanitizer";
#endif
  std::string error;
  if (!OpenWindow(&error)) GTEST_SKIP() << "no offscreen GL here: " << error;
  // Looking straight down on a floating cube; the sun shines down and towards +X.
  auto* cam = GameObject::Create("cam")->AddComponent<Camera>();
  cam->clearFlags = CameraClearFlags::SolidColor;
  cam->transform()->SetPosition({0, 10, 0});
  cam->transform()->SetEulerAngles({90, 0, 0});
  auto* sun = GameObject::Create("sun")->AddComponent<Light>();
  sun->transform()->SetForward(Vector3(1, -1, 0).normalized());
  sun->shadows = LightShadows::Soft;
  auto ground = std::make_shared<Material>();
  ground->SetColor(Color(0.8f, 0.8f, 0.8f, 1.f));
  auto* groundObject = CreatePrimitive("Plane", ground);
  groundObject->transform()->SetLocalScale({3, 1, 3});
  CreatePrimitive("Cube", std::make_shared<Material>())->transform()->SetPosition({0, 1.5f, 0});
  Step();
  auto px = Renderer::Current().ReadScreenPixels();
  ASSERT_EQ(px.size(), size_t(160 * 120));
  // The light moves one unit along +X for each unit it drops, so the cube's centre at height 1.5
  // throws its shadow onto x = 1.5. The point at x = -2.5 is on the side the sun comes from and
  // stays lit.
  const Vector3 shaded = cam->WorldToScreenPoint({1.5f, 0, 0}), lit = cam->WorldToScreenPoint({-2.5f, 0, 0});
  const Color32 inShadow = PixelAt(px, shaded), inSun = PixelAt(px, lit);
  EXPECT_EQ(Renderer::Current().lastFrame().shadowMaps, 1);
  // The shadow must be more than 60 of 255 levels darker, far beyond the 3 levels that count as
  // equal below.
  EXPECT_LT(int(inShadow.r) + 60, int(inSun.r)) << "shadow " << int(inShadow.r) << " sun " << int(inSun.r);

  // A ground that does not receive shadows stays lit under the cube.
  groundObject->GetComponent<MeshRenderer>()->receiveShadows = false;
  Step();
  px = Renderer::Current().ReadScreenPixels();
  // The camera has not moved, so the screen position worked out earlier still names the same spot
  // on the ground.
  EXPECT_NEAR(int(PixelAt(px, shaded).r), int(inSun.r), 3);
  // Turned back on so that only the quality switch can explain the lit pixel in the next check.
  groundObject->GetComponent<MeshRenderer>()->receiveShadows = true;

  // The graphics switch turns it off: the same spot is lit.
  QualitySettings::shadows = false;
  Step();
  px = Renderer::Current().ReadScreenPixels();
  EXPECT_EQ(Renderer::Current().lastFrame().shadowMaps, 0);
  EXPECT_NEAR(int(PixelAt(px, shaded).r), int(inSun.r), 3);

  // A sky clear fades from the horizon colour up to the sky colour.
  cam->clearFlags = CameraClearFlags::Skybox;
  cam->transform()->SetPosition({0, 1, -30});
  cam->transform()->SetEulerAngles({-20, 0, 0});
  Step();
  px = Renderer::Current().ReadScreenPixels();
  // Adds up the absolute differences of red, green and blue after turning the float colour into
  // bytes; alpha is left out. For example (255, 0, 0) against (250, 10, 0) gives 15.
  auto distance = [](Color32 a, Color c) {
    const Color32 b(c);
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
  };
  // Row 119 is the top line of the picture and row 22 lies near its bottom.
  const Color32 top = px[size_t(119 * 160 + 20)], low = px[size_t(22 * 160 + 20)];
  // Only which end is nearer to which colour is tested, so the exact curve of the gradient does
  // not matter.
  EXPECT_LT(distance(top, RenderSettings::skyColor), distance(low, RenderSettings::skyColor));
  EXPECT_LT(distance(low, RenderSettings::horizonColor), distance(top, RenderSettings::horizonColor));
}

TEST_F(OffscreenGLTest, MergedBlocksLookLikeTheSameBlocksDrawnAlone) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "real GL is not run under the sanitizer";
#endif
  std::string error;
  if (!OpenWindow(&error)) GTEST_SKIP() << "no offscreen GL here: " << error;
  auto* cam = GameObject::Create("cam")->AddComponent<Camera>();
  cam->clearFlags = CameraClearFlags::SolidColor;
  cam->backgroundColor = Color(0.1f, 0.2f, 0.3f);
  cam->transform()->SetPosition({1, 3, -5});
  cam->transform()->SetEulerAngles({30, -10, 0});
  GameObject::Create("sun")->AddComponent<Light>()->transform()->SetEulerAngles({50, 30, 0});
  QualitySettings::shadows = false;
  auto red = std::make_shared<Material>();
  red->SetColor(Color(0.9f, 0.2f, 0.2f));
  std::vector<RenderComponent*> blocks;
  // Column 0 holds plain cubes, column 1 wedges and column 2 red cubes, two high each, so the
  // group mixes both shapes and materials.
  for (int x = 0; x < 3; ++x)
    for (int y = 0; y < 2; ++y) {
      auto* go = CreatePrimitive(x == 1 ? "Wedge" : "Cube", x == 2 ? red : nullptr);
      go->transform()->SetPosition({float(x), float(y), 0});
      blocks.push_back(go->GetComponent<MeshRenderer>());
    }
  Step();
  // Kept as a copy, since the next Step draws a new picture to compare it with.
  const auto alone = Renderer::Current().ReadScreenPixels();
  const int group = Renderer::Current().CreateMergeGroup();
  for (auto* b : blocks) Renderer::Current().AddToMergeGroup(group, b);
  Step();
  const auto merged = Renderer::Current().ReadScreenPixels();
  ASSERT_EQ(alone.size(), merged.size());
  int differ = 0, background = 0;
  for (size_t i = 0; i < alone.size(); ++i) {
    const int d = std::abs(int(alone[i].r) - int(merged[i].r)) + std::abs(int(alone[i].g) - int(merged[i].g)) +
                  std::abs(int(alone[i].b) - int(merged[i].b));
    // A summed difference of up to 6, such as 2 in each channel, passes as rounding.
    if (d > 6) ++differ;
    if (alone[i] == Color32(cam->backgroundColor)) ++background;
  }
  // Of 19200 pixels fewer than 17280 may be background; otherwise two empty pictures would count
  // as a match.
  EXPECT_LT(background, int(alone.size()) * 9 / 10);  // the blocks fill part of the picture
  // At most 19200 / 200 = 96 pixels may differ, which leaves room for edges that fall slightly
  // differently.
  EXPECT_LE(differ, int(alone.size()) / 200) << differ << " pixels differ";
}
