/*
 * Eases a colour panel in and out, tracks which swatch is selected, and lays out grid children by
 * width. A swatch reports its number to the panel on pointer release, and the panel fades the old
 * selection down and the new one up. Fades and slides run as routines, with the handle kept so
 * that a new one replaces the one before it.
 */
#include "game/shell/ColorPanelScript.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Screen.h"

namespace game {

using namespace engine;

Vector3 ColorPanelScript::HiddenPosition() const {
  // The drop scales with the screen: at a height of 1000 the hidden panel sits 20 units below
  // home.
  return homePosition - Vector3(0.f, static_cast<float>(Screen::height() / 50), 0.f);
}

void ColorPanelScript::Start() {
  canvasGroup = GetComponent<CanvasGroup>();
  panelRect = GetComponent<RectTransform>();
  // Must be read before the panel is moved to its hidden place at the end of Start, since both
  // positions derive from it.
  homePosition = transform()->position();
  for (int i = 0; i < transform()->childCount(); ++i) {
    auto* b = transform()->GetChild(i)->GetComponent<ColorButtonScript>();
    if (!b) continue;
    b->number = i;
    swatchButtons.push_back(Ref<ColorButtonScript>(b));
    Color c = b->image() ? b->image()->color() : Color::white;
    // ColorButtonScript::Start dims the swatch image to 0.3 alpha, so the stored colour is made
    // opaque whichever Start ran first.
    c.a = 1.f;
    colors.push_back(c);
  }
  ChangeColor(0);
  transform()->SetPosition(HiddenPosition());
  transform()->SetLocalScale(Vector3::zero);
  if (canvasGroup) {
    canvasGroup->SetAlpha(0.f);
    canvasGroup->blocksRaycasts = false;
  }
}

void ColorPanelScript::ChangeColor(int index) {
  for (auto& b : swatchButtons)
    if (b) b->SetActive(false);
  // An index outside the list is stored too: no swatch lights up and GetColor answers white.
  selectedIndex = index;
  if (index >= 0 && index < static_cast<int>(swatchButtons.size()) && swatchButtons[index])
    swatchButtons[index]->SetActive(true);
}

Color ColorPanelScript::GetColor() const {
  if (selectedIndex < 0 || selectedIndex >= static_cast<int>(colors.size())) return Color::white;
  return colors[selectedIndex];
}

void ColorPanelScript::SetActive(bool show) {
  if (!gameObject()->activeInHierarchy()) return;
  // Two easings running at once would pull alpha, position and scale in opposite directions.
  StopRoutine(routine_);
  routine_ = StartRoutine(ShowHide(show));
}

Routine ColorPanelScript::ShowHide(bool show) {
  if (!canvasGroup) canvasGroup = GetComponent<CanvasGroup>();
  if (!panelRect) panelRect = GetComponent<RectTransform>();
  // Switched before the fade begins, so a closing panel lets clicks through from the start.
  if (canvasGroup) canvasGroup->blocksRaycasts = show;
  const float speed = 10.f;
  for (;;) {
    // Hiding runs at half speed: in a frame of 0.02 s a showing panel covers 0.2 of the remaining
    // way, a hiding one 0.1.
    const float k = (show ? speed : speed * 0.5f) * Time::deltaTime();
    const float target = show ? 1.f : 0.f;
    CanvasGroup* g = canvasGroup.get();
    if (g) g->SetAlpha(Mathf::Lerp(g->alpha(), target, k));
    transform()->SetPosition(Vector3::Lerp(transform()->position(), show ? homePosition : HiddenPosition(), k));
    transform()->SetLocalScale(Vector3::Lerp(transform()->localScale(), show ? Vector3::one : Vector3::zero, k));
    // Alpha decides when the easing is over. Without a canvas group there is nothing to measure,
    // so the loop ends after one step and a shown panel goes straight to its place.
    if (!g || Mathf::Approximately(g->alpha(), target)) {
      if (g) g->SetAlpha(target);
      // A shown panel sits exactly in its place, whatever rounding the easing left.
      if (show) {
        transform()->SetPosition(homePosition);
        transform()->SetLocalScale(Vector3::one);
      }
      co_return;
    }
    co_await NextFrame();
  }
}

ColorPanelScript* ColorButtonScript::panel() {
  if (!panel_) panel_ = GetComponentInParent<ColorPanelScript>(true);
  return panel_.get();
}

Image* ColorButtonScript::image() {
  if (!image_) image_ = GetComponent<Image>();
  return image_.get();
}

void ColorButtonScript::Start() {
  if (Image* img = image()) {
    Color c = img->color();
    c.a = 0.3f;
    img->SetColor(c);
  }
}

void ColorButtonScript::SetActive(bool selected) {
  StopRoutine(routine_);
  routine_ = StartRoutine(FadeTo(selected ? 1.f : 0.3f));
}

Routine ColorButtonScript::FadeTo(float target) {
  for (;;) {
    Image* img = image();
    if (!img) co_return;
    Color c = img->color();
    // The target repeats the current red, green and blue, so only alpha moves: from 0.3 towards 1
    // with a frame of 0.02 s gives 0.37.
    img->SetColor(Color::Lerp(c, Color(c.r, c.g, c.b, target), Time::deltaTime() * 5.f));
    if (Mathf::Approximately(img->color().a, target)) {
      c = img->color();
      // Easing only comes close to the target, so the last step writes it exactly.
      c.a = target;
      img->SetColor(c);
      co_return;
    }
    co_await NextFrame();
  }
}

void ColorButtonScript::OnPointerUp(PointerEventData&) {
  if (ColorPanelScript* p = panel()) p->ChangeColor(number);
}

namespace Brassmoth::Interface {

int SmoothGrid::RowsFor(int n) const {
  // A partly filled last row takes its height too, so the grid never cuts its last children off.
  return (n + columns - 1) / columns;
}

void SmoothGrid::Update() {
  if (!rect_) rect_ = EnsureRect(gameObject());
  RectTransform* rt = rect_.get();
  const float W = rt->sizeDelta().x;
  // The first count ignores spacing; the second takes off the gaps that count would need. With
  // width 310, cells of 100, spacing 10 and no padding, the first gives 3, then (310 - 20) / 100
  // gives 2. The lower bound of 1 keeps the divisions by columns valid.
  const int c0 = std::clamp(static_cast<int>(std::floor((W - padding.x) / cellSize.x)), 1, 9999);
  columns = std::clamp(static_cast<int>(std::floor((W - padding.x - spacing.x * (c0 - 1)) / cellSize.x)), 1, 9999);
  const int n = transform()->childCount();
  // Rows and the spacing between them, so the last row is inside the grid's own height.
  const int rows = RowsFor(n);
  rt->SetSizeDelta({W, padding.y + cellSize.y * rows + spacing.y * std::max(rows - 1, 0)});
  for (int i = 0; i < n; ++i) {
    Transform* child = transform()->GetChild(i);
    // Rects are cached by child. An entry whose rect has gone is looked up again, so a stale one
    // is not used.
    auto it = childRects.find(child);
    if (it == childRects.end() || !it->second)
      it = childRects.insert_or_assign(child, Ref<RectTransform>(EnsureRect(child->gameObject()))).first;
    RectTransform* cr = it->second.get();
    const int col = i % columns, row = i / columns;
    // Rows go downwards, hence the negative y. With 3 columns, child 4 lands in column 1, row 1.
    const Vector2 target(padding.x + col * (cellSize.x + spacing.x), -padding.y - row * (cellSize.y + spacing.y));
    cr->SetAnchoredPosition(Vector2::Lerp(cr->anchoredPosition(), target, lerp * Time::deltaTime()));
  }
}

}  // namespace Brassmoth::Interface

}  // namespace game
