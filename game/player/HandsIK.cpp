/*
 * Steers an animated character's hands to the grip points the player component supplies. Update
 * moves the stored goals and fades the weights; OnAnimatorIK then passes both to the animator. The
 * held tool's grip is also pitched here, by recoil and by walls ahead, and those changes are made
 * on the grip's own transform.
 */
#include "game/player/HandsIK.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "game/player/IKHelper.h"
#include "game/player/PlayerController.h"

namespace game {

using namespace engine;

namespace {
constexpr float kPitchLimit = -60.5f;
}

float HandsIK::Pitch(const Transform& grip) {
  float x = grip.localEulerAngles().x;
  // Maps 0..360 to a signed angle, so 350 becomes -10. Without this a slightly raised grip would
  // never compare as below the negative limit.
  if (x > 180.f) x -= 360.f;
  return x;
}

void HandsIK::Start() {
  animator_ = GetComponent<Animator>();
  player = GetComponentInParent<PlayerController>(true);
  if (player) {
    // Starting on the targets keeps the hands from sweeping in from their default position.
    leftHandPosition = player->leftHandIKPositon();
    rightHandPosition = player->rightHandIKPositon();
  }
}

void HandsIK::OnEnable() {
  // Starting from 0 makes the hands blend in again after each enable instead of snapping.
  positionWeight = 0.f;
  rotationWeight = 0.f;
}

void HandsIK::KnockBack(float degrees) {
  if (!player || !player->currentTool || !player->currentTool->rightHand) return;
  Transform* grip = player->currentTool->rightHand.get();
  // The limit decides whether a kick is applied, not where it ends: at -60 a kick of 5 still goes
  // through and leaves -65.
  if (Pitch(*grip) <= kPitchLimit) return;
  Vector3 e = grip->localEulerAngles();
  e.x = Pitch(*grip) - degrees;
  grip->SetLocalEulerAngles(e);
}

void HandsIK::Lerp() {
  if (!player) return;
  const float dt = Time::deltaTime();
  // Below a speed of 1 the right hand follows at half the rate.
  const float rate = player->speed < 1.f ? lerp * 0.5f : lerp;
  rightHandPosition = Vector3::Lerp(rightHandPosition, player->rightHandIKPositon(), rate * dt);
  rightHandRotation = Quaternion::Lerp(rightHandRotation, player->rightHandIKRotation(), rate * 0.5f * dt);
  if (avoidWall && player->currentTool) {
    Transform* grip = player->currentTool->rightHand.get();
    RaycastHit hit;
    const bool wall = player->head &&
                      Physics::SphereCast(player->head->position(), 0.2f, player->head->forward(), hit, avoidDistance);
    if (grip && wall) {
      // Near a wall the pitch falls by avoidSpeed degrees per second until it reaches the limit.
      if (Pitch(*grip) > kPitchLimit) {
        Vector3 e = grip->localEulerAngles();
        e.x = Pitch(*grip) - avoidSpeed * dt;
        grip->SetLocalEulerAngles(e);
      }
    } else if (grip) {
      // With no wall, the pitch eases back to 0 while yaw and roll are kept. An avoidSpeed of 90
      // closes a share of 2 * dt of the gap per frame.
      const Vector3 e = grip->localEulerAngles();
      grip->SetLocalRotation(
          Quaternion::Lerp(grip->localRotation(), Quaternion::Euler(0.f, e.y, e.z), dt * avoidSpeed / 45.f));
    }
  }
  // The left hand takes its target directly, without the easing given to the right.
  leftHandPosition = player->leftHandIKPositon();
  leftHandRotation = player->leftHandIKRotation();
}

void HandsIK::Update() {
  Lerp();
  // Disabling fades the weights to 0 rather than cutting them: at dt 0.02 a tenth of the remaining
  // gap closes per frame.
  const float target = ikEnabled ? value : 0.f;
  const float f = 5.f * Time::deltaTime();
  rotationWeight = Mathf::Lerp(rotationWeight, target, f);
  positionWeight = Mathf::Lerp(positionWeight, target, f);
}

void HandsIK::OnAnimatorIK(int) {
  Animator* a = animator_.get();
  if (!a) return;
  // Both hands share the same two weights, so they fade in and out together.
  a->SetIKPositionWeight(AvatarIKGoal::RightHand, positionWeight);
  a->SetIKRotationWeight(AvatarIKGoal::RightHand, rotationWeight);
  a->SetIKPositionWeight(AvatarIKGoal::LeftHand, positionWeight);
  a->SetIKRotationWeight(AvatarIKGoal::LeftHand, rotationWeight);
  a->SetIKPosition(AvatarIKGoal::RightHand, rightHandPosition);
  a->SetIKRotation(AvatarIKGoal::RightHand, rightHandRotation);
  a->SetIKPosition(AvatarIKGoal::LeftHand, leftHandPosition);
  a->SetIKRotation(AvatarIKGoal::LeftHand, leftHandRotation);
}

}  // namespace game
