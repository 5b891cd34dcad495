#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"

namespace engine {
class Collider;
class ConfigurableJoint;
}  // namespace engine

namespace game {

// Stretches a spring model from its own position to a point on a target every physics step, and
// turns it toward that point.
class SpringScript : public engine::Behaviour {
  TINKER_COMPONENT(SpringScript)
 public:
  engine::Ref<engine::Transform> target;
  engine::Vector3 position;  // on the target, in its local frame
  float force = 1000.f;
  float distance = 0.f;
  engine::Ref<engine::ConfigurableJoint> joint;

  void Start() override;
  void FixedUpdate() override;

 private:
  engine::Ref<engine::Collider> collider_;
  engine::Ref<engine::Transform> helper_;
};

}  // namespace game
