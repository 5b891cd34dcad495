/*
 * Keeps animation parameters by hashed name, builds a jointed rig and poses it once per frame.
 * LateUpdate advances the walk cycle from the "Speed" parameter, puts the bones back to rest and
 * calls RunIK. RunIK clears the weights, lets receivers on the same object set goals through the
 * public setters, then solves the four limbs and turns the spine and head. Weights last for a
 * single pass, so a receiver must set them every time.
 */
#include "engine/anim/Animator.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace engine {

int Animator::StringToHash(std::string_view name) {
  // FNV-1a: stable across runs and machines, so ids can be computed once and kept.
  uint32_t h = 2166136261u;
  for (unsigned char c : name) {
    // Reading the name as unsigned chars keeps bytes above 127 from being sign-extended, which
    // would change the hash.
    h ^= c;
    h *= 16777619u;
  }
  return int(h);
}

// Adding a name again replaces its type and resets its value to zero. The name itself is not kept,
// only its hash.
void Animator::AddParameter(const std::string& name, AnimatorControllerParameterType type) {
  params_[StringToHash(name)] = {type, 0.f};
}

// All types share one float slot, so the integer and bool getters read through here. An unknown id
// reads as 0, and the type is not checked.
float Animator::GetFloat(int id) const {
  auto it = params_.find(id);
  return it == params_.end() ? 0.f : it->second.value;
}
// Like the other setters, does nothing when the id is unknown or was added with another type.
void Animator::SetFloat(int id, float v) {
  auto it = params_.find(id);
  if (it != params_.end() && it->second.type == AnimatorControllerParameterType::Float) it->second.value = v;
}
int Animator::GetInteger(int id) const { return int(GetFloat(id)); }
void Animator::SetInteger(int id, int v) {
  auto it = params_.find(id);
  // Whole numbers are exact in a float up to 16777216.
  if (it != params_.end() && it->second.type == AnimatorControllerParameterType::Int) it->second.value = float(v);
}
bool Animator::GetBool(int id) const { return GetFloat(id) != 0.f; }
void Animator::SetBool(int id, bool v) {
  auto it = params_.find(id);
  if (it != params_.end() && it->second.type == AnimatorControllerParameterType::Bool) it->second.value = v ? 1.f : 0.f;
}
void Animator::SetTrigger(int id) {
  auto it = params_.find(id);
  if (it != params_.end() && it->second.type == AnimatorControllerParameterType::Trigger) it->second.value = 1.f;
}
void Animator::ResetTrigger(int id) {
  auto it = params_.find(id);
  if (it != params_.end() && it->second.type == AnimatorControllerParameterType::Trigger) it->second.value = 0.f;
}
// True at most once per SetTrigger. Setting a trigger twice before it is read still counts as one.
bool Animator::ConsumeTrigger(int id) {
  auto it = params_.find(id);
  if (it == params_.end() || it->second.type != AnimatorControllerParameterType::Trigger || it->second.value == 0.f)
    return false;
  it->second.value = 0.f;
  return true;
}

// Takes effect only when called during the IK pass, because RunIK zeroes the overall weight first.
// The other shares stay as last set.
void Animator::SetLookAtWeight(float weight, float body, float head, float eyes, float clamp) {
  lookWeight_ = Mathf::Clamp01(weight);
  lookBody_ = Mathf::Clamp01(body);
  lookHead_ = Mathf::Clamp01(head);
  lookEyes_ = Mathf::Clamp01(eyes);
  lookClamp_ = Mathf::Clamp01(clamp);
}

