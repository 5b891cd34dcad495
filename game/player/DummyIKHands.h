#pragma once

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"

namespace game {

// Pins both hands of an animated model to two target poses, from the first IK pass on.
class DummyIKHands : public engine::Behaviour, public engine::AnimatorIKReceiver {
  TINKER_COMPONENT(DummyIKHands)
 public:
  engine::Ref<engine::Transform> leftHandTarget;
  engine::Ref<engine::Transform> rightHandTarget;

  void Start() override;
  void OnAnimatorIK(int layerIndex) override;

 private:
  engine::Ref<engine::Animator> animator_;
};

}  // namespace game
