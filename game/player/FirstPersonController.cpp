/*
 * Moves a character capsule from input values, with walking, jumping, crouching, climbing and
 * falling. Update turns the view, FixedUpdate handles falls, movement and sounds in that order,
 * and LateUpdate works out the direction of travel that scales the speed of later steps. Jump and
 * Crouch check the state first; a jump is only noted and carried out by the next grounded physics
 * step. The ladder triggers switch climbing on and off, which replaces the ground and air rules.
 */
#include "game/player/FirstPersonController.h"

#include <algorithm>
#include <any>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "game/player/BriskInputManager.h"
#include "game/player/CameraHeadBob.h"
#include "game/player/FootstepSFXManager.h"
#include "game/player/Ladder.h"
#include "game/player/MotionMath.h"

namespace game::BriskFPController {

using namespace engine;

void FirstPersonController::Awake() {
  input_ = gameObject()->GetComponent<BriskInputManager>();
  controller_ = gameObject()->GetComponent<CharacterController>();
  footsteps_ = gameObject()->GetComponent<FootstepSFXManager>();
  headBob_ = gameObject()->GetComponent<CameraHeadBob>();
  audio_ = gameObject()->GetComponent<AudioSource>();
  if (controller_) {
    standHeight_ = controller_->height();
    const Vector3 c = controller_->center();
    // Half the height puts the capsule's foot at the object's origin: a height of 2 gives a centre
    // at 1.
    standCenter_ = {c.x, standHeight_ * 0.5f, c.z};
    controller_->SetCenter(standCenter_);
    controller_->onControllerColliderHit().Subscribe(this,
                                                     [this](const ControllerColliderHit& hit) { PushRigidBody(hit); });
  }
}

void FirstPersonController::Start() {
  if (auto* cam = gameObject()->GetComponentInChildren<Camera>()) cameraTransform_ = cam->transform();
  lookBase_ = Quaternion::identity;
}

Ladder* FirstPersonController::ladder() const { return ladder_.get(); }

void FirstPersonController::Update() { UpdateLook(); }

void FirstPersonController::LateUpdate() { UpdateMoveAngles(); }

void FirstPersonController::FixedUpdate() { StepPhysics(); }

// The ground state is sampled once, as the last move left it, and used for the whole step.
// wasGrounded_ is updated at the end, so the sound code can still compare it with the new state
// and detect a landing.
void FirstPersonController::StepPhysics() {
  if (!controller_) return;
  isGrounded_ = controller_->isGrounded();
  const float y = transform()->position().y;
  if (!isGrounded_) {
    if (isFalling_) {
      // Measured from the height of the first airborne step, not from the peak: a jump that lands
      // at its own level counts as about 0, and a drop from 12 to 4 as 8.
      fallDistance_ = fallStartY_ - y;
    } else if (!isClimbing_) {
      isFalling_ = true;
      fallStartY_ = y;
    }
  } else if (isFalling_) {
    isFalling_ = false;
    if (fallDistance_ > fallingDistanceToDamage) {
      // A fall of 8.4 with a multiplier of 5 gives 42. The message carries an int, so a handler
      // must unpack exactly that type.
      const int damage = Mathf::RoundToInt(fallDistance_ * fallingDamageMultiplier);
      // Nothing has to answer: a player without health just lands.
      gameObject()->SendMessage(damageFunction, std::any(damage));
    }
    fallDistance_ = 0.f;
    // Checked only when a fall ends. The position is read afresh, so a move made by the damage
    // handler counts.
    if (transform()->position().y < -70.f) transform()->SetPosition({0.f, 70.f, 0.f});
  }

  ApplyMovement();
  PlayMovementSounds();

  if (isClimbing_) {
    wasGrounded_ = isGrounded_;
  } else if (isGrounded_) {
    wasGrounded_ = true;
  } else {
    // Walking off an edge drops the ground hold at once instead of starting the fall at -10.
    if (!isJumping_ && wasGrounded_) moveVelocity_.y = 0.f;
    wasGrounded_ = false;
  }
}

// Builds the velocity for one step: a ladder replaces it entirely, the ground resets it and the
// air adds gravity to it. The capsule is then moved once, and the speed it really reached is
// stored for the angles and for other readers.
void FirstPersonController::ApplyMovement() {
  const float ts = Time::timeScale();
  const float h = input_ ? input_->moveHorizontal * ts : 0.f;
  const float v = input_ ? input_->moveVertical * ts : 0.f;
  // Standing still and pure sideways movement count as forward, so running works while strafing.
  isMoveForward_ = v > -0.1f;
  isRunning_ = isMoveForward_ && canRun && !isCrouched_ && input_ && input_->runPressed;
  const float speed = GetCurrentSpeed();

  Transform* cam = cameraTransform_ ? cameraTransform_.get() : transform();
  // Only the camera's heading is used; looking at the floor does not slow the walk.
  const Quaternion yaw = Quaternion::Euler(0.f, cam->eulerAngles().y, 0.f);
  const Vector3 wish = yaw * Vector3(0.f, 0.f, v) + yaw * Vector3(h, 0.f, 0.f);
  // Caps diagonals at full speed but keeps partial stick input: 0.3 stays 0.3.
  Vector3 dir = wish.normalized() * std::clamp(wish.magnitude(), 0.f, 1.f);
  const float dt = Time::fixedDeltaTime();

  if (isClimbing_ && ladder_) {
    if (v > -0.1f) {
      const Vector3 f = cam->forward();
      const Vector3 u = ladder_->m_Transform ? ladder_->m_Transform->up() : Vector3::up;
      // Looking more than about 24 degrees below the horizon reverses the climb, so the forward
      // key then leads down the ladder.
      const float c = f.y > -0.4f ? v : -v;
      dir = u * c + dir;
      if ((f.y <= -0.4f && isGrounded_) || (f.y > -0.4f && !isGrounded_)) dir = dir + yaw * Vector3::forward;
    }
    moveVelocity_ = dir * speed;
  } else if (isGrounded_) {
    const float radius = controller_->radius();
    const Vector3 origin = transform()->position() + controller_->center();
    if (!Physics::SphereCast(origin, radius, Vector3::down, floorHit_, controller_->height() * 0.5f))
      floorHit_ = RaycastHit{};
    // The constant downward speed presses the capsule to the floor, so it stays grounded on slopes
    // and small steps. A jump overwrites it just below.
    moveVelocity_ = {dir.x * speed, -10.f, dir.z * speed};
    if (jumpRequested_) {
      if (footsteps_) footsteps_->PlayJumpingSound(floorHit_);
      jumpRequested_ = false;
      isJumping_ = true;
      moveVelocity_.y = jumpForce;
    }
    floorDistance_ = 0.f;
  } else {
    // Horizontal speed carries over unchanged, so input does not steer in the air. With gravity
    // -10, a multiplier of 2 and a step of 0.02, the vertical speed drops by 0.4 each step.
    moveVelocity_ = moveVelocity_ + Physics::gravity() * gravityMultiplier * dt;
    RaycastHit hit;
    if (Physics::Raycast(transform()->position(), Vector3::down, hit)) {
      floorHit_ = hit;
      floorDistance_ = MotionMath::DeadZone(hit.distance, 0.0001f);
    }
  }

  // Contacts of this move push with the speed the body came in at: a head-on push stops the
  // capsule, and its new velocity would push with nothing.
  pushSpeed_ = controller_->velocity().magnitude();
  if (canWalk) collisionFlags_ = controller_->Move(moveVelocity_ * dt);

  velocity_ = controller_->velocity();
  // Vertical motion counts only on a ladder; otherwise the downward hold or a fall would look like
  // walking speed.
  if (!isClimbing_) velocity_.y = 0.f;
  velocitySize_ = velocity_.magnitude();
  speedPercent_ = speed > 0.f ? velocitySize_ / speed : 0.f;
  isMoving_ = velocitySize_ > 0.01f && (isClimbing_ || isGrounded_);
}

// One state factor applies at most, with climbing before crouching before falling; a jump keeps
// full speed. The direction factors come on top and use the angles from the last LateUpdate.
float FirstPersonController::GetCurrentSpeed() const {
  float speed = isRunning_ ? runSpeed : walkSpeed;
  if (isClimbing_)
    speed *= climbingSpeed;
  else if (isCrouched_)
    speed *= crouchSpeed;
  else if (isFalling_ && !isJumping_)
    speed *= inAirSpeed;
  if (moveAngleCos_ < 0.f) speed *= MotionMath::ScaleByAxis(backwardsSpeed, moveAngleCos_);
  speed *= MotionMath::ScaleByAxis(sidewaysSpeed, moveAngleSin_);
  return speed;
}

void FirstPersonController::UpdateMoveAngles() {
  Transform* body = transform();
  deltaPosition_ = {Vector3::Dot(body->right(), velocity_), Vector3::Dot(body->forward(), velocity_)};
  // Zero means straight ahead and 90 degrees to the right, hence x before y. At rest both parts
  // are 0, the angle is 0 and no backward slowdown applies.
  deltaAngle_ = std::atan2(deltaPosition_.x, deltaPosition_.y);
  moveAngleSin_ = MotionMath::DeadZone(std::sin(deltaAngle_), 0.0001f);
  moveAngleCos_ = MotionMath::DeadZone(std::cos(deltaAngle_), 0.0001f);
}

void FirstPersonController::PlayMovementSounds() {
  const float cycle = headBob_ ? headBob_->headBobCycle() : 0.f;
  // Landing also allows the next jump and postpones the next footstep, so the two sounds do not
  // overlap. At cycle 3.2 with an interval of 0.5, the next step sounds after 3.7.
  if (!wasGrounded_ && isGrounded_) {
    if (footsteps_) footsteps_->PlayLandingSound(floorHit_);
    nextStepCycle_ = cycle + stepInterval;
    isJumping_ = false;
    moveVelocity_.y = 0.f;
  } else if (cycle > nextStepCycle_) {
    nextStepCycle_ = cycle + stepInterval;
    if (isGrounded_) {
      if (footsteps_) footsteps_->PlayFootStepSound(floorHit_);
    } else if (isClimbing_ && ladder_) {
      ladder_->PlayLadderFootstepSound();
    }
  }
}

// Angles are summed in lookAngles_ and the rotations rebuilt from them, so the bob's tilt is added
// fresh each frame and does not pile up. The time scale stops the view during a pause.
void FirstPersonController::UpdateLook() {
  const float ts = Time::timeScale();
  const float lookX = input_ ? input_->lookHorizontal : 0.f;
  const float lookY = input_ ? input_->lookVertical : 0.f;
  lookAngles_.x += lookX * ts;
  lookAngles_.y = std::clamp(lookAngles_.y + lookY * ts, -maxLookAngleY, maxLookAngleY);
  const bool bob = useHeadBob && headBob_;
  const float pitchExtra = bob ? headBob_->xTilt() * tiltForce : 0.f;
  const float yawExtra = bob ? headBob_->yTilt() * tiltForce : 0.f;
  // The axis points to negative x so that a positive angle looks up.
  const Quaternion cameraTarget =
      lookBase_ * Quaternion::AngleAxis(lookAngles_.y + pitchExtra, Vector3(-1.f, 0.f, 0.f));
  const Quaternion bodyTarget = lookBase_ * Quaternion::AngleAxis(lookAngles_.x + yawExtra, Vector3::up);
  if (cameraTransform_)
    cameraTransform_->SetLocalRotation(Quaternion::Slerp(cameraTransform_->localRotation(), cameraTarget, lookSmooth));
  transform()->SetLocalRotation(Quaternion::Slerp(transform()->localRotation(), bodyTarget, lookSmooth));

  if (cameraTransform_ && controller_) {
    const Vector3 c = controller_->center();
    const float bx = bob ? headBob_->xPos() * posForce : 0.f;
    const float by = bob ? headBob_->yPos() * posForce : 0.f;
    // Twice the centre's height is the top of the capsule, so the camera sinks with it on
    // crouching: a centre of 1 gives 2, a centre of 0.5 gives 1.
    cameraTransform_->SetLocalPosition(
        {c.x + cameraOffset.x + bx, 2.f * c.y + cameraOffset.y + by, c.z + cameraOffset.z});
  }
}

void FirstPersonController::PlayerRotation(float horizontal, float vertical) {
  transform()->Rotate(Vector3::up * (horizontal * 12.f));
  // The pitch is kept in its own field because an angle read back from the transform may come as
  // 350 instead of -10, which would break the clamp.
  rotationPitch_ = std::clamp(rotationPitch_ + vertical * 12.f, -60.f, 60.f);
  if (cameraTransform_)
    cameraTransform_->SetLocalEulerAngles({-rotationPitch_, cameraTransform_->localEulerAngles().y, 0.f});
}

void FirstPersonController::Jump() {
  if (isClimbing_ || crouchBusy_ || !isGrounded_) return;
  // From a crouch the first press only stands up; jumping takes another press.
  if (isCrouched_) {
    Crouch();
    return;
  }
  if (canJump && canWalk && !jumpRequested_ && !isJumping_) jumpRequested_ = true;
}

void FirstPersonController::Crouch() {
  if (!canCrouch || isClimbing_ || crouchBusy_ || !isGrounded_ || !controller_) return;
  // Raised before the routine starts, so a second press cannot start a competing one. Each way out
  // from here has to lower it again, or crouching and jumping stay blocked.
  crouchBusy_ = true;
  if (!isCrouched_) {
    StartRoutine(CrouchRoutine(true));
    return;
  }
  RaycastHit hit;
  // Looks for headroom before standing up: with a standing height of 2 the sphere travels 0.5
  // upwards, and a hit keeps the player crouched.
  if (Physics::SphereCast(transform()->position() + Vector3(0.f, 0.75f, 0.f), controller_->radius(), Vector3::up, hit,
                          standHeight_ * 0.25f)) {
    crouchBusy_ = false;
    return;
  }
  StartRoutine(CrouchRoutine(false));
}

bool FirstPersonController::SmoothCapsule(float targetHeight, const Vector3& targetCenter) {
  const float smooth = Time::fixedDeltaTime() * 5.f;
  const float dt = Time::deltaTime();
  controller_->SetHeight(Mathf::SmoothDamp(controller_->height(), targetHeight, heightVelocity_, smooth, dt));
  controller_->SetCenter(Vector3::SmoothDamp(controller_->center(), targetCenter, centerVelocity_, smooth, dt));
  return MotionMath::RoundToDigits(controller_->center().magnitude(), 3) !=
         MotionMath::RoundToDigits(targetCenter.magnitude(), 3);
}

Routine FirstPersonController::CrouchRoutine(bool down) {
  Vector3 targetCenter = standCenter_;
  float targetHeight = standHeight_;
  if (down) {
    targetCenter.y = crouchHeight * 0.5f;
    targetHeight = crouchHeight;
  }
  // Set before the capsule changes, so the crouching speed applies at once.
  isCrouched_ = down;
  if (SmoothCapsule(targetHeight, targetCenter)) co_await NextFrame();
  if (controller_) {
    // Sets the exact size, so no rest of the easing remains in the capsule.
    controller_->SetHeight(targetHeight);
    controller_->SetCenter(targetCenter);
  }
  crouchBusy_ = false;
}

// Stops this component and shrinks the capsule to almost nothing. The standing height and centre
// remain stored, but the radius is not.
void FirstPersonController::Freeze() {
  SetEnabled(false);
  if (controller_) {
    controller_->SetHeight(0.1f);
    controller_->SetRadius(0.1f);
  }
}

void FirstPersonController::OnTriggerEnter(Collider& other) {
  auto* ladder = other.gameObject()->GetComponent<Ladder>();
  if (!ladder || !canClimb) return;
  ladder_ = ladder;
  // Has to come before isClimbing_ is set, because Crouch refuses to act while climbing.
  if (isCrouched_) Crouch();
  ladder->AssignAudioSource(audio_.get());
  moveVelocity_ = Vector3::zero;
  isClimbing_ = true;
  // Catching a ladder cancels the fall, so the height dropped before it causes no damage.
  isFalling_ = false;
  fallDistance_ = 0.f;
}

void FirstPersonController::OnTriggerExit(Collider& other) {
  if (!other.gameObject()->GetComponent<Ladder>() || !isClimbing_) return;
  ladder_.Reset();
  // If the body is still airborne, the next step starts a new fall from this height.
  isClimbing_ = false;
}

void FirstPersonController::PushRigidBody(const ControllerColliderHit& hit) {
  // Move returns its flags only after its contacts are reported, so this is the result of the
  // previous move. Plain standing gives exactly this value, and the floor is then not pushed.
  if (collisionFlags_ == CollisionBelow) return;
  Rigidbody* body = hit.rigidbody.get();
  if (!body && hit.collider) body = hit.collider->attachedRigidbody();
  if (!body || body->isKinematic() || body->mass() <= 0.f || !controller_) return;
  // The velocity change mode ignores mass, so mass is divided out here: a speed of 4 against a
  // mass of 2 gives 2.5. The check above rules out dividing by zero.
  const float push = pushSpeed_ * 1.25f / body->mass();
  body->AddForceAtPosition(hit.moveDirection * push, hit.point, ForceMode::VelocityChange);
}

}  // namespace game::BriskFPController
