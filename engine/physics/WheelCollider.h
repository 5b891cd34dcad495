#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// Tyre grip: the force limit is normal load x extremumValue x stiffness.
struct WheelFrictionCurve {
  float extremumSlip = 0.4f;
  float extremumValue = 1.0f;
  float asymptoteSlip = 0.8f;
  float asymptoteValue = 0.5f;
  float stiffness = 1.0f;
};

struct JointSpringSettings {
  float spring = 35000.0f;
  float damper = 4500.0f;
  // Rest point along the travel: 0 fully extended, 1 fully compressed.
  float targetPosition = 0.5f;
};

struct WheelHit {
  Vector3 point;
  Vector3 normal;
  Vector3 forwardDir;
  Vector3 sidewaysDir;
  float force = 0.0f;
  float forwardSlip = 0.0f;
  float sidewaysSlip = 0.0f;
  Ref<Collider> collider;
};

// A raycast wheel on a body: suspension along the object's down axis, forces applied in the physics step.
class WheelCollider : public Collider {
  TINKER_COMPONENT(WheelCollider)
 public:
  Vector3 center() const { return center_; }
  void SetCenter(const Vector3& c) { center_ = c; }
  float radius() const { return radius_; }
  void SetRadius(float r) { radius_ = std::max(r, 0.001f); }
  float suspensionDistance() const { return suspensionDistance_; }
  void SetSuspensionDistance(float d) { suspensionDistance_ = std::max(d, 0.0f); }
  JointSpringSettings suspensionSpring() const { return suspensionSpring_; }
  void SetSuspensionSpring(const JointSpringSettings& s) { suspensionSpring_ = s; }
  float mass() const { return mass_; }
  void SetMass(float m) { mass_ = std::max(m, 0.0001f); }
  float wheelDampingRate() const { return wheelDampingRate_; }
  void SetWheelDampingRate(float r) { wheelDampingRate_ = r; }
  WheelFrictionCurve forwardFriction() const { return forwardFriction_; }
  void SetForwardFriction(const WheelFrictionCurve& f) { forwardFriction_ = f; }
  WheelFrictionCurve sidewaysFriction() const { return sidewaysFriction_; }
  void SetSidewaysFriction(const WheelFrictionCurve& f) { sidewaysFriction_ = f; }
  float motorTorque() const { return motorTorque_; }
  void SetMotorTorque(float t);
  float brakeTorque() const { return brakeTorque_; }
  void SetBrakeTorque(float t);
  // Degrees about the object's up axis.
  float steerAngle() const { return steerAngle_; }
  void SetSteerAngle(float a) { steerAngle_ = a; }
  float rpm() const { return rpm_; }
  bool isGrounded() const { return grounded_; }
  float sprungMass() const { return sprungMass_; }

  // Centre and rotation of the visible wheel.
  void GetWorldPose(Vector3& position, Quaternion& rotation) const;
  bool GetGroundHit(WheelHit& hit) const;

  void OnEnable() override;
  void OnDisable() override;

  std::unique_ptr<btCollisionShape> CreateShape(const Vector3& scale) const override;
  float ShapeVolume(const Vector3&) const override { return 0.0f; }
  bool HasBulletObject() const override { return false; }

 private:
  friend class PhysicsWorld;
  // Per sub-step: every wheel reads its spring, then every wheel pushes, then every wheel grips.
  void PhysicsTick(float dt);
  void SuspensionTick();
  void GripTick(float dt);

  Vector3 center_ = Vector3::zero;
  float radius_ = 0.5f;
  float suspensionDistance_ = 0.3f;
  JointSpringSettings suspensionSpring_;
  float mass_ = 20.0f;
  float wheelDampingRate_ = 0.25f;
  WheelFrictionCurve forwardFriction_;
  WheelFrictionCurve sidewaysFriction_;
  float motorTorque_ = 0.0f;
  float brakeTorque_ = 0.0f;
  float steerAngle_ = 0.0f;
  float rpm_ = 0.0f;
  bool grounded_ = false;
  float compression_ = 0.0f;  // metres of travel used
  float spinAngle_ = 0.0f;    // degrees
  float sprungMass_ = 0.0f;
  WheelHit hit_;
  bool gripPending_ = false;
  bool suspensionPending_ = false;
  Vector3 suspensionImpulse_;
  Vector3 suspensionPoint_;
  Quaternion gripRotation_ = Quaternion::identity;
};

}  // namespace engine
