/*
 * Drives the shell's interface widgets through a test canvas, fake pointer events and stepped
 * frames, then checks what they show and report. Each test builds its own objects with UIFactory
 * or GameObject::Create, adds the component under test and sets its public fields by hand, as a
 * scene would. Input goes through EventSystem or straight into a handler, and Step or StepSeconds
 * lets starts, fades and routines run before the checks. Some tests change global state, such as
 * the time scale or the line drawing hook, so the order of lines inside a test matters.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "engine/ui/EventSystem.h"
#include "game/shell/BoxCastDebugDrawer.h"
#include "game/shell/ButtonScript.h"
#include "game/shell/ColorPanelScript.h"
#include "game/shell/HSV.h"
#include "game/shell/InterfaceManager.h"
#include "game/shell/Palette.h"
#include "game/shell/PanelWidgets.h"
#include "game/tools/PaintTool.h"
#include "tests/game/shell/ShellTestSupport.h"

using namespace engine;
using namespace game;
using game::Brassmoth::Interface::PaletteColor;
using game::Brassmoth::Interface::RandomColor;
using game::Brassmoth::Interface::SmoothGrid;

namespace {

class WidgetsTest : public shell_test::ShellTest {
 protected:
  // Forces a layout pass first, because a rect created in the same frame may not have its final
  // world position yet, and a pointer event sent to a stale centre could miss the widget.
  Vector2 Centre(Component* c) {
    Canvas::ForceUpdateCanvases();
    return c->GetComponent<RectTransform>()->WorldRect().center();
  }
};

// Down() and Up() are latches that reading clears, while hold is the plain state of the finger.
// The repeated calls below are therefore deliberate: the second read of the same press has to
// return false.
TEST_F(WidgetsTest, ButtonScriptPollsOneDownAndOneUpPerPress) {
  Image* img = UIFactory::CreateImage("Zoom", canvas->transform(), Color::white);
  auto* b = img->gameObject()->AddComponent<ButtonScript>();
  auto* events = EventSystem::Current();
  events->PointerDown(0, Centre(b));
  EXPECT_TRUE(b->hold);
  EXPECT_TRUE(b->Down());
  EXPECT_FALSE(b->Down());
  EXPECT_FALSE(b->Up());
  events->PointerUp(0, Centre(b));
  EXPECT_TRUE(b->Up());
  EXPECT_FALSE(b->Up());
  // A press whose Down was never read gives no Up; a press and release polled after both gives neither.
  events->PointerDown(0, Centre(b));
  // Pressed and released with no read in between. Down() is polled only afterwards and gives
  // false, so a press that is already over is not reported late.
  events->PointerUp(0, Centre(b));
  EXPECT_FALSE(b->Down());
  EXPECT_FALSE(b->Up());
}

// Covers the three ways in: SetButton before Start, a click on a member, and SetButton with a
// value that no member has. Only a click that changes the selection raises OnValueChanged.
TEST_F(WidgetsTest, ButtonsGroupIsARadioGroup) {
  RectTransform* row = UIFactory::CreateElement("Quality", canvas->transform());
  std::vector<SettingsButton*> members;
  for (int i = 0; i < 3; ++i) {
    Image* img = UIFactory::CreateImage("Q", row->transform(), Color::white);
    auto* s = img->gameObject()->AddComponent<SettingsButton>();
    // The values are 0, 10 and 20, so a value cannot be mistaken for an index: SetButton(10) has
    // to press the member at index 1.
    s->value = i * 10;
    members.push_back(s);
  }
  auto* group = row->gameObject()->AddComponent<ButtonsGroup>();
  group->SetButton(10);  // before Start: collects first
  EXPECT_EQ(group->buttons.size(), 3u);
  EXPECT_TRUE(members[1]->pressed);
  std::vector<int> changes;
  group->OnValueChanged.Subscribe([&](int v) { changes.push_back(v); });
  // Member 1 is already pressed, so clicking it again must not notify the subscriber.
  group->OnButtonClicked(members[1]);
  EXPECT_TRUE(changes.empty());
  group->OnButtonClicked(members[2]);
  EXPECT_EQ(changes, std::vector<int>{20});
  EXPECT_FALSE(members[1]->pressed);
  // No member has the value 99. The group still stores it, but the pressed member stays pressed
  // and no event is raised, so value and the pressed button can differ after such a call.
  group->SetButton(99);
  EXPECT_EQ(group->value, 99);
  EXPECT_TRUE(members[2]->pressed);
  EXPECT_EQ(changes.size(), 1u);
  // The pressed colour arrives within half a second, also while paused.
  Step(1);
  Time::SetTimeScale(0.f);
  StepSeconds(0.5);
  EXPECT_NEAR(members[2]->image->color().g, members[2]->pressedColor.g, 0.01f);
  // The time scale is global, so it is put back here. The checks above use EXPECT, which does not
  // leave the function on failure, so this line is reached in that case too.
  Time::SetTimeScale(1.f);
}

TEST_F(WidgetsTest, HsvAndHexTables) {
  struct Case {
    float h, s, v;
    const char* hex;
  } cases[] = {{0.f, 1.f, 1.f, "FF0000"},       {0.f, 0.f, 0.5f, "808080"}, {1.f / 3.f, 1.f, 1.f, "00FF00"},
               {2.f / 3.f, 1.f, 1.f, "0000FF"}, {0.f, 0.f, 0.f, "000000"},  {0.5f, 1.f, 1.f, "00FFFF"}};
  // Channels are rounded, not cut off: 0.5 · 255 = 127.5 becomes 128, which is 80 in hex.
  // Truncation would give 7F.
  for (auto& c : cases) EXPECT_EQ(HSV::ToHex(HSV(c.h, c.s, c.v).ToColor()), c.hex) << c.hex;
  // Numbers that are not finite read as 0, so the colour stays defined.
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  // One bad component at a time: a bad hue counts as 0 and gives red, a bad saturation gives grey
  // at the given value, and a bad value gives black.
  const Case odd[] = {
      {nan, 1.f, 1.f, "FF0000"}, {inf, 1.f, 1.f, "FF0000"}, {0.5f, nan, 0.5f, "808080"}, {0.5f, 1.f, nan, "000000"}};
  for (auto& c : odd) EXPECT_EQ(HSV::ToHex(HSV(c.h, c.s, c.v).ToColor()), c.hex) << c.hex;
  HSV red(0.f, 1.f, 1.f);
  // Alpha is treated differently in each direction. ToColor() gives an opaque colour whatever
  // alpha the HSV holds, while building an HSV from a Color keeps its alpha, as the 0.25 below
  // shows.
  red.a = 0.3f;
  EXPECT_EQ(red.ToColor(), Color(1.f, 0.f, 0.f, 1.f));
  const HSV back(Color(0.f, 0.5f, 0.5f, 0.25f));
  EXPECT_NEAR(back.h, 0.5f, 1e-5f);
  EXPECT_NEAR(back.v, 0.5f, 1e-5f);
  EXPECT_FLOAT_EQ(back.a, 0.25f);
}

// The sliders feed UpdateColor, which writes the hex text. SetColor and EditHex go the other way
// and move the sliders. The test follows both directions and checks that they do not set each
// other off.
TEST_F(WidgetsTest, PaletteEditorSlidersHexAndBars) {
  Fade* panel = MakePanel("Palette");
  auto* p = panel->gameObject()->AddComponent<HSVPalette>();
  p->paletteImage = UIFactory::CreateImage("Preview", panel->transform(), Color::white);
  p->sliderHue = UIFactory::CreateSlider("H", panel->transform());
  p->sliderSaturation = UIFactory::CreateSlider("S", panel->transform());
  p->sliderValue = UIFactory::CreateSlider("V", panel->transform());
  p->saturationRenderer = UIFactory::CreateImage("SBar", panel->transform(), Color::white);
  p->valueRenderer = UIFactory::CreateImage("VBar", panel->transform(), Color::white);
  p->hexInput = UIFactory::CreateInputField("Hex", panel->transform(), "");
  // The three listeners stand in for scene wiring. Without them a slider change would not reach
  // UpdateColor, and the hex checks below would fail.
  p->sliderHue->onValueChanged.AddPersistentListener([p](float) { p->UpdateColor(); });
  p->sliderSaturation->onValueChanged.AddPersistentListener([p](float) { p->UpdateColor(); });
  p->sliderValue->onValueChanged.AddPersistentListener([p](float) { p->UpdateColor(); });
  Step(1);
  // Each SetValue notifies, so UpdateColor runs after both lines. With the hue still at 0, full
  // saturation and value give FF0000.
  p->sliderSaturation->SetValue(1.f);
  p->sliderValue->SetValue(1.f);
  EXPECT_EQ(p->hexInput->text(), "FF0000");
  p->sliderSaturation->SetValue(0.f);
  p->sliderValue->SetValue(0.5f);
  EXPECT_EQ(p->hexInput->text(), "808080");
  EXPECT_EQ(p->valueRenderer->material->GetColor("_DarkColor"), Color::black);
  // Loading a colour moves the sliders silently and leaves the hex text alone.
  p->SetColor(Color(0.f, 0.f, 1.f, 1.f));
  EXPECT_NEAR(p->sliderHue->value(), 2.f / 3.f, 1e-4f);
  // Still the grey from before. Had SetColor moved the sliders with notification, UpdateColor
  // would have rewritten this text as 0000FF.
  EXPECT_EQ(p->hexInput->text(), "808080");
  EXPECT_EQ(p->saturationRenderer->material->GetColor("_Color"), Color(0.f, 0.f, 1.f, 1.f));
  // The text is set without notification, so the EditHex call alone applies it. The leading # has
  // to be accepted, although the editor writes its own text without one.
  p->hexInput->SetTextWithoutNotify("#00FF00");
  p->EditHex();
  EXPECT_EQ(p->paletteImage->color(), Color(0.f, 1.f, 0.f, 1.f));
  EXPECT_NEAR(p->sliderHue->value(), 1.f / 3.f, 1e-4f);
  // The bars fade with the panel.
  panel->ForceClose(false);
  // The panel object is switched on again after the forced close so that the palette gets a frame
  // in which to copy the panel's zero alpha into the bar materials.
  panel->gameObject()->SetActive(true);
  Step(1);
  // The fallback of -1 tells a property that was never set from one that was really written as 0.
  EXPECT_FLOAT_EQ(p->valueRenderer->material->GetFloat("_Alpha", -1.f), 0.f);
}

// One press has two outcomes, decided by its length: half a second selects the swatch for
// painting, one and a half seconds opens the editor and selects nothing.
TEST_F(WidgetsTest, SwatchTapSelectsAndHoldOpensTheEditorOnce) {
  Image* img = UIFactory::CreateImage("Swatch", canvas->transform(), Color(0.2f, 0.4f, 0.6f, 1.f));
  auto* sw = img->gameObject()->AddComponent<PaletteColor>();
  sw->configurable = true;
  int opened = 0, closedPanel = 0;
  PaintTool paint;
  paint.Init();
  auto* hud = GameObject::Create("HUD")->AddComponent<InterfaceManager>();
  hud->rainbowToolFade = MakePanel("RainbowTool");
  hud->rainbowToolFade->onCloseEvents.AddListener([&] { ++closedPanel; });
  hud->paletteFade = MakePanel("Palette");
  // Adds 1 only if editedSwatch is already this swatch when the panel opens, so the count also
  // checks that the swatch is stored before the open event fires.
  hud->paletteFade->onOpenEvents.AddListener([&] { opened += hud->editedSwatch.get() == sw; });
  auto* events = EventSystem::Current();
  events->PointerDown(0, Centre(sw));
  StepSeconds(0.5);
  events->PointerUp(0, Centre(sw));
  EXPECT_EQ(paint.palette.get(), sw);
  EXPECT_EQ(closedPanel, 1);
  EXPECT_EQ(opened, 0);
  // Cleared so that the long press below cannot pass on the earlier selection: if it selected as
  // well, palette would be set again.
  paint.palette = nullptr;
  events->PointerDown(0, Centre(sw));
  StepSeconds(1.5);
  events->PointerUp(0, Centre(sw));
  // Exactly one opening, although the finger stays down well after the editor appears and is then
  // released.
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(paint.palette.get(), nullptr);
  EXPECT_FLOAT_EQ(sw->holdTime, 0.f);
  // The rainbow swatch's paint colour follows game time.
  img->gameObject()->AddComponent<RandomColor>();
  // No frame runs between adding RandomColor and this read, so the colour has to come from the
  // current time. The hue runs to 1 and back: at 1.25 s it is 0.75.
  EXPECT_EQ(sw->color(), HSV(Mathf::PingPong(Time::time(), 1.f), 1.f, 1.f).ToColor());
}

TEST_F(WidgetsTest, BoxDrawerDrawsTwelveEdges) {
  std::vector<std::pair<Vector3, Vector3>> lines;
  // Replaces the drawing hook with a recorder, so the edges can be counted and measured without
  // rendering.
  ShellLinks::drawLine = [&](const Vector3& a, const Vector3& b, const Color&) { lines.push_back({a, b}); };
  // The second argument holds half extents: {1, 2, 3} describes a box of 2 by 4 by 6, with its
  // near top left corner at (-1, 2, -3).
  const OrientedBox box = BoxCastDebugDrawer::Build(Vector3::zero, {1.f, 2.f, 3.f}, Quaternion::identity);
  EXPECT_EQ(box.nearTopLeft, Vector3(-1.f, 2.f, -3.f));
  EXPECT_EQ(box.farTopLeft(), Vector3(-1.f, 2.f, 3.f));
  BoxCastDebugDrawer::DrawBox(Vector3(5.f, 0.f, 0.f), {1.f, 2.f, 3.f}, Quaternion::Euler(0.f, 90.f, 0.f), Color::red);
  // ASSERT rather than EXPECT, because the loop below indexes twelve entries and must not run on a
  // shorter list.
  ASSERT_EQ(lines.size(), 12u);
  std::vector<float> lengths;
  for (auto& [a, b] : lines) lengths.push_back(Vector3::Distance(a, b));
  // The order of drawing matters here. The first eight lines go round two faces, alternating width
  // 2 and height 4, and the last four join those faces along the depth of 6.
  const std::vector<float> expected = {2, 4, 2, 4, 2, 4, 2, 4, 6, 6, 6, 6};
  for (size_t i = 0; i < 12; ++i) EXPECT_NEAR(lengths[i], expected[i], 1e-4f) << i;
  // Rotated a quarter turn about Y: the x extent now lies along z.
  EXPECT_NEAR(std::fabs(lines[0].first.z - lines[0].second.z), 2.f, 1e-4f);
  lines.clear();
  // Zero extents collapse the box to a point, so each line starts at the box's origin.
  BoxCastDebugDrawer::DrawBox(Vector3(1.f, 1.f, 1.f), Vector3::zero, Quaternion::identity, Color::red);
  for (auto& [a, b] : lines) EXPECT_EQ(a, Vector3(1.f, 1.f, 1.f));
  lines.clear();
  BoxCastDebugDrawer::DrawBoxSweep(Vector3::zero, Vector3::one, Quaternion::identity, Vector3::forward, 4.f,
                                   Color::red);
  // The count fits a box of 12 edges at either end of the sweep plus 8 lines joining their
  // corners: 2 · 12 + 8 = 32.
  EXPECT_EQ(lines.size(), 32u);
}

TEST_F(WidgetsTest, ColourPanelStartsHiddenShowsAndSelects) {
  RectTransform* panel = UIFactory::CreateElement("Colours", canvas->transform(), {300.f, 60.f});
  panel->gameObject()->AddComponent<CanvasGroup>();
  const Color colours[3] = {Color::red, Color::green, Color(0.f, 0.f, 1.f, 0.5f)};
  std::vector<Image*> swatches;
  for (auto& c : colours) {
    Image* img = UIFactory::CreateImage("Swatch", panel->transform(), c, {60.f, 60.f});
    img->gameObject()->AddComponent<ColorButtonScript>();
    swatches.push_back(img);
  }
  auto* p = panel->gameObject()->AddComponent<ColorPanelScript>();
  const Vector3 home = panel->transform()->position();
  Step(1);
  // 720 / 50 is an integer division, so the hidden place is 14 units below home, not 14.4. The
  // panel must compute its offset the same way for this to match.
  EXPECT_EQ(panel->transform()->position(), home - Vector3(0.f, 720 / 50, 0.f));
  EXPECT_EQ(panel->transform()->localScale(), Vector3::zero);
  p->SetActive(true);
  StepSeconds(4.0);
  EXPECT_EQ(panel->transform()->position(), home);
  EXPECT_FLOAT_EQ(panel->GetComponent<CanvasGroup>()->alpha(), 1.f);
  PointerEventData tap;
  // Calls the handler directly, so this step depends neither on hit testing nor on where the
  // swatch lies on screen.
  swatches[2]->GetComponent<ColorButtonScript>()->OnPointerUp(tap);
  StepSeconds(4.0);
  // The chosen swatch becomes opaque although it was created with alpha 0.5, and the others drop
  // to 0.3. GetColor also reports full alpha, so the dimming does not leak into the picked colour.
  EXPECT_FLOAT_EQ(swatches[2]->color().a, 1.f);
  EXPECT_FLOAT_EQ(swatches[0]->color().a, 0.3f);
  EXPECT_EQ(p->GetColor(), Color(0.f, 0.f, 1.f, 1.f));
  // There are three swatches, so index 7 is out of range. GetColor answers white instead of
  // reading past the end.
  p->selectedIndex = 7;
  EXPECT_EQ(p->GetColor(), Color::white);
}

TEST_F(WidgetsTest, SmoothGridLayoutTable) {
  struct Case {
    float width;
    int children;
    int columns;
    // At width 330, three cells of 100 with two gaps of 10 and the left padding of 10 fit exactly.
    // Width 50 is less than a cell but still gives one column, and 1000 holds nine even with no
    // children. Rows round up: 7 cells in 3 columns need 3.
    int rows;
  } cases[] = {{330.f, 7, 3, 3}, {330.f, 6, 3, 2}, {50.f, 2, 1, 2}, {1000.f, 0, 9, 0}};
  for (auto& c : cases) {
    RectTransform* rt = UIFactory::CreateElement("Grid", canvas->transform(), {c.width, 10.f});
    for (int i = 0; i < c.children; ++i) UIFactory::CreateElement("Cell", rt->transform(), {100.f, 100.f});
    auto* g = rt->gameObject()->AddComponent<SmoothGrid>();
    g->padding = {10.f, 5.f};
    g->cellSize = {100.f, 80.f};
    g->spacing = {10.f, 10.f};
    // A very large follow factor lets the cells reach their places within the two frames below, so
    // positions can be compared exactly.
    g->lerp = 1000.f;
    Step(2);
    EXPECT_EQ(g->columns, c.columns) << c.width;
    // The last row ends inside the grid: cells plus the spacing between rows.
    EXPECT_FLOAT_EQ(rt->sizeDelta().y, 5.f + 80.f * c.rows + 10.f * std::max(c.rows - 1, 0)) << c.children;
    // An empty grid has no last child, and GetChild would be asked for index -1. Its height is
    // just the padding of 5.
    if (c.children > 0) {
      const auto* last = rt->transform()->GetChild(c.children - 1)->GetComponent<RectTransform>();
      // Anchored y grows upwards, so it is negated to get the depth below the top edge. For 7
      // cells that is 185 + 80 = 265, exactly the grid's height.
      EXPECT_LE(-last->anchoredPosition().y + 80.f, rt->sizeDelta().y) << c.children;
    }
    if (c.children == 7) {
      // Index 6 in three columns is row 2, column 0: x is the padding, and y goes down by the
      // padding of 5 plus two row steps of 80 + 10.
      const Vector2 seventh = rt->transform()->GetChild(6)->GetComponent<RectTransform>()->anchoredPosition();
      EXPECT_EQ(seventh, Vector2(10.f, -5.f - 2 * 90.f));
    }
    Object::Destroy(rt->gameObject());
  }
}

TEST_F(WidgetsTest, AnchorPresetsTabsAndSpinners) {
  RectTransform* rt = UIFactory::CreateElement("Bar", canvas->transform());
  RectAnchorPresets::SetAnchor(rt, AnchorPresets::HorStretchMiddle, 0.f, 0.f);
  EXPECT_EQ(rt->anchorMin(), Vector2(0.f, 0.5f));
  EXPECT_EQ(rt->anchorMax(), Vector2(1.f, 0.5f));
  RectAnchorPresets::SetAnchor(rt, AnchorPresets::BottonCenter, {3.f, 4.f});
  EXPECT_EQ(rt->anchorMin(), Vector2(0.5f, 0.f));
  EXPECT_EQ(rt->anchoredPosition(), Vector2(3.f, 4.f));
  RectAnchorPresets::SetPivot(rt, PivotPresets::TopRight);
  EXPECT_EQ(rt->pivot(), Vector2(1.f, 1.f));

  Image* tab = UIFactory::CreateImage("Tab", canvas->transform(), Color::white);
  tab->gameObject()->AddComponent<CanvasGroup>();
  auto* t = tab->gameObject()->AddComponent<CanvasGroupTab>();
  t->dir = TabDirection::Left;
  const Vector3 shown = tab->transform()->position();
  Step(1);
  // Integer division again: 1280 / 50 is 25. A tab with direction Left hides by that much towards
  // negative x.
  EXPECT_EQ(t->hiddenPosition, shown - Vector3(1280 / 50, 0.f, 0.f));
  tab->gameObject()->SetActive(false);
  // On an inactive object the call only records the wanted state. No routine may be left set,
  // since it could not run there.
  t->SetActive(true);
  EXPECT_TRUE(t->active);
  EXPECT_FALSE(t->routine);

  // Shown, then hidden: the hide ends (alpha exactly 0) instead of easing towards 0 for ever.
  tab->gameObject()->SetActive(true);
  t->SetActive(true);
  StepSeconds(3.0);
  EXPECT_FLOAT_EQ(tab->GetComponent<CanvasGroup>()->alpha(), 1.f);
  EXPECT_FALSE(t->routine);
  t->SetActive(false);
  StepSeconds(20.0);
  EXPECT_EQ(tab->GetComponent<CanvasGroup>()->alpha(), 0.f);
  EXPECT_FALSE(t->routine);

  Image* spinner = UIFactory::CreateImage("Spinner", canvas->transform(), Color::white);
  auto* anim = spinner->gameObject()->AddComponent<GUIAnimation>();
  anim->anim = GUIAnimationKind::Rotate;
  anim->speed = 90.f;
  // The spinner must turn while the game is paused, so it cannot use scaled time. 90 degrees a
  // second for half a second gives 45, and the tolerance of 1.5 equals one sixtieth of a second of
  // turning.
  Time::SetTimeScale(0.f);
  StepSeconds(0.5);
  EXPECT_NEAR(spinner->transform()->localEulerAngles().z, 45.f, 1.5f);
  Time::SetTimeScale(1.f);
}

// The first target exists but is inactive, which is enough for the pin to pass it over. The label
// then takes C's position plus the offset: (1, 2, 3) + (0, 1, 0).
TEST_F(WidgetsTest, PinFollowsItsFallbackTarget) {
  GameObject* a = GameObject::Create("A");
  GameObject* c = GameObject::Create("C");
  c->transform()->SetPosition({1.f, 2.f, 3.f});
  a->SetActive(false);
  GameObject* label = GameObject::Create("Label");
  auto* pin = label->AddComponent<Pin>();
  pin->target = a->transform();
  pin->secondaryTarget2 = c->transform();
  pin->offset = {0.f, 1.f, 0.f};
  Step(1);
  EXPECT_EQ(label->transform()->position(), Vector3(1.f, 3.f, 3.f));
}

}  // namespace
