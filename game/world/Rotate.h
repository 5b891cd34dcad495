#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace game {

// Turns its object steadily about its local axes.
class Rotate : public engine::Behaviour {
  TINKER_COMPONENT(Rotate)
 public:
  // Degrees per second about local x, y and z.
  engine::Vector3 speed;
  void Update() override;
};

}  // namespace game
