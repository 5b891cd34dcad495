/*
 * Turns finger events into view rotation and camera zoom through callbacks. Pointers are tracked
 * only while zoom is on: pressing adds one, dragging updates it and lifting removes it.
 */
#include "game/player/TouchLook.h"

#include <algorithm>

#include "game/player/PlayerLook.h"

namespace game {

using namespace engine;

void TouchLook::OnPointerDown(PointerEventData& e) {
  if (!zoom) return;
  pointers.push_back(e);
  // Starting from the current spacing keeps the first zoom step from jumping.
  if (pointers.size() >= 2) pinchDistance = Vector2::Distance(pointers.front().position, e.position);
}

void TouchLook::OnDrag(PointerEventData& e) {
  if (multiplayerLook) multiplayerLook->Rotate(e.delta.x, e.delta.y);
  if (!cameraRotate) return;
  for (auto& p : pointers)
    if (p.pointerId == e.pointerId) p.position = e.position;
  if (!zoom || (cameraActive && !cameraActive()) || pointers.size() < 2) {
    cameraRotate(e.delta.x, e.delta.y);
    return;
  }
  // Only the newest finger produces zoom steps; another finger's drag just updates its stored
  // position above.
  if (pointers.back().pointerId != e.pointerId) return;
  const float d = Vector2::Distance(pointers.front().position, e.position);
  // Spreading from 200 to 250 gives -1, and pinching back gives +1.
  if (cameraAddZoom) cameraAddZoom((pinchDistance - d) / 50.f);
  pinchDistance = d;
}

void TouchLook::OnPointerUp(PointerEventData& e) {
  if (!zoom) return;
  std::erase_if(pointers, [&](const PointerEventData& p) { return p.pointerId == e.pointerId; });
}

}  // namespace game
