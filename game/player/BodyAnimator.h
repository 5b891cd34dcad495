#pragma once

#include <array>

#include "engine/core/Component.h"

namespace engine {
class Animator;
class Transform;
}  // namespace engine

namespace game::BriskFPController {

class FirstPersonController;

// Feeds the visible body model's animator from the first-person controller on its root.
class BodyAnimator : public engine::Behaviour {
  TINKER_COMPONENT(BodyAnimator)
 public:
  bool isMoving = false;
  bool isMovedForward = false;
  bool isCrouched = false;
  bool isClimbing = false;
  bool isFalling = false;
  float normalizedSpeed = 0.f;
  float radians = 0.f;
  float floorDistance = 0.f;
  float turn = 0.f;

  void Start() override;
  void LateUpdate() override;

 private:
  void UpdateState(float t);
  void UpdateBlend(float t);
  void ApplyParameters();

  engine::Ref<engine::Transform> root_;
  engine::Ref<engine::Animator> animator_;
  engine::Ref<FirstPersonController> controller_;
  float lastYaw_ = 0.f;
  float previousYaw_ = 0.f;
  // IsMoving, IsCrouched, IsClimbing, IsFalling, Turn, Radians, NormalizedSpeed, FloorDistance.
  std::array<int, 8> ids_{};
};

}  // namespace game::BriskFPController
