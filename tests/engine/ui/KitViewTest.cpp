/*
 * Drives the on-screen controls of KitView with simulated fingers and checks both what the
 * ControlsKit reports and what is drawn. The fixture fills the kit with a stick, a button and a
 * touchpad before creating the view. Pointer events go in through the EventSystem, a Step lets the
 * view and the kit take them in, and the results are read from the kit's axes and buttons or from
 * the draw list. Most checks therefore depend on the number of steps since the last event. Layout
 * and visibility changes made on the kit also need a step before the view shows them.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/render/Screen.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/KitView.h"
#include "engine/ui/UIFactory.h"
#include "engine/ui/UIRenderer.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {

class KitViewTest : public testing_support::TestWorld {
 protected:
  void SetUp() override {
    TestWorld::SetUp();
    Screen::SetResolution(1280, 720);
    // Puts a desktop run into the phone layout; without it the view stays hidden and its controls
    // take no touches.
    InputSystem::Current().simulateTouchWithMouse = true;
    kit().Add("Move Joystick", KitControlType::Joystick);
    Area("Move Joystick", 40.f, 40.f, 200.f, 200.f);
    kit().Find("Move Joystick")->horizontalAxisName = "Horizontal";
    kit().Find("Move Joystick")->verticalAxisName = "Vertical";
    kit().Add("Jump", KitControlType::Button);
    Area("Jump", 1100.f, 60.f, 120.f, 120.f);
    kit().Add("Look Touchpad", KitControlType::Touchpad);
    Area("Look Touchpad", 700.f, 300.f, 400.f, 300.f);
    events = EventSystem::Current();
    view = KitView::Create();
    // The tests look up and touch controls straight away, so the view gets a frame to lay them out
    // first.
    Step();
  }
  // The platform is set through a static call and one test switches it to Phone. Restoring it here
  // keeps that from reaching the next test, even when an ASSERT ends the test early.
  void TearDown() override {
    Platform::SetPlatform(RuntimePlatform::Desktop);
    TestWorld::TearDown();
  }
  static ControlsKit& kit() { return ControlsKit::Current(); }
  // The control must already have been added, since the result of Find is used unchecked. x and y
  // give the corner with the smallest coordinates, not the centre: 40, 40 with a size of 200 × 200
  // is centred on (140, 140).
  static void Area(const char* name, float x, float y, float w, float h) {
    KitControl* c = ControlsKit::Current().Find(name);
    c->areaX = x, c->areaY = y, c->areaWidth = w, c->areaHeight = h;
  }
  // The screen bounds of what one object drew this frame; empty when it drew nothing.
  Rect Drawn(Component* c) {
    const UIDrawList& list = UIRenderer::Current()->BuildDrawList();
    auto quads = list.From(c->gameObject()->GetInstanceID());
    // The default Rect has zero size, which is what the visibility checks compare with.
    if (quads.empty()) return {};
    // Starts from a real corner, because starting from zero would stretch the bounds to the screen
    // origin.
    Vector2 lo = quads[0]->pos[0], hi = lo;
    for (auto* q : quads)
      for (auto& p : q->pos)
        lo = Vector2(std::min(lo.x, p.x), std::min(lo.y, p.y)), hi = Vector2(std::max(hi.x, p.x), std::max(hi.y, p.y));
    return Rect(lo.x, lo.y, hi.x - lo.x, hi.y - lo.y);
  }
  EventSystem* events = nullptr;
  KitView* view = nullptr;
};

TEST_F(KitViewTest, OneFingerOnTheStickAndAnotherOnAButtonAtOnce) {
  KitControlView* stick = view->ViewOf("Move Joystick");
  ASSERT_TRUE(stick && stick->knob());
  EXPECT_EQ(Drawn(stick->knob()).center(), Vector2(140.f, 140.f));

  events->PointerDown(0, {170.f, 140.f});
  events->PointerDown(1, {1160.f, 120.f});
  Step();
  // The finger is 30 pixels right of the stick's centre and the half width is 100, so the axis
  // reads 30 / 100 = 0.3.
  EXPECT_NEAR(kit().GetAxes("Move Joystick").x, 0.3f, 1e-5f);
  EXPECT_NEAR(kit().GetAxis("Horizontal"), 0.3f, 1e-5f);
  EXPECT_TRUE(kit().GetButtonDown("Jump"));
  EXPECT_TRUE(kit().GetButton("Move Joystick"));

  // Both fingers slide off their controls: each keeps its own, the stick clamped to its rim.
  events->PointerMove(0, {140.f, 600.f});
  // This point lies outside all three controls, so the button can stay held only because it keeps
  // the finger that pressed it.
  events->PointerMove(1, {600.f, 400.f});
  // A third finger on the held button neither presses nor lets it go.
  events->PointerDown(2, {1160.f, 120.f});
  events->PointerUp(2, {1160.f, 120.f});
  Step();
  EXPECT_NEAR(kit().GetAxes("Move Joystick").y, 1.f, 1e-5f);
  EXPECT_NEAR(kit().GetAxis("Vertical"), 1.f, 1e-5f);
  EXPECT_TRUE(kit().GetButton("Jump"));
  // The press was reported a step earlier and must not repeat, and the third finger's press and
  // lift must add no edge of their own.
  EXPECT_FALSE(kit().GetButtonDown("Jump") || kit().GetButtonUp("Jump"));
  // The knob sits at the rim it may reach: half the stick less half the knob.
  const Rect knob = Drawn(stick->knob());
  EXPECT_NEAR(knob.center().x, 140.f, 1e-3f);
  // The knob is 0.45 of the stick, 90 pixels wide. Its centre may move 200 × (0.5 - 0.225) = 55
  // pixels, to y = 195, where its upper edge meets the stick's at 240.
  EXPECT_NEAR(knob.center().y, 140.f + 200.f * (0.5f - 0.45f / 2.f), 1e-3f);
  EXPECT_NEAR(knob.width, 90.f, 1e-3f);

  events->PointerUp(1, {600.f, 400.f});
  Step();
  EXPECT_TRUE(kit().GetButtonUp("Jump"));
  events->PointerUp(0, {140.f, 600.f});
  Step();
  EXPECT_EQ(kit().GetAxes("Move Joystick"), Vector2::zero);
  EXPECT_FALSE(kit().GetButton("Move Joystick"));
  EXPECT_EQ(Drawn(stick->knob()).center(), Vector2(140.f, 140.f));
}

TEST_F(KitViewTest, TheStickFollowsTheFingerFromItsFirstPixel) {
  events->PointerDown(0, {140.f, 140.f});
  // A move of 3 right and 4 down counts in full, with no dead zone or drag threshold taken off:
  // over a half width of 100 it reads 0.03 and -0.04.
  events->PointerMove(0, {143.f, 136.f});
  Step();
  EXPECT_NEAR(kit().GetAxes("Move Joystick").x, 0.03f, 1e-5f);
  EXPECT_NEAR(kit().GetAxes("Move Joystick").y, -0.04f, 1e-5f);
}

TEST_F(KitViewTest, TouchpadReportsTheMovementOfEachFrame) {
  events->PointerDown(0, {800.f, 400.f});
  events->PointerMove(0, {815.f, 400.f});
  events->PointerMove(0, {820.f, 390.f});
  // The two moves add up to 20 right and 10 down, read as 2 and -1, a tenth of the pixels. The
  // step count matters: the sum is read after two steps, and one more brings it back to zero.
  Step(2);
  EXPECT_NEAR(kit().GetAxes("Look Touchpad").x, 2.f, 1e-5f);
  EXPECT_NEAR(kit().GetAxes("Look Touchpad").y, -1.f, 1e-5f);
  // A still finger reads zero.
  Step();
  EXPECT_EQ(kit().GetAxes("Look Touchpad"), Vector2::zero);
  // Being held does not depend on movement: a resting finger still counts as pressing the pad.
  EXPECT_TRUE(kit().GetButton("Look Touchpad"));
}

TEST_F(KitViewTest, TouchOverOtherUIOrOffTheControlsDoesNotReachTheKit) {
  Canvas* hud = UIFactory::CreateCanvas("Hud", 0);
  hud->scaleMode = ScaleMode::ConstantPixelSize;
  Image* panel = UIFactory::CreateImage("Panel", hud->transform(), Color::white, {200.f, 200.f});
  Canvas::ForceUpdateCanvases();
  // The anchored position is measured from the screen centre (640, 360). The panel covers x 1060
  // to 1260 and y 20 to 220, and so hides the whole Jump button.
  panel->GetComponent<RectTransform>()->SetAnchoredPosition({1160.f - 640.f, 120.f - 360.f});
  events->PointerDown(0, {1160.f, 120.f});
  // Bare screen: the touchpad, the nearest control, starts at x = 700 and ends at y = 600.
  events->PointerDown(1, {640.f, 650.f});
  Step();
  EXPECT_FALSE(kit().GetButton("Jump"));
  EXPECT_TRUE(events->IsPointerOverGameObject(0));
  EXPECT_FALSE(events->IsPointerOverGameObject(1));
  for (KitControlView* v : view->views()) EXPECT_FALSE(v->pressed()) << v->controlName();
  // Under the kit's own canvas the panel is drawn first: other UI sits over the kit.
  const UIDrawList& list = UIRenderer::Current()->BuildDrawList();
  int kitFirst = -1, panelFirst = -1;
  for (int i = 0; i < static_cast<int>(list.quads.size()); ++i) {
    if (kitFirst < 0 && list.quads[i].sourceId == view->ViewOf("Jump")->gameObject()->GetInstanceID()) kitFirst = i;
    if (panelFirst < 0 && list.quads[i].sourceId == panel->gameObject()->GetInstanceID()) panelFirst = i;
  }
  EXPECT_LT(kitFirst, panelFirst);
}

TEST_F(KitViewTest, ShownOnlyInThePhoneLayoutAndWhileTheKitIsShown) {
  KitControlView* jump = view->ViewOf("Jump");
  EXPECT_FALSE(Drawn(jump->background()).size() == Vector2::zero);
  // drawList() is read without building again, after the Drawn call above has built it.
  EXPECT_EQ(UIRenderer::Current()->drawList().GlyphsOf(jump->label()->gameObject()->GetInstanceID()), U"Jump");

  InputSystem::Current().simulateTouchWithMouse = false;
  Step();
  EXPECT_FALSE(view->shown());
  EXPECT_EQ(Drawn(jump->background()).size(), Vector2::zero);
  events->PointerDown(0, {1160.f, 120.f});
  Step();
  EXPECT_FALSE(kit().GetButton("Jump"));
  // Lifts the finger that pressed while the view was hidden, so that the same pointer id can make
  // a fresh press below.
  events->PointerUp(0, {1160.f, 120.f});

  // The platform alone also makes the phone layout.
  Platform::SetPlatform(RuntimePlatform::Phone);
  Step();
  EXPECT_TRUE(view->shown());
  // Hiding the kit lets go of a held control: it reports its release.
  events->PointerDown(0, {1160.f, 120.f});
  Step();
  ASSERT_TRUE(kit().GetButton("Jump"));
  kit().ShowAll(false);
  // The release is read two steps after hiding, so a change in when the view or the kit updates
  // would show here.
  Step(2);
  EXPECT_TRUE(kit().GetButtonUp("Jump"));
  EXPECT_FALSE(jump->pressed());
  EXPECT_EQ(Drawn(jump->background()).size(), Vector2::zero);
  kit().ShowAll(true);
  // Disabling one control hides that one alone; the stick must still be drawn.
  kit().SetEnabled("Jump", false);
  Step();
  EXPECT_EQ(Drawn(jump->background()).size(), Vector2::zero);
  EXPECT_FALSE(Drawn(view->ViewOf("Move Joystick")->background()).size() == Vector2::zero);
}

TEST_F(KitViewTest, FollowsTheKitsLayoutChanges) {
  // A moved and resized control is drawn and touched at its new place.
  Area("Jump", 300.f, 500.f, 80.f, 60.f);
  Step();
  const Rect r = Drawn(view->ViewOf("Jump")->background());
  EXPECT_EQ(r.center(), Vector2(340.f, 530.f));
  EXPECT_EQ(r.size(), Vector2(80.f, 60.f));
  // The first finger touches Jump's old place and the second its new one, so the pointer id tells
  // which of them pressed it.
  events->PointerDown(0, {1160.f, 120.f});
  events->PointerDown(1, {340.f, 530.f});
  Step();
  EXPECT_TRUE(view->ViewOf("Jump")->pressed());
  EXPECT_EQ(view->ViewOf("Jump")->pointerId(), 1);

  // Controls added at run time appear; removed ones go; a changed kind is rebuilt.
  kit().Add("Action", KitControlType::Button);
  Area("Action", 20.f, 600.f, 90.f, 90.f);
  kit().Remove("Look Touchpad");
  // Adding under an existing name replaces the control instead of making a second one. With Action
  // added and the touchpad removed, three views remain: Move Joystick, Jump and Action.
  kit().Add("Move Joystick", KitControlType::Button);
  kit().Refresh();
  Step();
  ASSERT_TRUE(view->ViewOf("Action"));
  EXPECT_EQ(Drawn(view->ViewOf("Action")->background()).center(), Vector2(65.f, 645.f));
  EXPECT_EQ(view->ViewOf("Look Touchpad"), nullptr);
  ASSERT_TRUE(view->ViewOf("Move Joystick"));
  EXPECT_EQ(view->ViewOf("Move Joystick")->type(), KitControlType::Button);
  EXPECT_EQ(view->ViewOf("Move Joystick")->knob(), nullptr);
  EXPECT_EQ(view->views().size(), 3u);
  // ViewOf already gives null after the first step, but the object itself is looked for a step
  // later, which leaves time for a deferred destroy.
  Step();
  EXPECT_EQ(GameObject::Find("Look Touchpad"), nullptr);
}

}  // namespace
