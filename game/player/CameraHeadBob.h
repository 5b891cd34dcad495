/*
 * Holds the tuning and the latest results of the bob; readers get the values of the last physics
 * step through the getters.
 */
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace game::BriskFPController {

class FirstPersonController;

// Head bob, sway and a landing spring from the body's motion; its cycle also times the footsteps.
class CameraHeadBob : public engine::Behaviour {
  TINKER_COMPONENT(CameraHeadBob)
 public:
  float headBobFrequency = 1.5f;
  float headBobHeight = 0.35f;
  float headBobSwayAngle = 0.5f;
  float headBobSideMovement = 0.075f;
  float bobHeightSpeedMultiplier = 0.35f;
  float bobStrideSpeedLengthen = 0.35f;
  float jumpLandMove = 2.f;
  float jumpLandTilt = 35.f;
  // Both spring factors apply once per step without dt, so a different physics step changes how
  // the spring feels.
  float springElastic = 1.25f;
  float springDampen = 0.77f;

  float headBobCycle() const { return headBobCycle_; }
  float xPos() const { return xPos_; }
  float yPos() const { return yPos_; }
  float xTilt() const { return xTilt_; }
  float yTilt() const { return yTilt_; }
  float springPosition() const { return springPosition_; }

  void Awake() override;
  void FixedUpdate() override;
  void UpdateBob(float dt);

 private:
  engine::Ref<FirstPersonController> controller_;
  float springPosition_ = 0.f;
  float springVelocity_ = 0.f;
  float headBobFade_ = 0.f;
  // Taken before the vertical part is removed, so landings show up in the next difference.
  engine::Vector3 previousVelocity_;
  engine::Vector3 previousPosition_;
  // Counted in whole cycles, not radians, and never wrapped; footstep timing relies on it only
  // growing.
  float headBobCycle_ = 0.f;
  float xPos_ = 0.f, yPos_ = 0.f, xTilt_ = 0.f, yTilt_ = 0.f;
};

}  // namespace game::BriskFPController