void Animator::BuildHumanoidRig() {
  struct B {
    HumanBodyBones bone;
    HumanBodyBones parent;
    const char* name;
    Vector3 offset;
  };
  // LastBone marks the root's missing parent here and also gives the size of the bone table.
  const HumanBodyBones none = HumanBodyBones::LastBone;
  using H = HumanBodyBones;
  // Parents must come before their children, since each row looks its parent up among the bones
  // already made. Offsets are relative to the parent: the head sits at 0.95 + 0.15 + 0.2 + 0.2 +
  // 0.1 = 1.6 and the feet at 0.95 - 0.05 - 0.42 - 0.42 = 0.06.
  const B rig[] = {
      {H::Hips, none, "Hips", {0, 0.95f, 0}},
      {H::Spine, H::Hips, "Spine", {0, 0.15f, 0}},
      {H::Chest, H::Spine, "Chest", {0, 0.2f, 0}},
      {H::Neck, H::Chest, "Neck", {0, 0.2f, 0}},
      {H::Head, H::Neck, "Head", {0, 0.1f, 0}},
      {H::LeftUpperArm, H::Chest, "LeftUpperArm", {-0.2f, 0.15f, 0}},
      {H::LeftLowerArm, H::LeftUpperArm, "LeftLowerArm", {0, -0.28f, 0}},
      {H::LeftHand, H::LeftLowerArm, "LeftHand", {0, -0.26f, 0}},
      {H::RightUpperArm, H::Chest, "RightUpperArm", {0.2f, 0.15f, 0}},
      {H::RightLowerArm, H::RightUpperArm, "RightLowerArm", {0, -0.28f, 0}},
      {H::RightHand, H::RightLowerArm, "RightHand", {0, -0.26f, 0}},
      {H::LeftUpperLeg, H::Hips, "LeftUpperLeg", {-0.1f, -0.05f, 0}},
      {H::LeftLowerLeg, H::LeftUpperLeg, "LeftLowerLeg", {0, -0.42f, 0}},
      {H::LeftFoot, H::LeftLowerLeg, "LeftFoot", {0, -0.42f, 0}},
      {H::RightUpperLeg, H::Hips, "RightUpperLeg", {0.1f, -0.05f, 0}},
      {H::RightLowerLeg, H::RightUpperLeg, "RightLowerLeg", {0, -0.42f, 0}},
      {H::RightFoot, H::RightLowerLeg, "RightFoot", {0, -0.42f, 0}},
  };
  bones_.assign(size_t(H::LastBone), Ref<Transform>());
  for (auto& b : rig) {
    auto* go = GameObject::Create(b.name);
    Transform* parent = b.parent == none ? transform() : bones_[size_t(b.parent)].get();
    go->transform()->SetParent(parent, false);
    go->transform()->SetLocalPosition(b.offset);
    bones_[size_t(b.bone)] = go->transform();
  }
  // Every bone is created without a rotation of its own, so identity is the rest pose LateUpdate
  // returns to.
  restLocal_.assign(bones_.size(), Quaternion::identity);
  restHips_ = bones_[size_t(H::Hips)]->localPosition();
  bodyPosition_ = bones_[size_t(H::Hips)]->position();
}

// Gives null before the rig is built, when the table is empty, and for LastBone.
Transform* Animator::GetBoneTransform(HumanBodyBones bone) const {
  const size_t i = size_t(bone);
  return i < bones_.size() ? bones_[i].get() : nullptr;
}

void Animator::LateUpdate() {
  if (cullingMode == AnimatorCullingMode::CullCompletely && !gameObject()->activeInHierarchy()) return;
  const float dt =
      (updateMode == AnimatorUpdateMode::UnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime()) * speed;
  // An Animator without a "Speed" parameter has no walk cycle but still runs the IK pass.
  const float moveSpeed = params_.count(StringToHash("Speed")) ? GetFloat("Speed") : 0.f;
  if (moveSpeed > 0.01f && cycleLength > 0.f) {
    const float before = phase_;
    phase_ += dt * moveSpeed / cycleLength;
    // One footstep at each half of the cycle.
    const int stepsBefore = int(std::floor(before * 2.f)), stepsAfter = int(std::floor(phase_ * 2.f));
    // Going from phase 0.45 to 0.55 moves floor(2 * phase) from 0 to 1 and fires one step. A long
    // frame that crosses several halves fires one for each.
    for (int s = stepsBefore; s < stepsAfter; ++s) {
      animationEvent.Invoke("Footstep");
      gameObject()->SendMessage("Footstep");
    }
    // Wrapping comes after the steps are counted; done earlier, it would hide the step at the end
    // of the cycle.
    phase_ = std::fmod(phase_, 1.f);
  }
  if (isHuman()) {
    // Reset the limbs to the rest pose, so the IK pass starts from the animated pose each frame.
    for (size_t i = 0; i < bones_.size(); ++i)
      if (bones_[i]) bones_[i]->SetLocalRotation(restLocal_[i]);
    // The body position read in the IK pass is this frame's pose, not last frame's IK result, so a
    // callback that offsets it each frame does not drift.
    if (auto& hips = bones_[size_t(HumanBodyBones::Hips)]) hips->SetLocalPosition(restHips_);
    // Must follow the hips reset above, or it would read the position left by the last pass.
    bodyPosition_ = bones_[size_t(HumanBodyBones::Hips)]->position();
  }
  RunIK();
}

