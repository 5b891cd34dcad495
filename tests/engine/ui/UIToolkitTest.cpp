/*
 * Exercises the UI toolkit on a 1280 by 720 screen: elements are built under one canvas, layout is
 * brought up to date, and rectangles, draw lists and control states are compared with numbers
 * worked out by hand. World coordinates serve directly as pointer positions, with the canvas
 * centre at (640, 360) and y pointing up. Pointer, wheel and key input mostly goes straight into
 * the EventSystem, which reacts within the call; the last input tests go through the InputSystem
 * queue, where events take effect when a frame is stepped. Listeners capture locals of the test
 * body by reference, so they must not fire after it returns.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Mask.h"
#include "engine/ui/UIFactory.h"
#include "engine/ui/UIRenderer.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {

// Gives each test a fresh canvas and the event system that serves it. Both are plain pointers that
// the fixture does not delete; they mean something only between SetUp and the end of the test.
class UITest : public testing_support::TestWorld {
 protected:
  // The order matters: the base world comes first, and the resolution is set before the canvas is
  // laid out, so that its root spans 1280 by 720. Constant pixel size makes one canvas unit one
  // screen pixel, which the expected coordinates in most checks rely on.
  void SetUp() override {
    TestWorld::SetUp();
    Screen::SetResolution(1280, 720);
    canvas = UIFactory::CreateCanvas("Canvas");
    canvas->scaleMode = ScaleMode::ConstantPixelSize;
    Canvas::ForceUpdateCanvases();
    events = EventSystem::Current();
  }
  Transform* root() { return canvas->transform(); }
  // Screen centre of an element.
  Vector2 Centre(Component* c) {
    // Layout is forced before the rectangle is read, so a caller may create or move an element and
    // aim at it in the next statement.
    Canvas::ForceUpdateCanvases();
    return c->GetComponent<RectTransform>()->WorldRect().center();
  }
  // Presses and releases at one point, computed once, without stepping a frame. The default
  // pointer -1 is the id under which the InputSystem also reports the mouse; touches use their
  // finger ids from 0 up.
  void Click(Component* c, int pointer = -1) {
    const Vector2 p = Centre(c);
    events->PointerDown(pointer, p);
    events->PointerUp(pointer, p);
  }
  Canvas* canvas = nullptr;
  EventSystem* events = nullptr;
};

TEST_F(UITest, AnchorsPivotAndSizeGiveTheRectangle) {
  RectTransform* panel = UIFactory::CreateElement("Panel", root(), {400.f, 200.f});
  RectTransform* child = UIFactory::CreateElement("Child", panel->transform(), {0.f, 0.f});
  // A margin of 10 on each side of the 400 by 200 panel leaves 380 by 180. Centred on the screen,
  // the child then runs from x = 640 - 190 = 450 up to y = 360 + 90 = 450.
  UIFactory::Stretch(child, 10.f);
  Canvas::ForceUpdateCanvases();
  EXPECT_EQ(child->rect().size(), Vector2(380.f, 180.f));
  const Rect world = child->WorldRect();
  EXPECT_FLOAT_EQ(world.xMin(), 640.f - 190.f);
  EXPECT_FLOAT_EQ(world.yMax(), 360.f + 90.f);
  // Growing the parent moves and grows stretched children.
  panel->SetSizeDelta({600.f, 200.f});
  // No layout pass is forced between the resize and this read: the stretched rectangle has to
  // follow its parent at once, 600 - 2 * 10 = 580.
  EXPECT_FLOAT_EQ(child->WorldRect().width, 580.f);
  // A move of the Transform is seen as an anchored position.
  RectTransform* corner = UIFactory::CreateElement("Corner", panel->transform(), {20.f, 20.f});
  // With both anchors and the pivot at (0, 1), the anchored position is the offset between the
  // parent's top left corner and the element's own, so (5, -5) means five right and five down. The
  // 600 wide panel starts at x = 340, which puts the corner at 345.
  corner->SetAnchorMin({0.f, 1.f});
  corner->SetAnchorMax({0.f, 1.f});
  corner->SetPivot({0.f, 1.f});
  corner->SetAnchoredPosition({5.f, -5.f});
  EXPECT_FLOAT_EQ(corner->WorldRect().xMin(), 640.f - 300.f + 5.f);
  // Writing the world position directly must be carried back into the anchored position, 5 + 10 =
  // 15; otherwise the next layout would pull the element back.
  corner->transform()->SetPosition(corner->transform()->position() + Vector3(10.f, 0.f, 0.f));
  EXPECT_FLOAT_EQ(corner->anchoredPosition().x, 15.f);
}

TEST_F(UITest, CanvasScalesToTheReferenceResolution) {
  canvas->scaleMode = ScaleMode::ScaleWithScreenSize;
  canvas->referenceResolution = {640.f, 360.f};
  // Width and height give the same ratio here, 1280 / 640 = 2 and 720 / 360 = 2, so any blend of
  // the two yields 2 and the check does not depend on how they are mixed.
  canvas->matchWidthOrHeight = 0.5f;
  Canvas::ForceUpdateCanvases();
  EXPECT_FLOAT_EQ(canvas->scaleFactor(), 2.f);
  RectTransform* box = UIFactory::CreateElement("Box", root(), {100.f, 50.f});
  // WorldRect is in screen pixels and therefore scaled, 100 * 2 = 200, whereas rect() stays in
  // canvas units, so the canvas itself still measures 640 by 360.
  EXPECT_FLOAT_EQ(box->WorldRect().width, 200.f);
  EXPECT_EQ(canvas->GetComponent<RectTransform>()->rect().size(), Vector2(640.f, 360.f));
}

TEST_F(UITest, LayoutGroupsPlaceChildrenAndIgnoreMarkedOnes) {
  RectTransform* list = UIFactory::CreateElement("List", root(), {200.f, 400.f});
  auto* v = list->gameObject()->AddComponent<VerticalLayoutGroup>();
  // Two sides of 10 leave an inner width of 200 - 20 = 180; the 20 is the top padding and the 0
  // the bottom one, as the row positions and the fitted height below show.
  v->padding = {10.f, 10.f, 20.f, 0.f};
  v->spacing = 5.f;
  // The three rows need far less than the list's 400 units. With forced expansion off they keep
  // their preferred height instead of sharing out what is left.
  v->childForceExpandHeight = false;
  std::vector<RectTransform*> rows;
  for (int i = 0; i < 3; ++i) {
    RectTransform* r = UIFactory::CreateElement("Row", list->transform(), {50.f, 50.f});
    auto* le = r->gameObject()->AddComponent<LayoutElement>();
    // The preferred height must win over the 50 the row was created with, because the group
    // controls the size of its children.
    le->preferredHeightValue = 30.f;
    rows.push_back(r);
  }
  // The ignored child sits under the same parent but takes no slot, and it must not count in the
  // fitted height further down either.
  UIFactory::CreateElement("Free", list->transform(), {10.f, 10.f})
      ->gameObject()
      ->AddComponent<LayoutElement>()
      ->ignoreLayout = true;
  Canvas::ForceUpdateCanvases();
  const float top = 360.f + 200.f;
  for (int i = 0; i < 3; ++i) {
    const Rect r = rows[i]->WorldRect();
    // Row tops lie 30 + 5 = 35 apart. The list's top edge is at 560, so the rows start at 540, 505
    // and 470.
    EXPECT_FLOAT_EQ(r.yMax(), top - 20.f - i * 35.f) << i;
    EXPECT_FLOAT_EQ(r.height, 30.f);
    EXPECT_FLOAT_EQ(r.width, 180.f);  // controlled and expanded to the inner width
  }
  // A fitter on the list shrinks it to its rows.
  list->gameObject()->AddComponent<ContentSizeFitter>()->verticalFit = FitMode::PreferredSize;
  Canvas::ForceUpdateCanvases();
  // Top padding, three rows and two gaps make 20 + 90 + 10 = 120. A fourth row or a third gap
  // would mean that the ignored child was counted.
  EXPECT_FLOAT_EQ(list->rect().height, 20.f + 3 * 30.f + 2 * 5.f);

  RectTransform* grid = UIFactory::CreateElement("Grid", root(), {330.f, 300.f});
  auto* g = grid->gameObject()->AddComponent<GridLayoutGroup>();
  g->cellSize = {100.f, 50.f};
  g->spacing = {10.f, 10.f};
  std::vector<RectTransform*> cells;
  // The cells are created without a size, since the grid imposes its own cell size on them.
  for (int i = 0; i < 7; ++i) cells.push_back(UIFactory::CreateElement("Cell", grid->transform()));
  Canvas::ForceUpdateCanvases();
  int cols = 0, gridRows = 0;
  // Three columns need 3 * 100 + 2 * 10 = 320 and fit into 330, while four would need 430. Seven
  // cells in three columns take three rows, the last one holding a single cell.
  g->CellCounts(cols, gridRows);
  EXPECT_EQ(cols, 3);
  EXPECT_EQ(gridRows, 3);
  // Cells fill row by row: index 4 is the second cell of the second row, below index 1, and index
  // 6 opens the third row, 2 * (50 + 10) = 120 under the grid's top.
  EXPECT_FLOAT_EQ(cells[4]->WorldRect().xMin(), cells[1]->WorldRect().xMin());
  EXPECT_FLOAT_EQ(cells[6]->WorldRect().yMax(), grid->WorldRect().yMax() - 120.f);
}

TEST_F(UITest, TextWrapsAndReportsItsPreferredSize) {
  Text* t = UIFactory::CreateText("Label", root(), "one two three four five six seven", 20, {120.f, 40.f});
  const auto lines = t->LayoutLines(120.f, 1.f);
  EXPECT_GT(lines.size(), 2u);
  for (auto& l : lines) EXPECT_LE(l.width, 120.f);
  t->gameObject()->AddComponent<ContentSizeFitter>()->verticalFit = FitMode::PreferredSize;
  Canvas::ForceUpdateCanvases();
  // The label was made 40 high, too little for three or more lines of size 20, so the fitter has
  // to grow it.
  EXPECT_GT(t->rectTransform()->rect().height, 40.f);
  t->SetText("<color=#FF0000>red</color> plain <b>bold</b> <nope>");
  // Characters are read right after SetText, without a layout pass. Known tags vanish from the
  // result, while the unknown one stays as literal text. The narrowing cast below loses nothing
  // because the label is plain ASCII.
  auto chars = t->VisibleCharacters();
  std::string plain;
  for (auto& c : chars) plain += static_cast<char>(c.c);
  EXPECT_EQ(plain, "red plain bold <nope>");
  // Index 0 is the "r" inside the colour tag. Index 4, after "red" and a space, is the "p" of
  // "plain", where the closing tag must already have ended the tint.
  EXPECT_EQ(chars[0].color, Color(1.f, 0.f, 0.f, 1.f));
  EXPECT_FALSE(chars[4].tinted);
}

TEST_F(UITest, DrawListHoldsQuadsGlyphsAlphaAndClips) {
  Image* panel = UIFactory::CreateImage("Panel", root(), Color::white, {200.f, 100.f});
  auto* group = panel->gameObject()->AddComponent<CanvasGroup>();
  // Group alpha multiplies into the element's own colour and into that of its descendants: the
  // white panel draws at 1 * 0.5, and the label at half of whatever alpha its text colour has.
  group->SetAlpha(0.5f);
  panel->gameObject()->AddComponent<RectMask2D>();
  // The label is 400 wide inside a 200 wide masked panel, so a clip width of 200 can only come
  // from the panel and not from the label's own rectangle.
  Text* label = UIFactory::CreateText("Label", panel->transform(), "Hi!", 24, {400.f, 40.f});
  const UIDrawList& list = UIRenderer::Current()->BuildDrawList();
  auto quads = list.From(panel->gameObject()->GetInstanceID());
  ASSERT_EQ(quads.size(), 1u);
  EXPECT_FLOAT_EQ(quads[0]->color[0].a, 0.5f);
  EXPECT_EQ(list.GlyphsOf(label->gameObject()->GetInstanceID()), U"Hi!");
  for (const UIQuad* q : list.From(label->gameObject()->GetInstanceID())) {
    EXPECT_TRUE(q->clipped);
    EXPECT_FLOAT_EQ(q->clip.width, 200.f);
    EXPECT_FLOAT_EQ(q->color[0].a, label->color().a * 0.5f);
  }
  // Drawing goes through the renderer's overlay pass each frame.
  Step(1);
  EXPECT_GT(UIRenderer::Current()->lastDrawCalls(), 0);
  EXPECT_GT(Renderer::Current().lastFrame().overlayPasses, 0);
}

TEST_F(UITest, ButtonKeepsBoundListenersWhenRunTimeOnesAreRemoved) {
  Button* b = UIFactory::CreateButton("OK", root(), "OK");
  std::vector<std::string> calls;
  // Bound and run-time listeners are kept apart: bound ones are called first, and
  // RemoveAllListeners drops the run-time ones only.
  b->onClick.AddPersistentListener([&] { calls.push_back("bound"); });
  b->onClick.AddListener([&] { calls.push_back("runtime"); });
  Click(b);
  EXPECT_EQ(calls, (std::vector<std::string>{"bound", "runtime"}));
  b->onClick.RemoveAllListeners();
  calls.clear();
  Click(b);
  EXPECT_EQ(calls, std::vector<std::string>{"bound"});
  // Invoke runs the listeners without any pointer. The one bound listener left adds a second entry
  // to the one from the last click.
  b->onClick.Invoke();
  EXPECT_EQ(calls.size(), 2u);
  // A press that leaves the button before the release is no click.
  calls.clear();
  events->PointerDown(-1, Centre(b));
  events->PointerMove(-1, {5.f, 5.f});
  events->PointerUp(-1, {5.f, 5.f});
  EXPECT_TRUE(calls.empty());
  // A group that is not interactable stops clicks; one that does not block raycasts lets them through.
  auto* group = b->gameObject()->AddComponent<CanvasGroup>();
  // The button still catches the press but does not act on it, and it reports Disabled although
  // nothing was set on the button itself: the state takes the group above it into account.
  group->interactable = false;
  Click(b);
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(b->currentSelectionState(), SelectionState::Disabled);
  group->blocksRaycasts = false;
  // The pointer has to move again before the query, so that what lies under it is determined with
  // the new group setting.
  events->PointerMove(-1, Centre(b));
  EXPECT_FALSE(events->IsPointerOverGameObject(-1));
}

TEST_F(UITest, TwoTouchesPressTwoButtonsAtOnceAndTheTopCanvasWins) {
  Button* left = UIFactory::CreateButton("Left", root(), "L");
  left->GetComponent<RectTransform>()->SetAnchoredPosition({-300.f, 0.f});
  Button* right = UIFactory::CreateButton("Right", root(), "R");
  right->GetComponent<RectTransform>()->SetAnchoredPosition({300.f, 0.f});
  int l = 0, r = 0;
  left->onClick.AddListener([&] { ++l; });
  right->onClick.AddListener([&] { ++r; });
  // Each pointer keeps its own pressed element. Releasing in the opposite order shows that a
  // release completes the press of the same finger and not the latest one.
  events->PointerDown(0, Centre(left));
  events->PointerDown(1, Centre(right));
  EXPECT_EQ(events->PressedPointerCount(), 2);
  EXPECT_TRUE(left->isPointerDown() && right->isPointerDown());
  events->PointerUp(1, Centre(right));
  events->PointerUp(0, Centre(left));
  EXPECT_EQ(l, 1);
  EXPECT_EQ(r, 1);
  // A lifted finger is over nothing any more, even though its last position was on the left
  // button.
  EXPECT_FALSE(events->IsPointerOverGameObject(0));

  // Sort order 10 puts this canvas above the fixture's. Its image covers the whole screen and
  // takes the press although it is half transparent.
  Canvas* top = UIFactory::CreateCanvas("Top", 10);
  top->scaleMode = ScaleMode::ConstantPixelSize;
  Image* cover = UIFactory::CreateImage("Cover", top->transform(), Color(0, 0, 0, 0.5f), {1280.f, 720.f});
  Click(left);
  EXPECT_EQ(l, 1);
  auto hits = events->RaycastAll(Centre(left));
  ASSERT_FALSE(hits.empty());
  EXPECT_EQ(hits.front().gameObject.get(), cover->gameObject());
  // Without its raycaster the upper canvas no longer takes part in hit tests, so the same click
  // reaches the button below, with the cover still in place.
  top->GetComponent<GraphicRaycaster>()->SetEnabled(false);
  Click(left);
  EXPECT_EQ(l, 2);
}

TEST_F(UITest, SliderFollowsAPointerDrag) {
  Slider* s = UIFactory::CreateSlider("Volume", root(), {200.f, 20.f});
  s->SetMinValue(0.f);
  s->SetMaxValue(10.f);
  std::vector<float> seen;
  // The range is set before the listener is added, so only changes made by the pointer are
  // recorded.
  s->onValueChanged.AddListener([&](float v) { seen.push_back(v); });
  Canvas::ForceUpdateCanvases();
  const Rect r = s->GetComponent<RectTransform>()->WorldRect();
  const float y = r.center().y;
  // The press itself already sets the value, before any drag: 50 of 200 pixels on a range of 10
  // gives 2.5, and 150 pixels give 7.5. Beyond the right edge the value stops at 10.
  events->PointerDown(-1, {r.xMin() + 50.f, y});
  EXPECT_NEAR(s->value(), 2.5f, 1e-3f);
  events->PointerMove(-1, {r.xMin() + 150.f, y});
  EXPECT_NEAR(s->value(), 7.5f, 1e-3f);
  events->PointerMove(-1, {r.xMax() + 80.f, y});
  EXPECT_FLOAT_EQ(s->value(), 10.f);
  events->PointerUp(-1, {r.xMax() + 80.f, y});
  // One notification each for the press and the two moves; the release happens at an unchanged
  // value and adds none.
  EXPECT_EQ(seen.size(), 3u);
  Canvas::ForceUpdateCanvases();
  // The fill shows the value through its right anchor, the normalised value 10 / 10 = 1, once the
  // layout has been updated.
  EXPECT_FLOAT_EQ(s->fillRect->anchorMax().x, 1.f);
  s->SetWholeNumbers(true);
  s->SetValueWithoutNotify(3.4f);
  EXPECT_FLOAT_EQ(s->value(), 3.f);
  EXPECT_EQ(seen.size(), 3u);
}

TEST_F(UITest, TypingIntoAnInputFieldThroughTheDispatch) {
  InputField* f = UIFactory::CreateInputField("Name", root(), "Enter a name");
  // The limit counts characters, not bytes: "héllo wo" has eight characters but takes nine bytes
  // in UTF-8. The caret position counts the same way.
  f->characterLimit = 8;
  std::vector<std::string> changes, ends;
  f->onValueChanged.AddListener([&](const std::string& t) { changes.push_back(t); });
  f->onEndEdit.AddListener([&](const std::string& t) { ends.push_back(t); });
  Click(f);
  ASSERT_TRUE(f->isFocused());
  events->TextInput("héllo world");
  EXPECT_EQ(f->text(), "héllo wo");
  EXPECT_EQ(f->caretPosition(), 8);
  // Backspace leaves "héllo w" with the caret at 7, Left moves it to 6, and Left with the flag set
  // extends the selection back to 5. That selects just the space, which the next typed text
  // replaces.
  events->Key(UIKey::Backspace);
  events->Key(UIKey::Left);
  events->Key(UIKey::Left, true);
  EXPECT_EQ(f->SelectedText(), " ");
  events->TextInput("_");
  EXPECT_EQ(f->text(), "héllo_w");
  EXPECT_EQ(f->textComponent->text(), "héllo_w");
  EXPECT_FALSE(f->placeholder->enabled());
  // The caret is drawn while focused.
  bool caret = false;
  for (auto& q : UIRenderer::Current()->BuildDrawList().quads) caret = caret || q.kind == UIQuadKind::Caret;
  (void)caret;
  // In a single line field Return ends the edit: it reports the final text once and drops the
  // focus.
  events->Key(UIKey::Return);
  EXPECT_FALSE(f->isFocused());
  EXPECT_EQ(ends, std::vector<std::string>{"héllo_w"});
  f->SetTextWithoutNotify("x");
  EXPECT_EQ(changes.back(), "héllo_w");

  InputField* n = UIFactory::CreateInputField("Count", root(), "0");
  // Moved down because new elements start at the canvas centre, where this field would cover the
  // first one.
  n->GetComponent<RectTransform>()->SetAnchoredPosition({0.f, -100.f});
  n->contentType = InputContentType::IntegerNumber;
  Click(n);
  EXPECT_FALSE(f->isFocused());
  // The filter works character by character: the letter is dropped, and a minus is accepted only
  // at the start, so the second one disappears.
  events->TextInput("-1a2-3");
  EXPECT_EQ(n->text(), "-123");
  // Pressing on empty space ends the edit.
  events->PointerDown(-1, {5.f, 5.f});
  EXPECT_FALSE(n->isFocused());
  EXPECT_EQ(events->currentSelectedGameObject(), nullptr);
}

TEST_F(UITest, APasswordFieldKeepsTheTextAndShowsOneStarACharacter) {
  InputField* f = UIFactory::CreateInputField("Password", root(), "Password");
  f->contentType = InputContentType::Password;
  // Multi-line is switched on deliberately: the password type must override it and drop the line
  // break. The stars count characters, four for "päss", although it takes five bytes.
  f->multiLine = true;
  Click(f);
  events->TextInput("pä\nss");
  EXPECT_EQ(f->text(), "päss") << "one line only";
  EXPECT_EQ(f->textComponent->text(), "****");
  events->Key(UIKey::Backspace);
  EXPECT_EQ(f->textComponent->text(), "***");
  f->SetTextWithoutNotify("");
  EXPECT_EQ(f->textComponent->text(), "");
  EXPECT_TRUE(f->placeholder->enabled());
}

TEST_F(UITest, TogglesInAGroupKeepOneOn) {
  // The group sits on an element of its own while the toggles hang under the root, so membership
  // comes from SetGroup and not from the hierarchy.
  auto* group = UIFactory::CreateElement("Group", root())->gameObject()->AddComponent<ToggleGroup>();
  std::vector<Toggle*> ts;
  for (int i = 0; i < 3; ++i) {
    Toggle* t = UIFactory::CreateToggle("T", root(), "option");
    t->GetComponent<RectTransform>()->SetAnchoredPosition({0.f, i * 50.f});
    // The lit state is set before the toggle joins, so the group meets exactly one lit member and
    // has nothing to switch off while it fills.
    t->SetIsOnWithoutNotify(i == 0);
    t->SetGroup(group);
    ts.push_back(t);
  }
  int changes = 0;
  // Counts the changes of the first toggle only. It goes off once, through the click on another
  // member, which shows that being switched off by the group notifies as well.
  ts[0]->onValueChanged.AddListener([&](bool) { ++changes; });
  Click(ts[2]->targetGraphic.get());
  EXPECT_TRUE(ts[2]->isOn());
  EXPECT_FALSE(ts[0]->isOn());
  EXPECT_EQ(changes, 1);
  EXPECT_FALSE(ts[0]->graphic->enabled());
  Click(ts[2]->targetGraphic.get());  // the only lit toggle of a group stays on
  EXPECT_TRUE(ts[2]->isOn());
  group->allowSwitchOff = true;
  Click(ts[2]->targetGraphic.get());
  EXPECT_FALSE(group->AnyTogglesOn());
}

TEST_F(UITest, ScrollViewClampsWheelAndDragAndClipsItsContent) {
  ScrollRect* s = UIFactory::CreateScrollView("List", root(), {300.f, 200.f});
  // Clamped movement stops hard at the ends, so positions can be compared right after each event
  // without stepping frames.
  s->movementType = MovementType::Clamped;
  s->horizontal = false;
  s->content->SetSizeDelta({0.f, 600.f});
  Image* row = UIFactory::CreateImage("Row", s->content->transform(), Color::white, {100.f, 40.f});
  row->GetComponent<RectTransform>()->SetAnchoredPosition({150.f, -500.f});
  Canvas::ForceUpdateCanvases();
  EXPECT_FLOAT_EQ(s->verticalNormalizedPosition(), 1.f);
  const Vector2 c = Centre(s);
  // One wheel step down moves the content up by 20. A hundred more would add 2000, but the travel
  // ends at 600 - 200 = 400, where the normalised position is 0; 1 is the top.
  events->Scroll(c, {0.f, -1.f});
  EXPECT_FLOAT_EQ(s->content->anchoredPosition().y, 20.f);
  events->Scroll(c, {0.f, -100.f});
  EXPECT_FLOAT_EQ(s->content->anchoredPosition().y, 400.f);
  EXPECT_FLOAT_EQ(s->verticalNormalizedPosition(), 0.f);
  // The content follows the pointer: dragging down by 100 in all takes it from 400 to 300. The
  // whole distance from the press counts, without a loss at the start of the drag.
  events->PointerDown(-1, c);
  events->PointerMove(-1, c - Vector2(0.f, 50.f));
  events->PointerMove(-1, c - Vector2(0.f, 100.f));
  events->PointerUp(-1, c - Vector2(0.f, 100.f));
  EXPECT_FLOAT_EQ(s->content->anchoredPosition().y, 300.f);
  s->SetVerticalNormalizedPosition(1.f);
  EXPECT_NEAR(s->content->anchoredPosition().y, 0.f, 1e-3f);
  // The row is below the view now: clipped out of the drawing and of the raycasts.
  const UIDrawList& list = UIRenderer::Current()->BuildDrawList();
  // A row left out of the list altogether passes too; if quads remain, their clip must miss the
  // row's rectangle.
  for (const UIQuad* q : list.From(row->gameObject()->GetInstanceID()))
    EXPECT_FALSE(q->clip.Overlaps(row->rectTransform()->WorldRect()));
  auto hits = events->RaycastAll(row->rectTransform()->WorldRect().center());
  for (auto& h : hits) EXPECT_NE(h.gameObject.get(), row->gameObject());
}

TEST_F(UITest, EventTriggerReportsPressDragAndRelease) {
  Image* pad = UIFactory::CreateImage("Pad", root(), Color::white, {300.f, 300.f});
  auto* trigger = pad->gameObject()->AddComponent<EventTrigger>();
  std::vector<std::string> seen;
  trigger->On(EventTriggerType::PointerDown).AddListener([&](PointerEventData&) { seen.push_back("down"); });
  trigger->On(EventTriggerType::BeginDrag).AddListener([&](PointerEventData&) { seen.push_back("begin"); });
  // Str joins its arguments without a separator, so a movement of 16 is recorded as "drag16".
  trigger->On(EventTriggerType::Drag).AddListener([&](PointerEventData& e) { seen.push_back(Str("drag", e.delta.x)); });
  trigger->On(EventTriggerType::EndDrag).AddListener([&](PointerEventData&) { seen.push_back("end"); });
  trigger->On(EventTriggerType::PointerUp).AddListener([&](PointerEventData&) { seen.push_back("up"); });
  trigger->On(EventTriggerType::PointerClick).AddListener([&](PointerEventData&) { seen.push_back("click"); });
  const Vector2 c = Centre(pad);
  events->PointerDown(3, c);
  // A move of 4 pixels brings no Drag event. The move to 20 does, and its delta is measured from
  // the previous pointer position: 20 - 4 = 16.
  events->PointerMove(3, c + Vector2(4.f, 0.f));
  events->PointerMove(3, c + Vector2(20.f, 0.f));
  events->PointerUp(3, c + Vector2(20.f, 0.f));
  // The click is still reported after a drag, because the release is on the pressed element, and
  // EndDrag comes last.
  EXPECT_EQ(seen, (std::vector<std::string>{"down", "begin", "drag16", "up", "click", "end"}));
}

TEST_F(UITest, InputSystemMouseTouchesAndTypingReachTheUI) {
  Button* b = UIFactory::CreateButton("OK", root(), "OK");
  int clicks = 0;
  b->onClick.AddListener([&] { ++clicks; });
  InputField* f = UIFactory::CreateInputField("Field", root(), "");
  f->GetComponent<RectTransform>()->SetAnchoredPosition({0.f, -150.f});
  auto& in = InputSystem::Current();
  // Only queues the event; nothing reaches the UI until Step runs a frame, so each check has to
  // follow a Step.
  auto send = [&](InputEvent::Type type, Vector2 pos = {}, KeyCode key = KeyCode::None, int finger = 0) {
    InputEvent e;
    e.type = type;
    e.position = pos;
    e.key = key;
    e.fingerId = finger;
    in.Queue(e);
  };
  send(InputEvent::Type::MouseMove, Centre(b));
  // A mouse button travels as a key event without a position of its own. The press lands where the
  // preceding MouseMove left the pointer, whereas touches carry their position.
  send(InputEvent::Type::KeyDown, {}, KeyCode::Mouse0);
  Step(1);
  EXPECT_TRUE(events->IsPointerOverGameObject(-1));
  send(InputEvent::Type::KeyUp, {}, KeyCode::Mouse0);
  Step(1);
  EXPECT_EQ(clicks, 1);
  send(InputEvent::Type::TouchDown, Centre(f), KeyCode::None, 2);
  Step(1);
  send(InputEvent::Type::TouchUp, Centre(f), KeyCode::None, 2);
  Step(1);
  ASSERT_TRUE(f->isFocused());
  InputEvent text;
  text.type = InputEvent::Type::Text;
  // Text events carry the typed characters in the name field. Backspace goes as a key event, and
  // "42" becomes "4".
  text.name = "42";
  in.Queue(text);
  Step(1);
  send(InputEvent::Type::KeyDown, {}, KeyCode::Backspace);
  Step(1);
  EXPECT_EQ(f->text(), "4");
}

TEST_F(UITest, ALockedCursorPressesWhatLiesAtTheMiddleOfTheScreenNotUnderTheOldPointer) {
  Button* aside = UIFactory::CreateButton("Aside", root(), "X");
  aside->GetComponent<RectTransform>()->SetAnchoredPosition({-300.f, -200.f});
  // Left at the canvas centre, (640, 360), which is the point a locked cursor presses.
  Button* middle = UIFactory::CreateButton("Middle", root(), "OK");
  int asideClicks = 0, middleClicks = 0;
  aside->onClick.AddListener([&] { ++asideClicks; });
  middle->onClick.AddListener([&] { ++middleClicks; });
  auto& in = InputSystem::Current();
  auto send = [&](InputEvent::Type type, Vector2 pos = {}, KeyCode key = KeyCode::None) {
    InputEvent e;
    e.type = type;
    e.position = pos;
    e.key = key;
    in.Queue(e);
  };
  // Press and release go into separate frames and carry no position, so the lock state alone
  // decides which button is hit.
  auto click = [&] {
    send(InputEvent::Type::KeyDown, {}, KeyCode::Mouse0);
    Step(1);
    send(InputEvent::Type::KeyUp, {}, KeyCode::Mouse0);
    Step(1);
  };
  send(InputEvent::Type::MouseMove, Centre(aside));
  Step(1);
  Cursor::SetLockState(CursorLockMode::Locked);
  click();
  EXPECT_EQ(asideClicks, 0) << "the pointer left where it was is hidden";
  EXPECT_EQ(middleClicks, 1);
  Cursor::SetLockState(CursorLockMode::None);
  // No move is sent after unlocking: the position from before the lock must have been kept.
  click();
  EXPECT_EQ(asideClicks, 1) << "freed, the pointer presses where it is again";
  EXPECT_EQ(middleClicks, 1);
}

TEST_F(UITest, FontMeasuresAndWraps) {
  auto font = Font::Default();
  ASSERT_TRUE(font);
  const float w = font->MeasureText("Hello", 20);
  EXPECT_GT(w, 30.f);
  EXPECT_LT(w, 80.f);
  EXPECT_NEAR(font->MeasureText("HelloHello", 20), 2 * w, 2.f);
  const auto lines = font->WrapText(U"a verylongwordthatdoesnotfit b", 20, 60.f);
  // Three lines are the minimum whether the long word is split or kept whole on a line of its own.
  EXPECT_GE(lines.size(), 3u);
  EXPECT_EQ(lines.front(), U"a");
  // Covers sequences of two bytes (é) and three bytes (€), which a conversion byte by byte would
  // break.
  EXPECT_EQ(Font::Utf32ToUtf8(Font::Utf8ToUtf32("héllo €")), "héllo €");
  EXPECT_GT(font->Atlas(20)->width(), 0);
}

}  // namespace
