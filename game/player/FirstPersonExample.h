/*
 * Holds the tuning values, the frame-to-frame state and the component references behind the
 * example player. Public methods can be called from outside, such as by a button, while Update
 * drives Move and the look; both routes write the same private fields, which the getters report.
 */
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"

namespace engine {
class CharacterController;
class Transform;
}  // namespace engine

namespace game::BriskFPController {
class BriskInputManager;
class CameraHeadBob;
}  // namespace game::BriskFPController

namespace game::Examples {

// A self-contained touch first-person controller: walks with the kit's joystick, looks with its
// touchpad, jumps, crouches and throws small test bodies. Nothing in the game refers to it.
class FirstPersonExample : public engine::Behaviour {
  TINKER_COMPONENT(FirstPersonExample)
 public:
  float jumpForce = 2.5f;
  // Must stay negative: it is added to the vertical speed, and Jumping takes the root of jumpForce
  // * -2 * gravity.
  float gravity = -9.81f;
  engine::Ref<engine::Transform> toolInHand;
  // Degrees of lag shown by the tool. Looking, jumping and landing push it, and PlayerRotation
  // draws it back to 0.
  engine::Vector2 toolAngleOffset;
  bool isLanded = false;

  void Jumping();
  void PlayerFiring();
  void PlayerRotation(float x, float y);
  void Crouch();
  void SitDown();
  void StandUp();
  void SetSpeed(float speed);
  void Respawn();
  void ToolRotate() {}
  bool isCrouchedDown() const { return crouchedDown_; }

  float moveSpeed() const { return moveSpeed_; }
  bool autoRun() const { return autoRun_; }
  bool isCrouching() const { return isCrouching_; }
  float pitch() const { return pitch_; }
  engine::Vector3 velocity() const { return velocity_; }
  bool shotIsCube() const { return shotIsCube_; }
  bool canFire() const { return canFire_; }

  void Awake() override;
  void Update() override;

 private:
  void Move(float x, float y);
  engine::Routine CrouchRoutine(float targetHeight, float targetCenterY);

  float moveSpeed_ = 7.f;
  bool autoRun_ = false;
  // Also sets the crouched centre, at half this value.
  float crouchHeight_ = 1.5f;
  // Replaced in Awake by the controller's own height, so 2 holds only without a controller.
  float standingHeight_ = 2.f;
  engine::Vector3 standingCenter_;
  bool isCrouching_ = false;
  // Reported by isCrouchedDown; nothing here sets it.
  bool crouchedDown_ = false;
  // In degrees, kept within -60..60, and negated when written to the camera.
  float pitch_ = 0.f;
  // Holds jump and fall speed in y; walking is computed afresh from the stick and is not stored
  // here.
  engine::Vector3 velocity_;
  bool jumpRequested_ = false;
  bool canFire_ = true;
  // Advances only while canFire_ is false and returns to 0 when firing is allowed again.
  float fireTimer_ = 0.f;
  bool shotIsCube_ = false;
  engine::Vector3 toolRestPosition_;
  bool swayRight_ = true;
  float swayTimer_ = 0.f;
  float headBobScale_ = 0.65f;
  engine::Vector3 cameraOffset_;

  engine::Ref<engine::Transform> body_;
  engine::Ref<engine::Transform> camera_;
  engine::Ref<engine::CharacterController> controller_;
  engine::Ref<BriskFPController::BriskInputManager> input_;
  engine::Ref<BriskFPController::CameraHeadBob> headBob_;
  // Kept so that sitting down can stop a rise and standing up can stop a descent.
  engine::RoutineHandle crouchRoutine_;
  engine::RoutineHandle standRoutine_;
};

}  // namespace game::Examples
