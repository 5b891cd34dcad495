#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/RuntimeSlot.h"

namespace engine {

class Rigidbody;
class PhysicsWorld;
struct JointRuntime;

enum class ConfigurableJointMotion : int { Locked = 0, Limited = 1, Free = 2 };
enum class RotationDriveMode : int { XYAndZ = 0, Slerp = 1 };

// torque = clamp(spring * angle error + damper * (target velocity - velocity), +-maximumForce).
struct JointDrive {
  float positionSpring = 0.0f;
  float positionDamper = 0.0f;
  float maximumForce = Mathf::Infinity;
};

struct SoftJointLimit {
  float limit = 0.0f;
  float bounciness = 0.0f;
  float contactDistance = 0.0f;
};

// A six-axis joint from this object's body to `connectedBody` (or to the world when there is none).
// Axes: x = `axis`, y = `secondaryAxis`, z = their cross product, all in this body's local space.
// Targets are relative to the rest pose, captured when the joint is made or its connected body set.
// Mass scales are kept for saves and the game's code but have no effect: Bullet's solver has no
// per-joint mass scaling.
class ConfigurableJoint : public Behaviour {
  TINKER_COMPONENT(ConfigurableJoint)
 public:
  ConfigurableJoint() = default;
  ConfigurableJoint(const ConfigurableJoint& other) = default;
  ~ConfigurableJoint() override;

  Rigidbody* connectedBody() const;
  void SetConnectedBody(Rigidbody* body);

  Vector3 anchor() const { return anchor_; }
  void SetAnchor(const Vector3& a);
  Vector3 connectedAnchor() const { return connectedAnchor_; }
  void SetConnectedAnchor(const Vector3& a);
  bool autoConfigureConnectedAnchor() const { return autoConfigure_; }
  void SetAutoConfigureConnectedAnchor(bool on);
  Vector3 axis() const { return axis_; }
  void SetAxis(const Vector3& a);
  Vector3 secondaryAxis() const { return secondaryAxis_; }
  void SetSecondaryAxis(const Vector3& a);

  ConfigurableJointMotion xMotion() const { return motion_[0]; }
  ConfigurableJointMotion yMotion() const { return motion_[1]; }
  ConfigurableJointMotion zMotion() const { return motion_[2]; }
  ConfigurableJointMotion angularXMotion() const { return motion_[3]; }
  ConfigurableJointMotion angularYMotion() const { return motion_[4]; }
  ConfigurableJointMotion angularZMotion() const { return motion_[5]; }
  void SetXMotion(ConfigurableJointMotion m) { SetMotion(0, m); }
  void SetYMotion(ConfigurableJointMotion m) { SetMotion(1, m); }
  void SetZMotion(ConfigurableJointMotion m) { SetMotion(2, m); }
  void SetAngularXMotion(ConfigurableJointMotion m) { SetMotion(3, m); }
  void SetAngularYMotion(ConfigurableJointMotion m) { SetMotion(4, m); }
  void SetAngularZMotion(ConfigurableJointMotion m) { SetMotion(5, m); }
  // 0..2 linear x, y, z; 3..5 angular x, y, z.
  ConfigurableJointMotion motion(int index) const { return motion_[index]; }
  void SetMotion(int index, ConfigurableJointMotion m);

  // Distance from the rest position the limited linear axes may move.
  SoftJointLimit linearLimit() const { return linearLimit_; }
  void SetLinearLimit(const SoftJointLimit& l);
  // Degrees.
  SoftJointLimit lowAngularXLimit() const { return lowAngularXLimit_; }
  void SetLowAngularXLimit(const SoftJointLimit& l);
  SoftJointLimit highAngularXLimit() const { return highAngularXLimit_; }
  void SetHighAngularXLimit(const SoftJointLimit& l);
  SoftJointLimit angularYLimit() const { return angularYLimit_; }
  void SetAngularYLimit(const SoftJointLimit& l);
  SoftJointLimit angularZLimit() const { return angularZLimit_; }
  void SetAngularZLimit(const SoftJointLimit& l);

  JointDrive xDrive() const { return drives_[0]; }
  JointDrive yDrive() const { return drives_[1]; }
  JointDrive zDrive() const { return drives_[2]; }
  JointDrive angularXDrive() const { return drives_[3]; }
  JointDrive angularYZDrive() const { return drives_[4]; }
  JointDrive slerpDrive() const { return drives_[5]; }
  void SetXDrive(const JointDrive& d) { SetDrive(0, d); }
  void SetYDrive(const JointDrive& d) { SetDrive(1, d); }
  void SetZDrive(const JointDrive& d) { SetDrive(2, d); }
  void SetAngularXDrive(const JointDrive& d) { SetDrive(3, d); }
  void SetAngularYZDrive(const JointDrive& d) { SetDrive(4, d); }
  void SetSlerpDrive(const JointDrive& d) { SetDrive(5, d); }
  RotationDriveMode rotationDriveMode() const { return rotationDriveMode_; }
  void SetRotationDriveMode(RotationDriveMode m);

