/*
 * Declares a slider whose value setters and pointer handlers all end in the private Set. The range
 * and the whole-number flag have setters because a change to them must clamp the value again. The
 * rect references and the direction are plain fields, so after writing one, call UpdateVisuals to
 * show it.
 */
#pragma once

#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

// A value between `minValue` and `maxValue`, shown by a fill and a handle and set by pressing
// or dragging along the slider.
class Slider final : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
  TINKER_COMPONENT(Slider)
 public:
  UIEvent<float> onValueChanged;
  Ref<RectTransform> fillRect;
  Ref<RectTransform> handleRect;
  SliderDirection direction = SliderDirection::LeftToRight;

  float minValue() const { return min_; }
  void SetMinValue(float v);
  float maxValue() const { return max_; }
  void SetMaxValue(float v);
  bool wholeNumbers() const { return whole_; }
  void SetWholeNumbers(bool v);
  float value() const;
  void SetValue(float v) { Set(v, true); }
  // Still clamps and redraws; only the event is left out.
  void SetValueWithoutNotify(float v) { Set(v, false); }
  float normalizedValue() const;
  // In a range of 10..30, 0.25 gives 15. A fraction outside 0..1 is caught by the clamp in Set.
  void SetNormalizedValue(float v) { SetValue(min_ + (max_ - min_) * v); }

  void OnPointerDown(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnInitializePotentialDrag(PointerEventData& e) override { (void)e; }
  void OnEnable() override;

  void UpdateVisuals();

 private:
  void Set(float v, bool notify);
  float Clamp(float v) const;
  void UpdateDrag(const Vector2& screenPoint);
  // Index into a Vector2: 0 for x, 1 for y.
  int axis() const {
    return direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft ? 0 : 1;
  }
  // True when the minimum lies at the right or top end, where the anchor is 1.
  bool reversed() const {
    return direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
  }

  float min_ = 0.f, max_ = 1.f, value_ = 0.f;
  bool whole_ = false;
};

}  // namespace engine
