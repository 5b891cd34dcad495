#pragma once

#include "engine/core/Component.h"

namespace game {

// The avatar's walk cycle (and with it the footstep events) runs at the blended walk amount of the
// animator's "Forward" and "Strafe", on every copy of the player.
class PlayerWalkCycle : public engine::Behaviour {
  TINKER_COMPONENT(PlayerWalkCycle)
 public:
  void Update() override;
};

}  // namespace game