  // Joint space, relative to the rest pose.
  Vector3 targetPosition() const { return targetPosition_; }
  void SetTargetPosition(const Vector3& p);
  Vector3 targetVelocity() const { return targetVelocity_; }
  void SetTargetVelocity(const Vector3& v);
  Quaternion targetRotation() const { return targetRotation_; }
  void SetTargetRotation(const Quaternion& q);
  // Radians per second of this body relative to the connected one, about the joint axes.
  Vector3 targetAngularVelocity() const { return targetAngularVelocity_; }
  void SetTargetAngularVelocity(const Vector3& w);

  bool enableCollision() const { return enableCollision_; }
  void SetEnableCollision(bool on);
  float breakForce() const { return breakForce_; }
  void SetBreakForce(float f) { breakForce_ = f; }
  float breakTorque() const { return breakTorque_; }
  void SetBreakTorque(float t) { breakTorque_ = t; }
  // Kept for the game's own bookkeeping only: Bullet's solver has no per-joint mass scale, so both
  // bodies meet the joint with their real masses whatever these say.
  float massScale() const { return massScale_; }
  void SetMassScale(float s) { massScale_ = s; }
  float connectedMassScale() const { return connectedMassScale_; }
  void SetConnectedMassScale(float s) { connectedMassScale_ = s; }

  // Force and torque the joint applied in the last step.
  Vector3 currentForce() const;
  Vector3 currentTorque() const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 protected:
  // Settings changed: applied before the next step, and the bodies are woken.
  void SettingsChanged();
  // Frames or bodies changed: the constraint is rebuilt before the next step.
  void Rebuild();

 private:
  friend class PhysicsWorld;
  void SetDrive(int index, const JointDrive& d);
  // Records the present pose as the rest pose (and the connected anchor when automatic).
  void CaptureRest();
  // Per sub-step: damper-only drives get their force limit from the velocity error.
  static void PreTick(ConfigurableJoint* j, float subDt);
  // Per sub-step: spring drives with a finite maximumForce, clamped as the drive promises.
  static void DriveCappedSprings(ConfigurableJoint* j, float subDt);

  Ref<Rigidbody> connectedBody_;
  Vector3 anchor_ = Vector3::zero;
  Vector3 connectedAnchor_ = Vector3::zero;
  bool autoConfigure_ = true;
  Vector3 axis_ = Vector3::right;
  Vector3 secondaryAxis_ = Vector3::up;
  ConfigurableJointMotion motion_[6] = {ConfigurableJointMotion::Free, ConfigurableJointMotion::Free,
                                        ConfigurableJointMotion::Free, ConfigurableJointMotion::Free,
                                        ConfigurableJointMotion::Free, ConfigurableJointMotion::Free};
  SoftJointLimit linearLimit_;
  SoftJointLimit lowAngularXLimit_;
  SoftJointLimit highAngularXLimit_;
  SoftJointLimit angularYLimit_;
  SoftJointLimit angularZLimit_;
  JointDrive drives_[6] = {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}};
  RotationDriveMode rotationDriveMode_ = RotationDriveMode::XYAndZ;
  Vector3 targetPosition_ = Vector3::zero;
  Vector3 targetVelocity_ = Vector3::zero;
  Quaternion targetRotation_ = Quaternion::identity;
  Vector3 targetAngularVelocity_ = Vector3::zero;
  bool enableCollision_ = false;
  float breakForce_ = Mathf::Infinity;
  float breakTorque_ = Mathf::Infinity;
  float massScale_ = 1.0f;
  float connectedMassScale_ = 1.0f;
  RuntimeSlot<JointRuntime> rt_;
};

// All six axes locked.
class FixedJoint : public ConfigurableJoint {
  TINKER_COMPONENT(FixedJoint)
 public:
  FixedJoint();
};

struct JointMotor {
  float targetVelocity = 0.0f;  // degrees per second
  float force = 0.0f;
  bool freeSpin = false;
};
struct JointSpring {
  float spring = 0.0f;
  float damper = 0.0f;
  float targetPosition = 0.0f;  // degrees
};
struct JointLimits {
  float min = 0.0f;  // degrees
  float max = 0.0f;
  float bounciness = 0.0f;
};

// Turns about `axis` only; a motor, a spring and limits act on that angle.
class HingeJoint : public ConfigurableJoint {
  TINKER_COMPONENT(HingeJoint)
 public:
  HingeJoint();
  bool useMotor() const { return useMotor_; }
  void SetUseMotor(bool on);
  JointMotor motor() const { return motor_; }
  void SetMotor(const JointMotor& m);
  bool useSpring() const { return useSpring_; }
  void SetUseSpring(bool on);
  JointSpring spring() const { return spring_; }
  void SetSpring(const JointSpring& s);
  bool useLimits() const { return useLimits_; }
  void SetUseLimits(bool on);
  JointLimits limits() const { return limits_; }
  void SetLimits(const JointLimits& l);

 private:
  void Apply();
  bool useMotor_ = false;
  bool useSpring_ = false;
  bool useLimits_ = false;
  JointMotor motor_;
  JointSpring spring_;
  JointLimits limits_;
};

// A spring (with damper) on all three linear axes, pulling the body back to its rest offset.
class SpringJoint : public ConfigurableJoint {
  TINKER_COMPONENT(SpringJoint)
 public:
  SpringJoint();
  float spring() const { return spring_; }
  void SetSpring(float s);
  float damper() const { return damper_; }
  void SetDamper(float d);

 private:
  void Apply();
  float spring_ = 10.0f;
  float damper_ = 0.2f;
};

}  // namespace engine
