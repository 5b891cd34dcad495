#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace game {

// Stand-in for the driver-seat camera rig with the member the drag pad writes: the touch look
// delta, read by the rig every frame. The camera rig replaces it.
class RyCameraControllerStandIn : public engine::Behaviour {
  TINKER_COMPONENT(RyCameraControllerStandIn)
 public:
  engine::Vector2 lookDelta;
};

}  // namespace game
