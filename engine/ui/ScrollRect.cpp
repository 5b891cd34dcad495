/*
 * Turns drags, wheel input and leftover speed into the content's anchored position. A drag records
 * its start in OnBeginDrag, and OnDrag places the content from that start. LateUpdate samples the
 * speed during the drag and, once it ends, springs the content back or lets it coast.
 * CalculateOffset supplies the limits for these moves by comparing the content's bounds with the
 * view, both in the view's space. Listeners are told from LateUpdate, after the frame's movement.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace engine {

RectTransform* ScrollRect::ViewRect() const {
  if (RectTransform* v = viewport.get()) return v;
  return GetComponent<RectTransform>();
}

// Goes through world corners, so scale and rotation between content and view are included; a
// rotated content yields its bounding box.
Rect ScrollRect::ContentBounds() const {
  RectTransform* c = content.get();
  RectTransform* view = ViewRect();
  if (!c || !view) return {};
  Vector3 corners[4];
  c->GetWorldCorners(corners);
  const Matrix4x4 toView = view->transform()->worldToLocalMatrix();
  float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
  for (auto& w : corners) {
    const Vector3 p = toView.MultiplyPoint3x4(w);
    x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
  }
  return Rect::MinMaxRect(x0, y0, x1, y1);
}

// `delta` is a move not yet made. With a view of -100..100 and content at -150..150, a delta of 70
// puts the content at -80..220, so the offset is -20.
Vector2 ScrollRect::CalculateOffset(const Vector2& delta) const {
  Vector2 offset;
  if (movementType == MovementType::Unrestricted) return offset;
  const Rect view = ViewRect()->rect();
  Rect b = ContentBounds();
  b.x += delta.x, b.y += delta.y;
  for (int a = 0; a < 2; ++a) {
    if (a == 0 && !horizontal) continue;
    if (a == 1 && !vertical) continue;
    const float bmin = b.position()[a], bmax = RectMax(b)[a], vmin = view.position()[a], vmax = RectMax(view)[a];
    // Content smaller than the view stays at its top (or left) edge.
    if (bmax - bmin <= vmax - vmin) {
      // y grows upwards, so the top edge is the maximum while the left edge is the minimum.
      offset[a] = a == 0 ? vmin - bmin : vmax - bmax;
      continue;
    }
    if (bmin > vmin)
      offset[a] = vmin - bmin;
    else if (bmax < vmax)
      offset[a] = vmax - bmax;
  }
  return offset;
}

void ScrollRect::SetContentPosition(Vector2 pos) {
  RectTransform* c = content.get();
  if (!c) return;
  const Vector2 cur = c->anchoredPosition();
  if (!horizontal) pos.x = cur.x;
  if (!vertical) pos.y = cur.y;
  if (pos != cur) c->SetAnchoredPosition(pos);
}

Vector2 ScrollRect::normalizedPosition() const {
  Vector2 out;
  RectTransform* c = content.get();
  if (!c) return out;
  const Rect view = ViewRect()->rect();
  const Rect b = ContentBounds();
  for (int a = 0; a < 2; ++a) {
    const float range = b.size()[a] - view.size()[a];
    if (range <= 0.f) {
      // Content that fits has no range to divide by, so only the ends are reported: 1 when it sits
      // above or right of the view's lower edge, as short content held at the top does. The margin
      // absorbs rounding.
      out[a] = b.position()[a] > view.position()[a] + 0.001f ? 1.f : 0.f;
      continue;
    }
    // With a view 200 wide from -100 and content 500 wide from -250, the range is 300 and the
    // result 150 / 300 = 0.5.
    out[a] = (view.position()[a] - b.position()[a]) / range;
  }
  return out;
}

// The inverse of normalizedPosition on one axis. It writes to the content directly, so it also
// works on an axis where scrolling is switched off, and it doesn't clamp `v`. Content that fits
// the view is left alone.
void ScrollRect::SetNormalizedAxis(int axis, float v) {
  RectTransform* c = content.get();
  if (!c) return;
  const Rect view = ViewRect()->rect();
  const Rect b = ContentBounds();
  const float range = b.size()[axis] - view.size()[axis];
  if (range <= 0.f) return;
  const float wantMin = view.position()[axis] - v * range;
  Vector2 pos = c->anchoredPosition();
  pos[axis] += wantMin - b.position()[axis];
  c->SetAnchoredPosition(pos);
  // Otherwise coasting would carry the content away from the place just set.
  velocity_[axis] = 0.f;
}

void ScrollRect::SetNormalizedPosition(const Vector2& p) {
  SetNormalizedAxis(0, p.x);
  SetNormalizedAxis(1, p.y);
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) { velocity_ = Vector2::zero; }

void ScrollRect::OnBeginDrag(PointerEventData& e) {
  if (e.button != PointerButton::Left || !content) return;
  // From the press, so the content stays under the finger across the drag threshold.
  pointerStartLocal_ = ViewRect()->ScreenToLocal(e.pressPosition);
  contentStartPosition_ = content->anchoredPosition();
  dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
  // A drag that OnBeginDrag turned down, such as one with another button, is ignored here.
  if (!dragging_ || !content) return;
  const Vector2 local = ViewRect()->ScreenToLocal(e.position);
  // Measured from the start of the drag rather than the last event, so the damping below doesn't
  // build up from event to event.
  Vector2 pos = contentStartPosition_ + (local - pointerStartLocal_);
  const Vector2 offset = CalculateOffset(pos - content->anchoredPosition());
  if (movementType == MovementType::Clamped)
    pos = pos + offset;
  else if (movementType == MovementType::Elastic) {
    // Past the ends the content follows the pointer less and less.
    const Rect view = ViewRect()->rect();
    for (int a = 0; a < 2; ++a)
      if (offset[a] != 0.f) {
        // Adding the offset puts the content at its limit, then a damped part of the overshoot is
        // added back. With a view of 200, an overshoot of 100 becomes about 43; however far the
        // pointer goes, it stays below 200.
        const float size = view.size()[a];
        const float over = -offset[a];
        pos[a] += offset[a] +
                  (size > 0.f ? (1.f - 1.f / (std::fabs(over) * 0.55f / size + 1.f)) * size * Mathf::Sign(over) : 0.f);
      }
  }
  SetContentPosition(pos);
}

void ScrollRect::OnEndDrag(PointerEventData&) { dragging_ = false; }

void ScrollRect::OnScroll(PointerEventData& e) {
  if (!content) return;
  Vector2 delta = e.scrollDelta;
  delta.y *= -1.f;  // wheel up shows what is above
  // With one axis enabled, the larger wheel component drives it: (3, 1) becomes (0, 3), so a
  // sideways wheel still scrolls a vertical list.
  if (vertical && !horizontal) {
    if (std::fabs(delta.x) > std::fabs(delta.y)) delta.y = delta.x;
    delta.x = 0.f;
  }
  if (horizontal && !vertical) {
    if (std::fabs(delta.y) > std::fabs(delta.x)) delta.x = delta.y;
    delta.y = 0.f;
  }
  Vector2 pos = content->anchoredPosition() + delta * scrollSensitivity;
  // The wheel stops at the ends even in Elastic mode; only drags and coasting overshoot.
  if (movementType == MovementType::Clamped || movementType == MovementType::Elastic)
    pos = pos + CalculateOffset(pos - content->anchoredPosition());
  SetContentPosition(pos);
}

void ScrollRect::LateUpdate() {
  RectTransform* c = content.get();
  if (!c) return;
  const float dt = Time::unscaledDeltaTime();
  Vector2 pos = c->anchoredPosition();
  const Vector2 offset = CalculateOffset(Vector2::zero);
  if (!dragging_ && dt > 0.f) {
    // Springing back takes precedence over coasting, so elastic content that coasts past an end is
    // caught on a following frame.
    if (movementType == MovementType::Elastic && offset != Vector2::zero) {
      for (int a = 0; a < 2; ++a) {
        float v = velocity_[a];
        pos[a] = Mathf::SmoothDamp(pos[a], pos[a] + offset[a], v, elasticity, dt);
        if (std::fabs(pos[a] + offset[a] - c->anchoredPosition()[a]) < 0.5f)
          pos[a] = c->anchoredPosition()[a] + offset[a];
        velocity_[a] = v;
      }
    } else if (inertia && velocity_ != Vector2::zero) {
      // The power makes the decay independent of frame rate: at a rate of 0.135, a speed of 1000
      // falls to 135 after one second.
      velocity_ = velocity_ * std::pow(decelerationRate, dt);
      if (velocity_.sqrMagnitude() < 1.f) velocity_ = Vector2::zero;
      pos = pos + velocity_ * dt;
      if (movementType == MovementType::Clamped) pos = pos + CalculateOffset(pos - c->anchoredPosition());
    } else if (movementType == MovementType::Clamped) {
      // Brings resting content back when its size or the view's has changed.
      pos = pos + offset;
    }
    SetContentPosition(pos);
  }
  if (dragging_ && inertia && dt > 0.f) {
    const Vector2 v = (c->anchoredPosition() - prevPosition_) / dt;
    // Blending evens out jerky pointer motion: at a dt of 0.02 the new sample weighs 0.2.
    velocity_ = Vector2::Lerp(velocity_, v, dt * 10.f);
  }
  prevPosition_ = c->anchoredPosition();
  const Vector2 n = normalizedPosition();
  // Also catches positions set from code, which are reported here and not at the call.
  if (n != lastNotified_) {
    lastNotified_ = n;
    onValueChanged.Invoke(n);
  }
}

}  // namespace engine
