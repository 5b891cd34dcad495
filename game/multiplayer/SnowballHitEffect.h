#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace game {

// Ends a snowball's splash once it has played: in a room its owner removes it for everyone, so a
// long battle does not fill the room's view ids with splashes nobody sees any more.
class SnowballHitEffect : public engine::Behaviour {
  TINKER_COMPONENT(SnowballHitEffect)
 public:
  float lifetime = 1.f;
  void Start() override;

 private:
  engine::Routine RemoveLater();
};

}  // namespace game
