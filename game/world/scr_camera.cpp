#include "game/world/scr_camera.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace game {

void scr_camera::Update() {
  engine::Vector3 e = transform()->eulerAngles();
  // The sine is added every frame, unscaled: the sway drifts, as the showcase has always shown it.
  e.y += std::sin(engine::Time::realtimeSinceStartup()) * rotate_amount;
  transform()->SetEulerAngles(e);
}

}  // namespace game
