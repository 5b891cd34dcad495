#pragma once

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace game {

class PlayerController;

// Puts both hands of the player's model on the grips of the held tool (or the rest points),
// smooths the right hand, tilts the tool up near walls and gives it a recoil on placement.
class HandsIK : public engine::Behaviour, public engine::AnimatorIKReceiver {
  TINKER_COMPONENT(HandsIK)
 public:
  float value = 1.f;
  bool avoidWall = true;
  float avoidDistance = 0.6f;
  float avoidSpeed = 90.f;
  float lerp = 20.f;
  engine::Ref<PlayerController> player;
  float positionWeight = 1.f;
  float rotationWeight = 1.f;
  engine::Vector3 rightHandPosition;
  engine::Quaternion rightHandRotation;
  engine::Vector3 leftHandPosition;
  engine::Quaternion leftHandRotation;
  bool ikEnabled = true;

  void KnockBack(float degrees);
  void EnableIK() { ikEnabled = true; }
  void DisableIK() { ikEnabled = false; }
  void Lerp();

  // A local x angle read as -180..180.
  static float Pitch(const engine::Transform& grip);

  void Start() override;
  void OnEnable() override;
  void Update() override;
  void OnAnimatorIK(int layerIndex) override;

 private:
  engine::Ref<engine::Animator> animator_;
};

}  // namespace game
