#pragma once

#include "engine/core/Component.h"
#include "game/functional/Explosion.h"

namespace game {

class MultiBlock;

// The charge of an explosive part: the template sets how far it reaches and how hard it pushes.
class Explosive : public engine::Behaviour {
  TINKER_COMPONENT(Explosive)
 public:
  BlastSettings blast;

  // Blows up once, at the part's centre, taking the part with it.
  void Explode();
  bool exploded() const { return exploded_; }

 private:
  bool exploded_ = false;
};

}  // namespace game
