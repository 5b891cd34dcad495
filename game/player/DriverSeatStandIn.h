#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace game {

class Bearing;
class Mechanism;
class PlayerController;

// Stand-in for the propulsion subsystem's driver seat, with the members the player and the wire
// rules use: where the driver sits, where the first-person camera goes, who sits there, and what
// the seat steers, powers and lists as its buttons. The seat part replaces it.
class DriverSeatStandIn : public engine::Behaviour {
  TINKER_COMPONENT(DriverSeatStandIn)
 public:
  engine::Vector3 center;
  engine::Vector3 FPCAmeraPos;
  engine::Ref<PlayerController> player;
  std::vector<engine::Ref<Bearing>> Bearings;
  std::vector<engine::Ref<Mechanism>> mechanisms;
  std::vector<engine::Ref<engine::GameObject>> Buttons;
};

}  // namespace game
