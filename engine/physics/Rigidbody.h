#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/RuntimeSlot.h"

namespace engine {

struct RigidbodyRuntime;
class PhysicsWorld;

// A simulated body. Its colliders are the colliders on its object and below it, up to a nested body.
class Rigidbody : public Behaviour {
  TINKER_COMPONENT(Rigidbody)
 public:
  Rigidbody() = default;
  Rigidbody(const Rigidbody& other) = default;
  ~Rigidbody() override;

  float mass() const { return mass_; }
  void SetMass(float m);
  // Engine-style drag: each step the velocity is multiplied by (1 - drag * dt).
  float drag() const { return drag_; }
  void SetDrag(float d);
  float angularDrag() const { return angularDrag_; }
  void SetAngularDrag(float d);
  bool useGravity() const { return useGravity_; }
  void SetUseGravity(bool g);
  // Kinematic bodies follow their transform and MovePosition; mass and inertia are kept for later.
  bool isKinematic() const { return isKinematic_; }
  void SetIsKinematic(bool k);
  // Visual only: stored for the renderer, the simulation ignores it.
  RigidbodyInterpolation interpolation() const { return interpolation_; }
  void SetInterpolation(RigidbodyInterpolation i) { interpolation_ = i; }
  CollisionDetectionMode collisionDetectionMode() const { return collisionDetection_; }
  void SetCollisionDetectionMode(CollisionDetectionMode m);
  float maxAngularVelocity() const { return maxAngularVelocity_; }
  void SetMaxAngularVelocity(float v) { maxAngularVelocity_ = v; }

  Vector3 velocity() const;
  void SetVelocity(const Vector3& v);
  // Radians per second; a positive Y component turns +Z towards +X.
  Vector3 angularVelocity() const;
  void SetAngularVelocity(const Vector3& w);

  Vector3 position() const;
  void SetPosition(const Vector3& p);
  Quaternion rotation() const;
  void SetRotation(const Quaternion& q);
  // Kinematic bodies travel there during the next step; dynamic ones are placed there.
  void MovePosition(const Vector3& p);
  void MoveRotation(const Quaternion& q);

  void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
  void AddRelativeForce(const Vector3& force, ForceMode mode = ForceMode::Force);
  void AddForceAtPosition(const Vector3& force, const Vector3& position, ForceMode mode = ForceMode::Force);
  void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
  void AddRelativeTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
  Vector3 GetPointVelocity(const Vector3& worldPoint) const;

  // In the body's local space; computed from the colliders (uniform density) until set.
  Vector3 centerOfMass() const;
  void SetCenterOfMass(const Vector3& c);
  void ResetCenterOfMass();
  Vector3 worldCenterOfMass() const;
  // Principal moments, in the frame inertiaTensorRotation gives.
  Vector3 inertiaTensor() const;
  void SetInertiaTensor(const Vector3& t);
  Quaternion inertiaTensorRotation() const;
  void ResetInertiaTensor();

  bool IsSleeping() const;
  void Sleep();
  void WakeUp();

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void OnTransformParentChanged() override;

 private:
  friend class PhysicsWorld;
  friend class WheelCollider;
  friend class CharacterController;
  void Touch();  // wakes the body; changes of any setting go through here
  void ApplyForce(const Vector3& force, const Vector3* worldPoint, ForceMode mode);
  void ApplyTorque(const Vector3& torque, ForceMode mode);
  // Pushes mass, drag, gravity, kinematic state and CCD to the Bullet body.
  static void ApplySettings(Rigidbody* b);

  float mass_ = 1.0f;
  float drag_ = 0.0f;
  float angularDrag_ = 0.05f;
  bool useGravity_ = true;
  bool isKinematic_ = false;
  RigidbodyInterpolation interpolation_ = RigidbodyInterpolation::None;
  CollisionDetectionMode collisionDetection_ = CollisionDetectionMode::Discrete;
  float maxAngularVelocity_ = 50.0f;
  bool customCenterOfMass_ = false;
  Vector3 centerOfMass_ = Vector3::zero;
  bool customInertia_ = false;
  Vector3 inertiaTensor_ = Vector3::one;
  Quaternion inertiaRotation_ = Quaternion::identity;
  // Values set before the body exists in the world.
  Vector3 pendingVelocity_ = Vector3::zero;
  Vector3 pendingAngularVelocity_ = Vector3::zero;
  // Continuous forces and torques of this step (world space), restated every sub-step.
  Vector3 force_ = Vector3::zero;
  Vector3 torque_ = Vector3::zero;
  RuntimeSlot<RigidbodyRuntime> rt_;
};

}  // namespace engine
