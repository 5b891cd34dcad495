/*
 * Derives a UI element's rectangle from its parent's rectangle, anchors, pivot and size delta, and
 * keeps the anchored position and the Transform's local position in agreement. Sizes are worked
 * out on demand by walking up the parents. For positions, `lastLocal_` records where the Transform
 * was last left, so a difference from it reveals an outside move, which is folded back into
 * `anchoredPosition_`. Setters that can change the rectangle also resync the children, whose
 * anchors depend on it.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"

namespace engine {

Rect IntersectRects(const Rect& a, const Rect& b) {
  const float x0 = std::max(a.xMin(), b.xMin()), y0 = std::max(a.yMin(), b.yMin());
  const float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
  // Rectangles that only share an edge count as not meeting: x ranges 0..10 and 10..20 give x1 ==
  // x0 and so a zero size.
  if (x1 <= x0 || y1 <= y0) return {x0, y0, 0.f, 0.f};
  return Rect::MinMaxRect(x0, y0, x1, y1);
}

RectTransform* EnsureRect(GameObject* go) {
  if (auto* rt = go->GetComponent<RectTransform>()) return rt;
  return go->AddComponent<RectTransform>();
}

// The Transform's current position wins here: the anchored position is derived from it, so the
// Push that follows leaves the element in place.
void RectTransform::Awake() {
  const Vector3 local = transform()->localPosition();
  anchoredPosition_ = Vector2(local.x, local.y) - AnchorReference();
  Push();
}

void RectTransform::OnTransformParentChanged() { Sync(true); }

RectTransform* RectTransform::parentRect() const {
  Transform* p = transform()->parent();
  return p ? p->GetComponent<RectTransform>() : nullptr;
}

Vector2 RectTransform::ParentSize() const {
  RectTransform* p = parentRect();
  return p ? p->rect().size() : Vector2::zero;
}

// The point in the parent's space from which the anchored position is measured. With a parent
// spanning x -100..100, anchors 0 and 1 and a pivot of 0.25, it is -100 + 200 * 0.25 = -50.
Vector2 RectTransform::AnchorReference() const {
  RectTransform* p = parentRect();
  if (!p) return Vector2::zero;
  const Rect pr = p->rect();
  const Vector2 a = anchorMin_ + (anchorMax_ - anchorMin_) * pivot_;
  return pr.position() + pr.size() * a;
}

// With a parent 200 wide, anchors 0 and 1 and a size delta of -20, the width is 180; a pivot of
// 0.5 then puts the left edge at -90. Without a parent rectangle the size is the size delta alone.
Rect RectTransform::rect() const {
  const Vector2 size = ParentSize() * (anchorMax_ - anchorMin_) + sizeDelta_;
  return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

void RectTransform::Sync(bool recurse) const {
  const Vector3 local = transform()->localPosition();
  // Before the first Push `lastLocal_` holds no real position, so a difference from it must not
  // overwrite the anchored position.
  if (synced_ && local != lastLocal_) anchoredPosition_ = Vector2(local.x, local.y) - AnchorReference();
  Push();
  if (recurse) ChildrenChanged();
}

void RectTransform::Push() const {
  const Vector2 ref = AnchorReference();
  Vector3 local = transform()->localPosition();
  local.x = ref.x + anchoredPosition_.x;
  local.y = ref.y + anchoredPosition_.y;
  if (local != transform()->localPosition()) transform()->SetLocalPosition(local);
  lastLocal_ = transform()->localPosition();
  synced_ = true;
}

// A child without a RectTransform ends the walk. Elements below it find no parent rectangle, so
// they don't depend on this one.
void RectTransform::ChildrenChanged() const {
  for (Transform* c : transform()->children())
    if (auto* rt = c->GetComponent<RectTransform>()) rt->Sync(true);
}

Vector2 RectTransform::anchoredPosition() const {
  const Vector3 local = transform()->localPosition();
  if (synced_ && local != lastLocal_) {
    anchoredPosition_ = Vector2(local.x, local.y) - AnchorReference();
    lastLocal_ = local;
  }
  return anchoredPosition_;
}

// Children need no resync, since moving the element leaves its rectangle, and so their anchor
// points, unchanged in its own space.
void RectTransform::SetAnchoredPosition(const Vector2& v) {
  anchoredPosition_ = v;
  Push();
}

// The anchored position is read first, so a move made through the plain transform carries over.
void RectTransform::ChangeLayout(Vector2& field, const Vector2& v) {
  // Must come before the field is written: AnchorReference uses the anchors and the pivot, so an
  // outside move would otherwise be measured from the new reference point.
  anchoredPosition();
  field = v;
  Push();
  ChildrenChanged();
}

void RectTransform::SetAnchorMin(const Vector2& v) { ChangeLayout(anchorMin_, v); }

void RectTransform::SetAnchorMax(const Vector2& v) { ChangeLayout(anchorMax_, v); }

void RectTransform::SetPivot(const Vector2& v) { ChangeLayout(pivot_, v); }

void RectTransform::SetSizeDelta(const Vector2& v) { ChangeLayout(sizeDelta_, v); }

Vector2 RectTransform::offsetMin() const { return anchoredPosition() - sizeDelta_ * pivot_; }
Vector2 RectTransform::offsetMax() const { return anchoredPosition() + sizeDelta_ * (Vector2::one - pivot_); }

// Moves the lower-left corner and keeps the upper-right one. With size delta 100, pivot 0.5 and
// position 0, going from -50 to -30 gives size delta 80 and position 10, so offsetMax stays 50.
void RectTransform::SetOffsetMin(const Vector2& v) {
  const Vector2 off = v - offsetMin();
  sizeDelta_ = sizeDelta_ - off;
  anchoredPosition_ = anchoredPosition() + off * (Vector2::one - pivot_);
  Push();
  ChildrenChanged();
}

void RectTransform::SetOffsetMax(const Vector2& v) {
  const Vector2 off = v - offsetMax();
  sizeDelta_ = sizeDelta_ + off;
  anchoredPosition_ = anchoredPosition() + off * pivot_;
  Push();
  ChildrenChanged();
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
  const Vector2 parent = ParentSize();
  Vector2 sd = sizeDelta_;
  // Takes out the part of the size that the anchors supply: for 150 in a parent 200 wide with
  // anchors 0 and 1, the size delta becomes -50.
  sd[axis] = size - parent[axis] * (anchorMax_[axis] - anchorMin_[axis]);
  SetSizeDelta(sd);
}

void RectTransform::GetLocalCorners(Vector3 out[4]) const {
  const Rect r = rect();
  out[0] = {r.xMin(), r.yMin(), 0.f};
  out[1] = {r.xMin(), r.yMax(), 0.f};
  out[2] = {r.xMax(), r.yMax(), 0.f};
  out[3] = {r.xMax(), r.yMin(), 0.f};
}

void RectTransform::GetWorldCorners(Vector3 out[4]) const {
  Sync();
  GetLocalCorners(out);
  const Matrix4x4& m = transform()->localToWorldMatrix();
  for (int i = 0; i < 4; ++i) out[i] = m.MultiplyPoint3x4(out[i]);
}

Rect RectTransform::WorldRect() const {
  Vector3 c[4];
  GetWorldCorners(c);
  float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
  for (int i = 1; i < 4; ++i) {
    x0 = std::min(x0, c[i].x), x1 = std::max(x1, c[i].x);
    y0 = std::min(y0, c[i].y), y1 = std::max(y1, c[i].y);
  }
  return Rect::MinMaxRect(x0, y0, x1, y1);
}

bool RectTransform::ScreenPointToLocal(const Vector2& point, Vector2& local) const {
  Sync();
  const Matrix4x4 toLocal = transform()->worldToLocalMatrix();
  const Canvas* root = Canvas::RootOf(transform());
  const Camera* cam = root ? root->renderCamera() : nullptr;
  // Without a canvas camera the screen point is used directly as a world point.
  if (!cam) {
    const Vector3 p = toLocal.MultiplyPoint3x4(Vector3(point.x, point.y, 0.f));
    local = {p.x, p.y};
    return true;
  }
  // Where the camera's ray meets the element's plane (local z = 0).
  const Ray ray = cam->ScreenPointToRay(Vector3(point.x, point.y, 0.f));
  const Vector3 o = toLocal.MultiplyPoint3x4(ray.origin), d = toLocal.MultiplyVector(ray.direction);
  // A ray parallel to the plane never meets it, and the division below would blow up.
  if (std::fabs(d.z) < 1e-9f) return false;
  const float t = -o.z / d.z;
  // The plane lies behind the ray's origin.
  if (t < 0.f) return false;
  local = {o.x + d.x * t, o.y + d.y * t};
  return true;
}

Vector2 RectTransform::ScreenToLocal(const Vector2& point) const {
  Vector2 local;
  if (!ScreenPointToLocal(point, local)) return {1e9f, 1e9f};
  return local;
}

bool RectTransform::ContainsScreenPoint(const Vector2& point) const {
  const Vector3 s = transform()->lossyScale();
  // A zero scale can't be inverted to bring the point into local space.
  if (s.x == 0.f || s.y == 0.f) return false;
  Vector2 local;
  return ScreenPointToLocal(point, local) && rect().Contains(local);
}

}  // namespace engine
