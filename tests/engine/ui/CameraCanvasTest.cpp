#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Mask.h"
#include "engine/ui/UIFactory.h"
#include "engine/ui/UIRenderer.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {

// A canvas in front of a camera: it is placed in the world, projected through the camera for
// drawing and hit by rays cast through the camera.
class CameraCanvasTest : public testing_support::TestWorld {
 protected:
  void SetUp() override {
    TestWorld::SetUp();
    Screen::SetResolution(1280, 720);
    GameObject* camGo = GameObject::Create("Camera");
    cam = camGo->AddComponent<Camera>();
    canvas = UIFactory::CreateCanvas("CameraCanvas");
    canvas->scaleMode = ScaleMode::ConstantPixelSize;
    canvas->constantScaleFactor = 2.f;
    canvas->renderMode = RenderMode::ScreenSpaceCamera;
    canvas->worldCamera = cam;
    canvas->planeDistance = 10.f;
    events = EventSystem::Current();
  }
  // Screen corners of the only quad an element drew.
  const UIQuad& QuadOf(Component* c) {
    const UIDrawList& list = UIRenderer::Current()->BuildDrawList();
    auto quads = list.From(c->gameObject()->GetInstanceID());
    EXPECT_EQ(quads.size(), 1u);
    return *quads.at(0);
  }
  static void ExpectNear(const Vector2& a, const Vector2& b) {
    EXPECT_NEAR(a.x, b.x, 0.05f);
    EXPECT_NEAR(a.y, b.y, 0.05f);
  }
  Camera* cam = nullptr;
  Canvas* canvas = nullptr;
  EventSystem* events = nullptr;
};

TEST_F(CameraCanvasTest, StandsAtItsPlaneDistanceAndProjectsWhereAnOverlayWouldDraw) {
  Image* img = UIFactory::CreateImage("Box", canvas->transform(), Color::white, {50.f, 40.f});
  img->GetComponent<RectTransform>()->SetAnchoredPosition({100.f, 50.f});
  Canvas::ForceUpdateCanvases();
  // Half the screen in canvas units at scale 2, centred 10 m ahead, facing the camera.
  EXPECT_EQ(canvas->GetComponent<RectTransform>()->sizeDelta(), Vector2(640.f, 360.f));
  EXPECT_LT(Vector3::Distance(canvas->transform()->position(), Vector3(0.f, 0.f, 10.f)), 1e-4f);
  Vector3 corners[4];
  img->GetComponent<RectTransform>()->GetWorldCorners(corners);
  for (auto& c : corners) EXPECT_NEAR(c.z, 10.f, 1e-4f);
  // Centre (640, 360) + 2 × (100, 50), half size 2 × (25, 20): 100 × 80 pixels around (840, 460).
  const UIQuad& q = QuadOf(img);
  ExpectNear(q.pos[0], {790.f, 420.f});
  ExpectNear(q.pos[2], {890.f, 500.f});

  // The canvas follows its camera: turned and moved, the picture on screen stays.
  cam->transform()->SetPosition({5.f, 1.f, -3.f});
  cam->transform()->SetEulerAngles({0.f, 90.f, 0.f});
  const UIQuad& turned = QuadOf(img);
  ExpectNear(turned.pos[0], {790.f, 420.f});
  ExpectNear(turned.pos[2], {890.f, 500.f});
  EXPECT_LT(Vector3::Distance(canvas->transform()->position(), Vector3(15.f, 1.f, -3.f)), 1e-3f);

  // A camera drawing into the right half of the screen: the canvas covers that half only.
  cam->rect = Rect(0.5f, 0.f, 0.5f, 1.f);
  const UIQuad& half = QuadOf(img);
  EXPECT_EQ(canvas->GetComponent<RectTransform>()->sizeDelta(), Vector2(320.f, 360.f));
  ExpectNear(half.pos[0], {960.f + 150.f, 420.f});

  // An orthographic camera fills its view the same way.
  cam->rect = Rect(0.f, 0.f, 1.f, 1.f);
  cam->orthographic = true;
  const UIQuad& ortho = QuadOf(img);
  ExpectNear(ortho.pos[0], {790.f, 420.f});

  // Without a camera the canvas is an overlay again.
  canvas->worldCamera = nullptr;
  const UIQuad& overlay = QuadOf(img);
  ExpectNear(overlay.pos[0], {790.f, 420.f});
  EXPECT_EQ(canvas->transform()->position().z, 0.f);
}

TEST_F(CameraCanvasTest, PointersHitThroughTheCameraAndMasksClipOnScreen) {
  cam->transform()->SetPosition({2.f, 0.f, 0.f});
  cam->transform()->SetEulerAngles({0.f, -30.f, 0.f});
  Button* b = UIFactory::CreateButton("Press", canvas->transform(), "Go", {60.f, 30.f});
  b->GetComponent<RectTransform>()->SetAnchoredPosition({-150.f, 80.f});
  int clicks = 0;
  b->onClick.AddListener([&] { ++clicks; });
  Canvas::ForceUpdateCanvases();
  // On screen: (640 - 300, 360 + 160), 120 × 60 pixels.
  const Vector2 centre(340.f, 520.f);
  events->PointerDown(-1, centre);
  events->PointerUp(-1, centre);
  EXPECT_EQ(clicks, 1);
  events->PointerDown(-1, centre + Vector2(65.f, 0.f));
  events->PointerUp(-1, centre + Vector2(65.f, 0.f));
  EXPECT_EQ(clicks, 1);
  Vector2 local;
  ASSERT_TRUE(b->GetComponent<RectTransform>()->ScreenPointToLocal(centre + Vector2(20.f, -10.f), local));
  EXPECT_NEAR(local.x, 10.f, 0.01f);
  EXPECT_NEAR(local.y, -5.f, 0.01f);

  // A mask's clip rectangle is in screen pixels, so what it hides is not hit either.
  RectTransform* view = UIFactory::CreateElement("View", canvas->transform(), {100.f, 100.f});
  view->gameObject()->AddComponent<RectMask2D>();
  Image* inside = UIFactory::CreateImage("Inside", view->transform(), Color::white, {300.f, 40.f});
  const UIDrawList& list = UIRenderer::Current()->BuildDrawList();
  auto quads = list.From(inside->gameObject()->GetInstanceID());
  ASSERT_EQ(quads.size(), 1u);
  EXPECT_TRUE(quads[0]->clipped);
  EXPECT_NEAR(quads[0]->clip.xMin(), 540.f, 0.05f);
  EXPECT_NEAR(quads[0]->clip.yMax(), 460.f, 0.05f);
  EXPECT_FALSE(events->RaycastAll({660.f, 360.f}).empty());
  EXPECT_TRUE(events->RaycastAll({760.f, 360.f}).empty());

  // An overlay lies over the camera's picture whatever the sorting orders say.
  canvas->sortingOrder = 10;
  Canvas* overlay = UIFactory::CreateCanvas("Overlay", -5);
  overlay->scaleMode = ScaleMode::ConstantPixelSize;
  Image* cover = UIFactory::CreateImage("Cover", overlay->transform(), Color(0, 0, 0, 0.5f), {1280.f, 720.f});
  auto hits = events->RaycastAll(centre);
  ASSERT_FALSE(hits.empty());
  EXPECT_EQ(hits.front().gameObject.get(), cover->gameObject());
}

}  // namespace
