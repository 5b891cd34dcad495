/*
 * Moves the transform in a straight line, without overshoot, and pulls any sideways offset to zero
 * too.
 */
#include "game/player/CameraZoom.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace game {

void CameraZoom::Update() {
  if (!cam) return;
  cam->SetLocalPosition(
      engine::Vector3::MoveTowards(cam->localPosition(), {0.f, 0.f, targetZoom}, speed * engine::Time::deltaTime()));
}

}  // namespace game
