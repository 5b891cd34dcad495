#pragma once

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace game {

// Turns a model's head and eyes towards a point one metre ahead of a chosen head transform.
class HeadIK : public engine::Behaviour, public engine::AnimatorIKReceiver {
  TINKER_COMPONENT(HeadIK)
 public:
  bool enable = true;
  float lerp = 10.f;
  float a = 1.f;
  float b = 0.2f;
  float c = 1.f;
  float d = 0.7f;
  engine::Ref<engine::Transform> head;
  engine::Vector3 lookTarget;

  void Start() override;
  void OnAnimatorIK(int layerIndex) override;

 private:
  engine::Ref<engine::Animator> animator_;
};

}  // namespace game
