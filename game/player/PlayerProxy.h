#pragma once

#include "engine/core/Component.h"

namespace game {

class PlayerController;

// On a collider of the player model: a hit on it counts as a hit on that player.
class PlayerProxy : public engine::Behaviour {
  TINKER_COMPONENT(PlayerProxy)
 public:
  engine::Ref<PlayerController> player;
};

}  // namespace game
