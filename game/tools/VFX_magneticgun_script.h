#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class ParticleSystem;
}

namespace game {

// The controller tool's beam. It is switched by the emission rates of its particle systems, not
// by starting and stopping them, so particles already out live their time.
class VFX_magneticgun_script : public engine::Behaviour {
  TINKER_COMPONENT(VFX_magneticgun_script)
 public:
  // The particle systems whose emission is switched, and the rate each had at start.
  std::vector<engine::Ref<engine::ParticleSystem>> emissions;
  std::vector<float> rates;
  bool isActive = false;

  void Enable();
  void Disable();

  void Start() override;
};

}  // namespace game
