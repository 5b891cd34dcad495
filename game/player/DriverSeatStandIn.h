#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace game {

class PlayerController;

// Stand-in for the propulsion subsystem's driver seat, with the members the player reads: where
// the driver sits, where the first-person camera goes and who sits there. The seat part replaces it.
class DriverSeatStandIn : public engine::Behaviour {
  TINKER_COMPONENT(DriverSeatStandIn)
 public:
  engine::Vector3 center;
  engine::Vector3 FPCAmeraPos;
  engine::Ref<PlayerController> player;
};

}  // namespace game
