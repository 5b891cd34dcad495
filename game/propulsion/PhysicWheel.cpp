#include "game/propulsion/PhysicWheel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"

namespace game {

void PhysicWheel::FixedUpdate() {
  if (!body_) body_ = GetComponent<engine::Rigidbody>();
  // Each physics step, so the wheel spins up alike at any frame rate.
  if (body_ && speed != engine::Vector3::zero)
    body_->AddTorque(transform()->TransformDirection(speed), engine::ForceMode::Acceleration);
}

}  // namespace game
