#pragma once

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace game {

// Turns a player's name tag toward the viewing camera.
class MultiplayerNicknamePin : public engine::Behaviour {
  TINKER_COMPONENT(MultiplayerNicknamePin)
 public:
  engine::Ref<engine::Transform> target;
  void LateUpdate() override;
};

}  // namespace game