// Receivers are called even without a humanoid rig, and the pass is counted; only the solving
// needs bones.
void Animator::RunIK() {
  for (auto& g : goals_) g.positionWeight = g.rotationWeight = 0.f;
  lookWeight_ = 0.f;
  bodyMoved_ = false;
  for (auto* b : gameObject()->GetComponents<Behaviour>())
    if (auto* r = dynamic_cast<AnimatorIKReceiver*>(b); r && b->isActiveAndEnabled()) r->OnAnimatorIK(0);
  ++ikPasses_;
  if (!isHuman()) return;
  using H = HumanBodyBones;
  // The hips move before the limbs are solved, because every limb hangs from them and its reach
  // depends on where they are.
  if (bodyMoved_) bones_[size_t(H::Hips)]->SetPosition(bodyPosition_);
  SolveLimb(H::LeftUpperArm, H::LeftLowerArm, H::LeftHand, goals_[int(AvatarIKGoal::LeftHand)]);
  SolveLimb(H::RightUpperArm, H::RightLowerArm, H::RightHand, goals_[int(AvatarIKGoal::RightHand)]);
  SolveLimb(H::LeftUpperLeg, H::LeftLowerLeg, H::LeftFoot, goals_[int(AvatarIKGoal::LeftFoot)]);
  SolveLimb(H::RightUpperLeg, H::RightLowerLeg, H::RightFoot, goals_[int(AvatarIKGoal::RightFoot)]);
  if (lookWeight_ > 0.f) {
    auto turn = [&](H bone, float w) {
      Transform* t = bones_[size_t(bone)].get();
      const Vector3 to = lookAt_ - t->position();
      if (to.sqrMagnitude() < 1e-8f || w <= 0.f) return;
      Quaternion want = Quaternion::FromToRotation(t->forward(), to.normalized()) * t->rotation();
      // The clamp limits how far the look may turn (0 = free, 1 = not at all).
      const float maxAngle = 180.f * (1.f - lookClamp_);
      const Quaternion limited = Quaternion::RotateTowards(t->rotation(), want, maxAngle);
      // The overall weight scales each bone's share. For a target 120 degrees away, a clamp of 0.5
      // limits the turn to 90, and a share of 1 with weight 0.5 then turns the bone 45 degrees.
      t->SetRotation(Quaternion::Slerp(t->rotation(), limited, w * lookWeight_));
    };
    turn(H::Spine, lookBody_);
    turn(H::Head, lookHead_);
  }
}

// Two-bone solver: aims the upper bone so the middle joint lands at the right distance, then
// points the lower bone at the target. A position weight of zero leaves the whole limb as posed,
// the end's rotation included.
void Animator::SolveLimb(HumanBodyBones upper, HumanBodyBones lower, HumanBodyBones end, const Goal& goal) {
  if (goal.positionWeight <= 0.f) return;
  Transform* a = bones_[size_t(upper)].get();
  Transform* b = bones_[size_t(lower)].get();
  Transform* c = bones_[size_t(end)].get();
  if (!a || !b || !c) return;
  const Vector3 pa = a->position(), pb = b->position(), pc = c->position();
  const float la = Vector3::Distance(pa, pb), lb = Vector3::Distance(pb, pc);
  // The weight blends positions before solving, so 0.5 reaches for the point halfway between the
  // posed end and the goal.
  const Vector3 target = Vector3::Lerp(pc, goal.position, goal.positionWeight);
  Vector3 toTarget = target - pa;
  // Keeps the distance above zero for the division below and just under full reach, so a goal too
  // far away gives an almost straight limb.
  const float dist = Mathf::Clamp(toTarget.magnitude(), 1e-4f, la + lb - 1e-4f);
  // Law of cosines: the upper bone's angle off the line to the target.
  const float cosA = Mathf::Clamp((la * la + dist * dist - lb * lb) / (2.f * la * dist), -1.f, 1.f);
  // With both bones 0.42 long and the target 0.6 away the cosine is 0.36 / 0.504, about 0.714, and
  // the angle about 44 degrees.
  const float angleA = std::acos(cosA) * Mathf::Rad2Deg;
  const Vector3 dir = toTarget.normalized();
  // Bend in the plane holding the current middle joint (a knee or an elbow keeps its side).
  Vector3 bendAxis = Vector3::Cross(pb - pa, pc - pa);
  // A straight limb, as in the rest pose, has no bend plane, so one is taken from the target
  // direction and world forward. If those two are parallel as well, the right axis is used.
  if (bendAxis.sqrMagnitude() < 1e-8f) bendAxis = Vector3::Cross(dir, Vector3::forward);
  if (bendAxis.sqrMagnitude() < 1e-8f) bendAxis = Vector3::right;
  bendAxis = bendAxis.normalized();
  const Vector3 upperDir = Quaternion::AngleAxis(-angleA, bendAxis) * dir;
  a->SetRotation(Quaternion::FromToRotation((pb - pa).normalized(), upperDir) * a->rotation());
  // Turning the upper bone carried the lower joints along, so their positions are read again.
  const Vector3 nb = b->position(), nc = c->position();
  // Aims at the point at the clamped distance along the line, not at the raw target, to stay
  // consistent with the angle found above.
  b->SetRotation(Quaternion::FromToRotation((nc - nb).normalized(), (pa + dir * dist - nb).normalized()) *
                 b->rotation());
  // Comes last, since turning the bones above also turns the end bone.
  if (goal.rotationWeight > 0.f) c->SetRotation(Quaternion::Slerp(c->rotation(), goal.rotation, goal.rotationWeight));
}

}  // namespace engine
