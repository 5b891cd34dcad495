#pragma once

#include "engine/core/Component.h"

namespace game {

// Spins its object about its own up axis.
class Spiner : public engine::Behaviour {
  TINKER_COMPONENT(Spiner)
 public:
  float spinForce = 0.f;
  void Update() override;
};

}  // namespace game
