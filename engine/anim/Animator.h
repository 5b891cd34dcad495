#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"

namespace engine {

enum class AnimatorControllerParameterType { Float, Int, Bool, Trigger };
enum class AnimatorCullingMode { AlwaysAnimate, CullUpdateTransforms, CullCompletely };
enum class AnimatorUpdateMode { Normal, AnimatePhysics, UnscaledTime };
enum class AvatarIKGoal { LeftFoot, RightFoot, LeftHand, RightHand };
enum class HumanBodyBones {
  Hips,
  Spine,
  Chest,
  Neck,
  Head,
  LeftUpperArm,
  LeftLowerArm,
  LeftHand,
  RightUpperArm,
  RightLowerArm,
  RightHand,
  LeftUpperLeg,
  LeftLowerLeg,
  LeftFoot,
  RightUpperLeg,
  RightLowerLeg,
  RightFoot,
  LastBone
};

// Behaviours on the animator's object that take part in the inverse-kinematics pass.
class AnimatorIKReceiver {
 public:
  virtual ~AnimatorIKReceiver() = default;
  virtual void OnAnimatorIK(int layerIndex) = 0;
};

// Parameters, a humanoid rig, a locomotion cycle that fires named events, and an IK pass each frame
// (after LateUpdate's poses are known) solved with a two-bone solver per limb.
class Animator : public Behaviour {
  TINKER_COMPONENT(Animator)
 public:
  static int StringToHash(std::string_view name);

  void AddParameter(const std::string& name, AnimatorControllerParameterType type);
  bool HasParameter(int id) const { return params_.count(id) != 0; }
  float GetFloat(std::string_view name) const { return GetFloat(StringToHash(name)); }
  float GetFloat(int id) const;
  void SetFloat(std::string_view name, float v) { SetFloat(StringToHash(name), v); }
  void SetFloat(int id, float v);
  int GetInteger(std::string_view name) const { return GetInteger(StringToHash(name)); }
  int GetInteger(int id) const;
  void SetInteger(std::string_view name, int v) { SetInteger(StringToHash(name), v); }
  void SetInteger(int id, int v);
  bool GetBool(std::string_view name) const { return GetBool(StringToHash(name)); }
  bool GetBool(int id) const;
  void SetBool(std::string_view name, bool v) { SetBool(StringToHash(name), v); }
  void SetBool(int id, bool v);
  void SetTrigger(std::string_view name) { SetTrigger(StringToHash(name)); }
  void SetTrigger(int id);
  void ResetTrigger(std::string_view name) { ResetTrigger(StringToHash(name)); }
  void ResetTrigger(int id);
  // Reading a trigger consumes it, as a state transition would.
  bool ConsumeTrigger(int id);

  AnimatorCullingMode cullingMode = AnimatorCullingMode::AlwaysAnimate;
  AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;
  bool applyRootMotion = false;
  float speed = 1.f;
  bool isHuman() const { return !bones_.empty(); }

  // Builds a simple jointed avatar of named bone objects under this object (1.8 m tall).
  void BuildHumanoidRig();
  Transform* GetBoneTransform(HumanBodyBones bone) const;

  // Locomotion: the "Speed" float drives a walk cycle; "Footstep" fires twice per cycle.
  float cycleLength = 1.f;  // seconds per cycle at speed 1
  Event<const std::string&> animationEvent;

  // Valid inside OnAnimatorIK.
  void SetIKPosition(AvatarIKGoal goal, const Vector3& p) { goals_[int(goal)].position = p; }
  void SetIKPositionWeight(AvatarIKGoal goal, float w) { goals_[int(goal)].positionWeight = Mathf::Clamp01(w); }
  void SetIKRotation(AvatarIKGoal goal, const Quaternion& q) { goals_[int(goal)].rotation = q; }
  void SetIKRotationWeight(AvatarIKGoal goal, float w) { goals_[int(goal)].rotationWeight = Mathf::Clamp01(w); }
  Vector3 GetIKPosition(AvatarIKGoal goal) const { return goals_[int(goal)].position; }
  float GetIKPositionWeight(AvatarIKGoal goal) const { return goals_[int(goal)].positionWeight; }
  void SetLookAtPosition(const Vector3& p) { lookAt_ = p; }
  void SetLookAtWeight(float weight, float body = 0.f, float head = 1.f, float eyes = 0.f, float clamp = 0.5f);
  Vector3 bodyPosition() const { return bodyPosition_; }
  void SetBodyPosition(const Vector3& p) {
    bodyPosition_ = p;
    bodyMoved_ = true;
  }

  void LateUpdate() override;
  int ikPassCount() const { return ikPasses_; }

 private:
  struct Param {
    AnimatorControllerParameterType type;
    float value = 0.f;
  };
  struct Goal {
    Vector3 position;
    Quaternion rotation;
    float positionWeight = 0.f;
    float rotationWeight = 0.f;
  };
  void RunIK();
  void SolveLimb(HumanBodyBones upper, HumanBodyBones lower, HumanBodyBones end, const Goal& goal);
  std::map<int, Param> params_;
  std::vector<Ref<Transform>> bones_;
  std::vector<Quaternion> restLocal_;
  Vector3 restHips_;
  Goal goals_[4];
  Vector3 lookAt_;
  float lookWeight_ = 0.f, lookBody_ = 0.f, lookHead_ = 1.f, lookEyes_ = 0.f, lookClamp_ = 0.5f;
  Vector3 bodyPosition_;
  bool bodyMoved_ = false;
  float phase_ = 0.f;
  int ikPasses_ = 0;
};

}  // namespace engine
