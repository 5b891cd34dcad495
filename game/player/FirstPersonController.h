/*
 * Declares a first-person player component: public tuning fields, per-frame engine callbacks, and
 * a block of private state that the const getters expose. The movement, look and crouch code sits
 * behind the private methods, so callers act through Jump, Crouch, Freeze and PlayerRotation and
 * read results through the getters. The getters defined inline here compute nothing; they hand
 * back what was last stored in the matching field.
 */
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {
// Forward declarations are enough for the pointers, references and Ref members below. Code that
// looks inside one of these types has to include its real header.
class AudioSource;
class CharacterController;
class Transform;
struct ControllerColliderHit;
}  // namespace engine

namespace game::BriskFPController {

class BriskInputManager;
class CameraHeadBob;
class FootstepSFXManager;
class Ladder;

// The self-contained first-person player: walks, runs, crouches, jumps, falls with a damage
// message, climbs ladders, pushes loose bodies and looks around. Its companions sit on its object.
class FirstPersonController : public engine::Behaviour {
  TINKER_COMPONENT(FirstPersonController)
 public:
  // The tuning fields are public and plain, so a write takes effect with no check or notification.
  // The values here are defaults for a new component.
  bool canWalk = true;
  float walkSpeed = 4.25f;
  float backwardsSpeed = 0.6f;
  float sidewaysSpeed = 0.7f;
  float inAirSpeed = 0.35f;
  bool canRun = true;
  float runSpeed = 8.75f;
  bool canCrouch = true;
  float crouchSpeed = 0.45f;
  float crouchHeight = 1.25f;
  bool canJump = true;
  float jumpForce = 5.f;
  bool canClimb = true;
  float climbingSpeed = 0.8f;
  bool useHeadBob = true;
  float posForce = 0.65f;
  float tiltForce = 0.85f;
  float gravityMultiplier = 2.f;
  float fallingDistanceToDamage = 3.f;
  float fallingDamageMultiplier = 3.5f;
  // Held as text, so the compiler does not check that a function of this name exists.
  std::string damageFunction = "TakeDamage";
  float stepInterval = 0.5f;
  float lookSmooth = 1.f;
  float maxLookAngleY = 65.f;
  engine::Vector3 cameraOffset{0.f, 1.f, 0.f};

  void Jump();
  void Crouch();
  void Freeze();
  void PlayerRotation(float horizontal, float vertical);

  engine::Transform* getTransform() const { return transform(); }
  // Gives the raw pointer out of the Ref. Until cameraTransform_ has been assigned there is no
  // camera behind it, so test it before use.
  engine::Transform* cameraTransform() const { return cameraTransform_.get(); }
  // Returned by value: the caller gets a snapshot that does not follow later changes.
  engine::Vector3 velocity() const { return velocity_; }
  float velocitySize() const { return velocitySize_; }
  float speedPercent() const { return speedPercent_; }
  engine::Vector2 deltaPosition() const { return deltaPosition_; }
  float deltaAngle() const { return deltaAngle_; }
  // Returned by reference, unlike the vectors above: it shows later updates and must not be kept
  // beyond the component's lifetime. Copy it to hold on to one particular hit.
  const engine::RaycastHit& floorHit() const { return floorHit_; }
  float floorDistance() const { return floorDistance_; }
  bool isGrounded() const { return isGrounded_; }
  bool isClimbing() const { return isClimbing_; }
  bool isMoving() const { return isMoving_; }
  bool isMoveForward() const { return isMoveForward_; }
  bool isRunning() const { return isRunning_; }
  bool isJumping() const { return isJumping_; }
  bool isFalling() const { return isFalling_; }
  bool isCrouched() const { return isCrouched_; }
  bool crouchBusy() const { return crouchBusy_; }
  engine::Vector3 moveVelocity() const { return moveVelocity_; }
  engine::Vector2 lookAngles() const { return lookAngles_; }
  float fallDistance() const { return fallDistance_; }
  Ladder* ladder() const;

  // Marked override, so a signature that drifts from engine::Behaviour fails to compile instead of
  // silently never being called.
  void Awake() override;
  void Start() override;
  void Update() override;
  void LateUpdate() override;
  void FixedUpdate() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

 private:
  void StepPhysics();
  void ApplyMovement();
  void PlayMovementSounds();
  void UpdateLook();
  void UpdateMoveAngles();
  float GetCurrentSpeed() const;
  void PushRigidBody(const engine::ControllerColliderHit& hit);
  bool SmoothCapsule(float targetHeight, const engine::Vector3& targetCenter);
  // Returns a Routine, so its steps can be spread over frames. The flag is passed by value and
  // stays valid across suspensions.
  engine::Routine CrouchRoutine(bool down);

  engine::Ref<engine::CharacterController> controller_;
  engine::Ref<engine::Transform> cameraTransform_;
  engine::Ref<BriskInputManager> input_;
  engine::Ref<FootstepSFXManager> footsteps_;
  engine::Ref<CameraHeadBob> headBob_;
  engine::Ref<engine::AudioSource> audio_;
  engine::Ref<Ladder> ladder_;

  engine::Vector3 moveVelocity_;
  int collisionFlags_ = engine::CollisionNone;
  float pushSpeed_ = 0.f;
  engine::Vector3 velocity_;
  float velocitySize_ = 0.f;
  float speedPercent_ = 0.f;
  engine::Vector2 deltaPosition_;
  float deltaAngle_ = 0.f;
  float moveAngleSin_ = 0.f;
  float moveAngleCos_ = 0.f;
  engine::RaycastHit floorHit_;
  float floorDistance_ = 0.f;
  // These flags are separate booleans, and nothing in the declaration makes them exclude one
  // another. Code that sets one has to keep the others consistent.
  bool isGrounded_ = false;
  bool isClimbing_ = false;
  bool isMoving_ = false;
  bool isMoveForward_ = false;
  bool isRunning_ = false;
  bool isJumping_ = false;
  bool isFalling_ = false;
  bool isCrouched_ = false;
  bool wasGrounded_ = false;
  bool jumpRequested_ = false;
  bool crouchBusy_ = false;
  float standHeight_ = 2.f;
  engine::Vector3 standCenter_;
  // Kept as fields, as is centerVelocity_, so the values outlast a single call.
  float heightVelocity_ = 0.f;
  engine::Vector3 centerVelocity_;
  float fallStartY_ = 0.f;
  float fallDistance_ = 0.f;
  float nextStepCycle_ = 0.f;
  engine::Vector2 lookAngles_;
  // Identity means no rotation, so the look starts without an added turn.
  engine::Quaternion lookBase_ = engine::Quaternion::identity;
  float rotationPitch_ = 0.f;
};

}  // namespace game::BriskFPController
