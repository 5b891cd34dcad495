/*
 * Copies the controller's state once per frame, smooths it into values an animation blend can use
 * and passes them to the animator. LateUpdate runs the three steps in order, since UpdateBlend
 * needs the isMovedForward that UpdateState has just read. The controller is looked up on the root
 * object, the animator on this one.
 */
#include "game/player/BodyAnimator.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/player/FirstPersonController.h"
#include "game/player/MotionMath.h"

namespace game::BriskFPController {

using namespace engine;

void BodyAnimator::Start() {
  root_ = transform()->root();
  controller_ = root_ ? root_->gameObject()->GetComponent<FirstPersonController>() : nullptr;
  animator_ = gameObject()->GetComponent<Animator>();
  if (animator_) {
    // Clips must not move the object themselves; movement belongs to the controller.
    animator_->applyRootMotion = false;
    animator_->cullingMode = AnimatorCullingMode::CullUpdateTransforms;
    animator_->updateMode = AnimatorUpdateMode::Normal;
    // The first-person camera sits where the arms are: the body shows no arms of its own.
    for (HumanBodyBones bone : {HumanBodyBones::RightUpperArm, HumanBodyBones::LeftUpperArm})
      if (Transform* t = animator_->GetBoneTransform(bone)) t->SetLocalScale(Vector3::zero);
  }
  const char* names[] = {"IsMoving", "IsCrouched", "IsClimbing",      "IsFalling",
                         "Turn",     "Radians",    "NormalizedSpeed", "FloorDistance"};
  for (size_t i = 0; i < ids_.size(); ++i) ids_[i] = Animator::StringToHash(names[i]);
}

void BodyAnimator::LateUpdate() {
  // Without a controller on the root the animator keeps its last parameters.
  if (!controller_) return;
  // Frame times are fixed or capped by the engine, so the frame time serves as the smoothed one.
  const float t = Time::deltaTime() * 10.f;
  UpdateState(t);
  UpdateBlend(t);
  ApplyParameters();
}

void BodyAnimator::UpdateState(float t) {
  isMoving = controller_->isMoving();
  isMovedForward = controller_->isMoveForward();
  isCrouched = controller_->isCrouched();
  isClimbing = controller_->isClimbing();
  isFalling = controller_->isFalling();
  floorDistance = controller_->floorDistance();
  if (isMoving) {
    turn = lastYaw_ = previousYaw_ = 0.f;
    return;
  }
  previousYaw_ = lastYaw_;
  lastYaw_ = root_ ? root_->eulerAngles().y : 0.f;
  // The turn is the smoothed yaw change per frame in degrees. DeltaAngle takes the short way
  // round, so 350 to 10 counts as 20, not -340. From rest with t = 0.167 that gives about 3.3,
  // which the clamp limits to 2.
  turn = Mathf::Lerp(turn, Mathf::DeltaAngle(previousYaw_, lastYaw_), t);
  turn = std::clamp(MotionMath::DeadZone(turn, 0.01f), -2.f, 2.f);
}

void BodyAnimator::UpdateBlend(float t) {
  if (controller_->isGrounded() && !controller_->isClimbing()) {
    // Running doubles the range and moving backwards flips the sign: a speedPercent of 0.8 becomes
    // 1.6 when running forwards and -1.6 when running backwards.
    float target = controller_->speedPercent() * (controller_->isRunning() ? 2.f : 1.f);
    if (!isMovedForward) target = -target;
    normalizedSpeed = Mathf::Lerp(normalizedSpeed, target, t);
    if (target != 0.f) {
      float angle = controller_->deltaAngle();
      const float halfPi = Mathf::PI * 0.5f;
      if (isMovedForward) {
        angle = std::clamp(angle, -halfPi, halfPi);
      } else {
        // Backward movement is mirrored into the forward half circle, because the negative speed
        // already expresses the direction. An angle of 3.0 becomes 3.0 - 3.14 = -0.14 and, once
        // negated, 0.14.
        if (angle > halfPi) angle -= Mathf::PI;
        if (angle < -halfPi) angle += Mathf::PI;
        angle = -angle;
      }
      radians = MotionMath::DeadZone(Mathf::Lerp(radians, angle, t), 0.0001f);
      normalizedSpeed = MotionMath::DeadZone(normalizedSpeed, 0.0001f);
      return;
    }
  }
  // Reached when airborne, climbing or standing still. On the ground the speed has already been
  // moved towards 0 above, so it fades twice in one frame there: with t = 0.167, 1 becomes 0.83
  // and then 0.69.
  radians = MotionMath::DeadZone(Mathf::Lerp(radians, 0.f, t), 0.0001f);
  normalizedSpeed = MotionMath::DeadZone(Mathf::Lerp(normalizedSpeed, 0.f, t), 0.0001f);
}

void BodyAnimator::ApplyParameters() {
  if (!animator_) return;
  animator_->SetBool(ids_[0], isMoving);
  animator_->SetBool(ids_[1], isCrouched);
  animator_->SetBool(ids_[2], isClimbing);
  animator_->SetBool(ids_[3], isFalling);
  animator_->SetFloat(ids_[4], turn);
  animator_->SetFloat(ids_[5], radians);
  animator_->SetFloat(ids_[6], floorDistance);
  animator_->SetFloat(ids_[7], normalizedSpeed);
}

}  // namespace game::BriskFPController
