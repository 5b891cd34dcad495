/*
 * Adds speed scaled by frame time, so the turning rate ignores the frame rate.
 */
#include "game/world/Rotate.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace game {

void Rotate::Update() {
  engine::Transform* t = transform();
  t->SetLocalEulerAngles(t->localEulerAngles() + speed * engine::Time::deltaTime());
}

}  // namespace game
