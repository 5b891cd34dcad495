/*
 * Sets the hand goals anew in each IK pass, so the hands follow their targets as these move. Start
 * must have found the animator first; until then, or without one, passes do nothing.
 */
#include "game/player/DummyIKHands.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace game {

using namespace engine;

void DummyIKHands::Start() { animator_ = gameObject()->GetComponent<Animator>(); }

void DummyIKHands::OnAnimatorIK(int) {
  if (!animator_) return;
  // Full weight makes the goal replace the animated hand pose instead of blending with it.
  animator_->SetIKPositionWeight(AvatarIKGoal::RightHand, 1.f);
  animator_->SetIKRotationWeight(AvatarIKGoal::RightHand, 1.f);
  animator_->SetIKPositionWeight(AvatarIKGoal::LeftHand, 1.f);
  animator_->SetIKRotationWeight(AvatarIKGoal::LeftHand, 1.f);
  if (rightHandTarget) {
    animator_->SetIKPosition(AvatarIKGoal::RightHand, rightHandTarget->position());
    animator_->SetIKRotation(AvatarIKGoal::RightHand, rightHandTarget->rotation());
  }
  if (leftHandTarget) {
    animator_->SetIKPosition(AvatarIKGoal::LeftHand, leftHandTarget->position());
    animator_->SetIKRotation(AvatarIKGoal::LeftHand, leftHandTarget->rotation());
  }
}

}  // namespace game
