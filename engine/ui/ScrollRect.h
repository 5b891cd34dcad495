#pragma once

#include "engine/core/Component.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIEvent.h"

namespace engine {

enum class MovementType { Unrestricted, Elastic, Clamped };

// Moves a content element inside a viewport by drag and wheel. The viewport (the element itself
// when none is set) should carry a mask to clip the content.
class ScrollRect final : public Behaviour,
                         public IInitializePotentialDragHandler,
                         public IBeginDragHandler,
                         public IDragHandler,
                         public IEndDragHandler,
                         public IScrollHandler {
  TINKER_COMPONENT(ScrollRect)
 public:
  Ref<RectTransform> content;
  Ref<RectTransform> viewport;
  bool horizontal = true, vertical = true;
  MovementType movementType = MovementType::Elastic;
  float elasticity = 0.1f;
  bool inertia = true;
  float decelerationRate = 0.135f;
  float scrollSensitivity = 20.f;
  UIEvent<Vector2> onValueChanged;

  // 0 is the left or bottom end of the content, 1 the right or top end.
  Vector2 normalizedPosition() const;
  void SetNormalizedPosition(const Vector2& p);
  float horizontalNormalizedPosition() const { return normalizedPosition().x; }
  float verticalNormalizedPosition() const { return normalizedPosition().y; }
  void SetHorizontalNormalizedPosition(float v) { SetNormalizedAxis(0, v); }
  void SetVerticalNormalizedPosition(float v) { SetNormalizedAxis(1, v); }
  Vector2 velocity() const { return velocity_; }
  void StopMovement() { velocity_ = Vector2::zero; }

  void OnInitializePotentialDrag(PointerEventData& e) override;
  void OnBeginDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnEndDrag(PointerEventData& e) override;
  void OnScroll(PointerEventData& e) override;
  void LateUpdate() override;

 private:
  RectTransform* ViewRect() const;
  // Content bounds in the viewport's space.
  Rect ContentBounds() const;
  // How far the content must move so that it covers the view again (zero when it does).
  Vector2 CalculateOffset(const Vector2& delta) const;
  void SetContentPosition(Vector2 pos);
  void SetNormalizedAxis(int axis, float v);

  Vector2 pointerStartLocal_;
  Vector2 contentStartPosition_;
  Vector2 velocity_;
  Vector2 prevPosition_;
  Vector2 lastNotified_{-1.f, -1.f};
  bool dragging_ = false;
};

}  // namespace engine
