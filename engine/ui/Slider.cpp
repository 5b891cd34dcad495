/*
 * Keeps a number inside a range and mirrors it in the anchors of a fill and a handle. Presses and
 * drags go through UpdateDrag, which turns a screen point into a fraction of the track and passes
 * it on to Set. Set alone writes value_, then redraws and, if asked, notifies.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"

namespace engine {

float Slider::Clamp(float v) const {
  // Bounds given in the wrong order still work: min 10 and max 0 clamp to 0..10.
  v = Mathf::Clamp(v, std::min(min_, max_), std::max(min_, max_));
  if (whole_) v = Mathf::Round(v);
  return v;
}

float Slider::value() const { return whole_ ? Mathf::Round(value_) : value_; }

void Slider::SetMinValue(float v) {
  min_ = v;
  Set(value_, true);
  // Set skips its redraw when the value is unchanged, yet the fraction can still move: 5 in 0..10
  // shows at 0.5, but at 0.75 once min is -10.
  UpdateVisuals();
}
void Slider::SetMaxValue(float v) {
  max_ = v;
  Set(value_, true);
  UpdateVisuals();
}
void Slider::SetWholeNumbers(bool v) {
  whole_ = v;
  Set(value_, true);
  UpdateVisuals();
}

float Slider::normalizedValue() const {
  if (Mathf::Approximately(min_, max_)) return 0.f;
  return Mathf::InverseLerp(min_, max_, value());
}

void Slider::Set(float v, bool notify) {
  const float n = Clamp(v);
  // Compared after clamping, so dragging on past an end raises no more events.
  if (value_ == n) return;
  value_ = n;
  UpdateVisuals();
  if (notify) onValueChanged.Invoke(n);
}

void Slider::OnEnable() {
  Selectable::OnEnable();
  UpdateVisuals();
}

void Slider::UpdateVisuals() {
  const float n = normalizedValue();
  const int a = axis();
  if (RectTransform* fill = fillRect.get()) {
    Vector2 mn = fill->anchorMin(), mx = fill->anchorMax();
    // A reversed fill grows from the far end: a fraction of 0.3 spans anchors 0.7 to 1. The other
    // axis keeps its anchors.
    if (reversed())
      mn[a] = 1.f - n, mx[a] = 1.f;
    else
      mn[a] = 0.f, mx[a] = n;
    fill->SetAnchorMin(mn);
    fill->SetAnchorMax(mx);
  }
  if (RectTransform* handle = handleRect.get()) {
    Vector2 mn = handle->anchorMin(), mx = handle->anchorMax();
    mn[a] = mx[a] = reversed() ? 1.f - n : n;
    handle->SetAnchorMin(mn);
    handle->SetAnchorMax(mx);
  }
}

void Slider::UpdateDrag(const Vector2& screenPoint) {
  RectTransform* area = nullptr;
  // The handle's anchors are fractions of its parent, so that rect is the track to measure.
  if (RectTransform* h = handleRect.get()) area = h->parentRect();
  if (!area)
    if (RectTransform* f = fillRect.get()) area = f->parentRect();
  if (!area) area = GetComponent<RectTransform>();
  if (!area) return;
  const Rect r = area->rect();
  const Vector2 local = area->ScreenToLocal(screenPoint);
  const int a = axis();
  const float len = r.size()[a];
  if (len <= 0.f) return;
  // With a track starting at -100 and 200 long, a local 50 gives 150 / 200 = 0.75.
  float t = Mathf::Clamp01((local[a] - r.position()[a]) / len);
  if (reversed()) t = 1.f - t;
  SetNormalizedValue(t);
}

void Slider::OnPointerDown(PointerEventData& e) {
  Selectable::OnPointerDown(e);
  if (e.button != PointerButton::Left || !IsInteractable()) return;
  UpdateDrag(e.position);
}

void Slider::OnDrag(PointerEventData& e) {
  if (e.button != PointerButton::Left || !IsInteractable()) return;
  UpdateDrag(e.position);
}

}  // namespace engine
