#pragma once

#include "engine/core/Component.h"

namespace game {

// Marks the wheel bodies a tank track makes.
class TankTrackWheel : public engine::Behaviour {
  TINKER_COMPONENT(TankTrackWheel)
};

}  // namespace game
