/*
 * Passes drag movement to the camera rig; without the reset at the end, the last movement would
 * stay set.
 */
#include "game/player/FPTouchLook.h"

#include "game/player/RyCameraController.h"

namespace game {

void FPTouchLook::OnDrag(engine::PointerEventData& e) {
  if (ryCameraController) ryCameraController->lookDelta = e.delta;
}

void FPTouchLook::OnEndDrag(engine::PointerEventData&) {
  if (ryCameraController) ryCameraController->lookDelta = engine::Vector2::zero;
}

}  // namespace game
