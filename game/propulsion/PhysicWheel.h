#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class Rigidbody;
}

namespace game {

// Spins its body: a constant torque in the object's own axes, independent of the body's mass.
class PhysicWheel : public engine::Behaviour {
  TINKER_COMPONENT(PhysicWheel)
 public:
  engine::Vector3 speed;

  void FixedUpdate() override;

 private:
  engine::Ref<engine::Rigidbody> body_;
};

}  // namespace game
