/*
 * Fits a model's feet to uneven ground in two stages that share stored points. The physics step
 * casts a ray down near each foot and keeps the result; the IK pass reads both results, shifts the
 * body first and then sets the foot goals. Vector3::zero means no ground was found, and the pelvis
 * and foot steps skip on it. The smoothed heights carry over from one pass to the next.
 */
#include "game/player/IKScript.h"

#include "engine/core/Color.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/render/DebugDraw.h"

namespace game {

using namespace engine;

void IKScript::Start() {
  animator_ = GetComponent<Animator>();
  model_ = transform();
}

Vector3 IKScript::Probe(HumanBodyBones foot) const {
  Transform* bone = animator_ ? animator_->GetBoneTransform(foot) : nullptr;
  Vector3 p = bone ? bone->position() : transform()->position();
  // Only x and z come from the foot bone. Taking the height from the model's origin keeps a foot
  // raised by the animation from moving the ray's start.
  p.y = transform()->position().y + heightFromGroundRaycast;
  return p;
}

Vector3 IKScript::FindGround(const Vector3& probe) const {
  // With the defaults the ray is 1.5 + 1.14 = 2.64 long, so it ends 1.5 below the model's origin.
  const float length = raycastDownDistance + heightFromGroundRaycast;
  if (showSolverDebug) DebugDraw::DrawLine(probe, probe + Vector3::down * length, Color::red);
  RaycastHit hit;
  if (!Physics::Raycast(probe, Vector3::down, hit, length, enviromentLayer)) return Vector3::zero;
  Vector3 g = probe;
  g.y = hit.point.y + pelvisOffset;
  return g;
}

void IKScript::FixedUpdate() {
  if (!m_enableFeetIK || !animator_) return;
  rightFootProbe = Probe(HumanBodyBones::RightFoot);
  leftFootProbe = Probe(HumanBodyBones::LeftFoot);
  rightFootGround = FindGround(rightFootProbe);
  leftFootGround = FindGround(leftFootProbe);
}

void IKScript::OnAnimatorIK(int) {
  Animator* anim = animator_.get();
  if (!anim) return;
  m_IKProcent = Mathf::Lerp(m_IKProcent, feetIkStarted ? 1.f : 0.f, 2.f * Time::deltaTime());
  if (!m_enableFeetIK) {
    feetIkStarted = false;
    return;
  }
  if (feetIkStarted) {
    MovePelvis();
  } else {
    // The first pass only records the pelvis height, giving the next one a value to smooth from.
    lastPelvisY = anim->bodyPosition().y;
    feetIkStarted = true;
  }
  PlaceFoot(AvatarIKGoal::RightFoot, rightFootGround, lastRightFootY);
  PlaceFoot(AvatarIKGoal::LeftFoot, leftFootGround, lastLeftFootY);
  anim->SetIKPositionWeight(AvatarIKGoal::RightFoot, m_IKProcent);
  anim->SetIKPositionWeight(AvatarIKGoal::LeftFoot, m_IKProcent);
}

void IKScript::MovePelvis() {
  Animator* anim = animator_.get();
  if (!(rightFootGround == Vector3::zero) && !(leftFootGround == Vector3::zero) && lastPelvisY != 0.f) {
    const float modelY = transform()->position().y;
    const float left = leftFootGround.y - modelY;
    const float right = rightFootGround.y - modelY;
    // The lower foot decides: left -0.2 and right 0.1 give -0.2, which brings the body down far
    // enough for the left foot.
    const float offset = left < right ? left : right;
    Vector3 body = anim->bodyPosition() + transform()->up() * offset;
    body.y = Mathf::Lerp(lastPelvisY, body.y, pelvisUpAndDownSpeed);
    anim->SetBodyPosition(body);
  }
  lastPelvisY = anim->bodyPosition().y;
}

void IKScript::PlaceFoot(AvatarIKGoal goal, const Vector3& ground, float& lastLift) {
  if (ground == Vector3::zero) return;
  Animator* anim = animator_.get();
  Transform* m = transform();
  // The animated foot, before this pass moves its goal.
  Transform* foot =
      anim->GetBoneTransform(goal == AvatarIKGoal::RightFoot ? HumanBodyBones::RightFoot : HumanBodyBones::LeftFoot);
  Vector3 local = m->InverseTransformPoint(foot ? foot->position() : anim->GetIKPosition(goal));
  const Vector3 groundLocal = m->InverseTransformPoint(ground);
  lastLift = Mathf::Lerp(lastLift, groundLocal.y, feetToIkPositionSpeed);
  local.y += lastLift;
  anim->SetIKPosition(goal, m->TransformPoint(local));
}

}  // namespace game
