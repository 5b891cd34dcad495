/*
 * Moves its rect with the pointer by an offset taken at the press, and hands the rect to the
 * linked controls on release if it ended near where it started.
 */
#include "game/shell/DragAndDropButton.h"

#include "engine/ui/RectTransform.h"
#include "game/shell/CustumizeControls.h"

namespace game {

using namespace engine;

RectTransform* DragAndDropButton::rect() {
  if (!rect_) rect_ = GetComponent<RectTransform>();
  return rect_.get();
}

void DragAndDropButton::OnPointerDown(PointerEventData& e) {
  if (custumizeControls) custumizeControls->HideSlider();
  RectTransform* r = rect();
  if (!r) return;
  pressPosition = r->anchoredPosition();
  // Keeps the grip point: rect at 100 and pointer at 130 give -30, so a drag to 150 puts the rect
  // at 120.
  grabOffset = r->anchoredPosition() - e.position;
}

void DragAndDropButton::OnDrag(PointerEventData& e) {
  if (RectTransform* r = rect()) r->SetAnchoredPosition(grabOffset + e.position);
}

void DragAndDropButton::OnPointerUp(PointerEventData&) {
  RectTransform* r = rect();
  if (!r) return;
  if (Vector2::Distance(pressPosition, r->anchoredPosition()) < kTapDistance && custumizeControls)
    custumizeControls->SetSize(r);
}

}  // namespace game
