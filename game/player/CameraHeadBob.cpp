/*
 * Derives bob, sway and spring values from how far the object moved since the last physics step.
 * It moves nothing itself: the first-person controller reads the results when it places the
 * camera.
 */
#include "game/player/CameraHeadBob.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/player/FirstPersonController.h"
#include "game/player/MotionMath.h"

namespace game::BriskFPController {

using namespace engine;

void CameraHeadBob::Awake() { controller_ = gameObject()->GetComponent<FirstPersonController>(); }

void CameraHeadBob::FixedUpdate() { UpdateBob(Time::fixedDeltaTime()); }

void CameraHeadBob::UpdateBob(float dt) {
  // The velocity below divides by dt.
  if (dt <= 0.f) return;
  const bool climbing = controller_ && controller_->isClimbing();
  const bool grounded = controller_ && controller_->isGrounded();
  const Vector3 position = transform()->position();
  Vector3 vel = (position - previousPosition_) / dt;
  const Vector3 change = vel - previousVelocity_;
  previousVelocity_ = vel;
  previousPosition_ = position;
  // Must follow the lines above: the spring needs the vertical change, while the stride counts
  // only ground speed unless climbing.
  if (!climbing) vel.y = 0.f;

  // Landing from -8 to 0 is a change of +8, which kicks the spring downwards.
  springVelocity_ -= change.y;
  springVelocity_ -= springPosition_ * springElastic;
  springVelocity_ *= springDampen;
  springPosition_ = std::clamp(springPosition_ + springVelocity_ * dt, -0.32f, 0.32f);
  // Ends the last small swings, so the view comes to rest.
  if (std::fabs(springVelocity_) < 0.05f && std::fabs(springPosition_) < 0.05f) springVelocity_ = springPosition_ = 0.f;

  const float s = vel.magnitude();
  // Climbing strides count fourfold, airborne ones a quarter.
  const float stride = climbing ? s * 4.f : grounded ? s : s * 0.25f;
  headBobCycle_ += (stride / (1.f + stride * bobStrideSpeedLengthen)) * (dt / headBobFrequency);
  const float twoPi = 2.f * Mathf::PI;
  const float half = 0.5f * std::sin(twoPi * headBobCycle_);
  // Squaring gives two rises per cycle, one per foot, against a single sway from side to side.
  const float bobFactor = half * half;
  const float sway = std::cos(twoPi * headBobCycle_);
  headBobFade_ = MotionMath::DeadZone(Mathf::Lerp(headBobFade_, s < 0.1f ? 0.f : 1.f, dt), 0.0001f);

  xPos_ = -headBobFade_ * headBobSideMovement * sway;
  yPos_ = (1.f + stride * bobHeightSpeedMultiplier) * headBobFade_ * headBobHeight * bobFactor +
          springPosition_ * jumpLandMove;
  xTilt_ = springPosition_ * jumpLandTilt;
  yTilt_ = headBobFade_ * headBobSwayAngle * sway;
}

}  // namespace game::BriskFPController
