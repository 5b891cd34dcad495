#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/render/Rect.h"

namespace engine {

// The common part of two rectangles; zero size when they do not meet.
Rect IntersectRects(const Rect& a, const Rect& b);
inline Vector2 RectMax(const Rect& r) { return {r.xMax(), r.yMax()}; }

// The layout side of a UI element: anchors inside the parent's rectangle, a pivot, a size
// relative to the anchors. Position, rotation and scale stay on the object's Transform; the
// anchored position is kept in step with it, so code may move either.
class RectTransform final : public Component {
  TINKER_COMPONENT(RectTransform)
 public:
  RectTransform() = default;
  RectTransform(const RectTransform& other) = default;

  Vector2 anchorMin() const { return anchorMin_; }
  void SetAnchorMin(const Vector2& v);
  Vector2 anchorMax() const { return anchorMax_; }
  void SetAnchorMax(const Vector2& v);
  Vector2 pivot() const { return pivot_; }
  void SetPivot(const Vector2& v);
  Vector2 anchoredPosition() const;
  void SetAnchoredPosition(const Vector2& v);
  Vector2 sizeDelta() const { return sizeDelta_; }
  void SetSizeDelta(const Vector2& v);
  // Offsets of the lower-left and upper-right corners from their anchors.
  Vector2 offsetMin() const;
  void SetOffsetMin(const Vector2& v);
  Vector2 offsetMax() const;
  void SetOffsetMax(const Vector2& v);

  // In the element's own space, relative to its pivot.
  Rect rect() const;
  // Sets the size along one axis (0 = x, 1 = y) whatever the anchors.
  void SetSizeWithCurrentAnchors(int axis, float size);
  // Lower-left, upper-left, upper-right, lower-right, in world space (pixels for an overlay canvas).
  void GetWorldCorners(Vector3 out[4]) const;
  void GetLocalCorners(Vector3 out[4]) const;
  // A world rectangle that bounds the element (its corners' extent on the screen plane).
  Rect WorldRect() const;
  // Whether a screen point lies on the element, rotation and scale included. On a camera-space
  // canvas the point is cast through the canvas's camera.
  bool ContainsScreenPoint(const Vector2& point) const;
  // The screen point in the element's local space (relative to its pivot); false when a ray
  // through a camera-space canvas's camera misses the element's plane.
  bool ScreenPointToLocal(const Vector2& point, Vector2& local) const;
  // As above; a miss reads as a point far outside the element.
  Vector2 ScreenToLocal(const Vector2& point) const;

  RectTransform* parentRect() const;
  // Re-derives the anchored position from the Transform (after outside moves) and puts the
  // Transform where the anchors say; children follow when `recurse`.
  void Sync(bool recurse = false) const;
  void Awake() override;
  void OnTransformParentChanged() override;

 private:
  Vector2 ParentSize() const;
  Vector2 AnchorReference() const;
  void Push() const;
  void ChildrenChanged() const;
  void ChangeLayout(Vector2& field, const Vector2& v);

  Vector2 anchorMin_{0.5f, 0.5f};
  Vector2 anchorMax_{0.5f, 0.5f};
  Vector2 pivot_{0.5f, 0.5f};
  Vector2 sizeDelta_{100.f, 100.f};
  mutable Vector2 anchoredPosition_{0.f, 0.f};
  mutable Vector3 lastLocal_{0.f, 0.f, 0.f};
  mutable bool synced_ = false;
};

// The element's RectTransform, added when it has none.
RectTransform* EnsureRect(GameObject* go);

}  // namespace engine
