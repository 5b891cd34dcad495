#pragma once

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace game {

// Plants both feet of a humanoid model on uneven ground: probes under each foot every physics
// step, then lowers the pelvis to the lower foot and lifts each foot in the IK pass.
class IKScript : public engine::Behaviour, public engine::AnimatorIKReceiver {
  TINKER_COMPONENT(IKScript)
 public:
  bool m_enableFeetIK = false;
  float heightFromGroundRaycast = 1.14f;
  float raycastDownDistance = 1.5f;
  int enviromentLayer = ~0;
  float pelvisOffset = 0.f;
  float pelvisUpAndDownSpeed = 0.28f;
  float feetToIkPositionSpeed = 0.5f;
  bool showSolverDebug = false;
  float m_IKProcent = 1.f;
  engine::Vector3 rightFootProbe, leftFootProbe;
  engine::Vector3 rightFootGround, leftFootGround;
  float lastPelvisY = 0.f;
  float lastRightFootY = 0.f, lastLeftFootY = 0.f;
  bool feetIkStarted = false;

  void Start() override;
  void FixedUpdate() override;
  void OnAnimatorIK(int layerIndex) override;

 private:
  engine::Vector3 Probe(engine::HumanBodyBones foot) const;
  engine::Vector3 FindGround(const engine::Vector3& probe) const;
  void MovePelvis();
  void PlaceFoot(engine::AvatarIKGoal goal, const engine::Vector3& ground, float& lastLift);
  engine::Ref<engine::Animator> animator_;
  engine::Ref<engine::Transform> model_;
};

}  // namespace game
