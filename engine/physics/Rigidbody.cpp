/*
 * Holds a body's settings and keeps the Bullet body behind rt_ in step with them. Setters store
 * their value, then either push the settings at once through Touch and ApplySettings, or mark the
 * body dirty in the world, and code that depends on the result calls Sync first. Velocity and pose
 * are read from the Bullet body while there is one, and from the pending fields or the transform
 * otherwise. Continuous forces add up in force_ and torque_, impulses go to Bullet at once, and
 * pushes made before the body exists are queued.
 */
#include "engine/physics/Rigidbody.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {
// Engine drag multiplies velocity by (1 - d*dt) each step; the physics step applies its share per sub-step.
// Done in double and outside Bullet: Bullet's own damping is a float (1 - keep^(1/dt)), which rounds to 1
// (a dead stop) for drags above about 14.65 at 50 steps a second.
float KeepPerSubStep(float drag, float dt, int subSteps) {
  // With drag 5, a step of 0.02 and 4 sub-steps, keep is 0.9 and each sub-step gets 0.9^(1/4),
  // about 0.974; four of them multiply back to 0.9. A drag of 50 or more at that step gives 0, a
  // full stop.
  const double keep = 1.0 - static_cast<double>(drag) * dt;
  if (keep <= 0.0) return 0.0f;
  return static_cast<float>(std::pow(keep, 1.0 / std::max(subSteps, 1)));
}
}  // namespace

Rigidbody::~Rigidbody() {
  if (rt_ && rt_->world) rt_->world->RemoveBody(this);
}

void Rigidbody::OnEnable() { PhysicsWorld::Current().AddBody(this); }
void Rigidbody::OnDisable() {
  if (rt_ && rt_->world) {
    // Saved before the body leaves the world, so velocity() and angularVelocity() still have an
    // answer when there is no Bullet body.
    if (rt_->body) {
      pendingVelocity_ = FromBt(rt_->body->getLinearVelocity());
      pendingAngularVelocity_ = FromBt(rt_->body->getAngularVelocity());
    }
    rt_->world->RemoveBody(this);
  }
}
void Rigidbody::OnDestroy() { OnDisable(); }
void Rigidbody::OnTransformParentChanged() {
  if (!rt_ || !rt_->world || !rt_->registered) return;
  // Which colliders belong to which body may have changed on both sides of the move.
  PhysicsWorld* w = rt_->world;
  // The world was read beforehand, so the body goes back to the world it left without relying on
  // rt_ after the removal.
  OnDisable();
  w->AddBody(this);
}

void Rigidbody::ApplySettings(Rigidbody* b) {
  auto& rt = *b->rt_;
  btRigidBody* body = rt.body.get();
  if (!body) return;
  const float dt = std::max(Time::fixedDeltaTime(), 1e-4f);
  // Bullet's damping stays at zero because the two keep factors below do its work; with both, drag
  // would count twice.
  body->setDamping(0.0f, 0.0f);
  rt.linearKeep = KeepPerSubStep(b->drag_, dt, rt.world->subSteps());
  rt.angularKeep = KeepPerSubStep(b->angularDrag_, dt, rt.world->subSteps());
  const bool wasKinematic = body->isKinematicObject();
  int flags = body->getCollisionFlags();
  if (b->isKinematic_) {
    // A zero mass makes Bullet set its static flag. The flags were read before this call, so
    // writing them back afterwards undoes that change and adds the kinematic bit.
    body->setMassProps(0.0f, btVector3(0, 0, 0));
    flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    body->setCollisionFlags(flags);
    body->setActivationState(DISABLE_DEACTIVATION);
    body->setLinearVelocity(btVector3(0, 0, 0));
    body->setAngularVelocity(btVector3(0, 0, 0));
  } else {
    flags &= ~btCollisionObject::CF_KINEMATIC_OBJECT;
    body->setCollisionFlags(flags);
    const float mass = std::max(b->mass_, 1e-7f);
    // principal is inertia per unit of mass: 0.4 about an axis with mass 10 gives a moment of 4. A
    // change of mass therefore needs no new shape computation here.
    body->setMassProps(mass, ToBt(rt.principal * mass));
    // Bullet's setActivationState does not leave DISABLE_DEACTIVATION, so a body that was
    // kinematic has to be forced out of it before it can sleep again.
    if (body->getActivationState() == DISABLE_DEACTIVATION) body->forceActivationState(ACTIVE_TAG);
  }
  // The world-space inverse inertia is derived from the local values that setMassProps has just
  // replaced.
  body->updateInertiaTensor();
  // Bullet turns this acceleration into a force using the current mass, so it has to come after
  // setMassProps.
  body->setGravity(b->useGravity_ && !b->isKinematic_ ? ToBt(rt.world->gravity()) : btVector3(0, 0, 0));
  if (b->collisionDetection_ != CollisionDetectionMode::Discrete) {
    btVector3 mn, mx;
    body->getCollisionShape()->getAabb(btTransform::getIdentity(), mn, mx);
    const btVector3 e = (mx - mn) * 0.5f;
    // Half extents of 0.5, 0.1 and 1 give 0.1, hence a motion threshold of 0.05 and a swept sphere
    // of radius 0.08. The floor of 0.01 keeps very thin shapes from getting a threshold near zero,
    // which is the value that turns the sweep off.
    const float smallest = std::max(std::min({e.x(), e.y(), e.z()}), 0.01f);
    body->setCcdMotionThreshold(smallest * 0.5f);
    body->setCcdSweptSphereRadius(smallest * 0.8f);
  } else {
    body->setCcdMotionThreshold(0.0f);
  }
  // Only a switch between kinematic and dynamic re-enters the world; the other settings take
  // effect on the body in place.
  if (wasKinematic != b->isKinematic_ && rt.inWorld) {
    rt.world->ReaddBody(b);
    // A joint between two bodies that do not move is left out, so it comes and goes with this.
    rt.world->RebuildJointsOf(b);
  }
  body->activate(true);
}

void Rigidbody::Touch() {
  if (rt_ && rt_->body) {
    ApplySettings(this);
  }
}

void Rigidbody::SetMass(float m) {
  // Zero and negative masses become 1e-7, since Bullet reads a mass of zero as immovable.
  const float mass = std::max(m, 1e-7f);
  // The same mass again changes nothing: a machine sets its mass after every placement.
  if (mass == mass_) return;
  mass_ = mass;
  // The world is told instead of calling Touch, so several changes can be settled by one Sync;
  // ApplyForce, ApplyTorque and the mass property getters ask for it when they need it.
  if (rt_ && rt_->world) rt_->world->MarkMassDirty(this);
}
void Rigidbody::SetDrag(float d) {
  drag_ = std::max(d, 0.0f);
  Touch();
}
void Rigidbody::SetAngularDrag(float d) {
  angularDrag_ = std::max(d, 0.0f);
  Touch();
}
void Rigidbody::SetUseGravity(bool g) {
  useGravity_ = g;
  Touch();
}
void Rigidbody::SetIsKinematic(bool k) {
  if (isKinematic_ == k) return;
  isKinematic_ = k;
  // A target set while kinematic must not carry over into the other mode.
  if (rt_) rt_->hasMoveTarget = false;
  Touch();
}
void Rigidbody::SetCollisionDetectionMode(CollisionDetectionMode m) {
  collisionDetection_ = m;
  Touch();
}

Vector3 Rigidbody::velocity() const {
  if (rt_ && rt_->body) return FromBt(rt_->body->getLinearVelocity());
  return pendingVelocity_;
}
void Rigidbody::SetVelocity(const Vector3& v) {
  pendingVelocity_ = v;
  if (rt_ && rt_->body) {
    rt_->body->setLinearVelocity(ToBt(v));
    // Setting a velocity does not wake a sleeping Bullet body, so it is activated as well.
    rt_->body->activate(true);
  }
}
Vector3 Rigidbody::angularVelocity() const {
  if (rt_ && rt_->body) return FromBt(rt_->body->getAngularVelocity());
  return pendingAngularVelocity_;
}
void Rigidbody::SetAngularVelocity(const Vector3& w) {
  pendingAngularVelocity_ = w;
  if (rt_ && rt_->body) {
    rt_->body->setAngularVelocity(ToBt(w));
    rt_->body->activate(true);
  }
}

Vector3 Rigidbody::position() const {
  // Bullet's transform sits at the centre of mass, turned to the principal axes; the inverse of
  // com leads back to the object's own frame. With the centre 1 above the object's origin and no
  // rotation, a Bullet height of 6 means a position of 5.
  if (rt_ && rt_->body) return FromBt((rt_->body->getWorldTransform() * rt_->com.inverse()).getOrigin());
  return transform()->position();
}
Quaternion Rigidbody::rotation() const {
  if (rt_ && rt_->body) return FromBt((rt_->body->getWorldTransform() * rt_->com.inverse()).getRotation());
  return transform()->rotation();
}
void Rigidbody::SetPosition(const Vector3& p) { transform()->SetPosition(p); }
void Rigidbody::SetRotation(const Quaternion& q) { transform()->SetRotation(q); }

void Rigidbody::MovePosition(const Vector3& p) {
  if (isKinematic_ && rt_ && rt_->body) {
    // The first move of a step fills in the other half of the target from the current pose, so
    // moving does not also turn the body. A later MoveRotation then replaces the rotation and
    // keeps the position.
    if (!rt_->hasMoveTarget) rt_->moveRotation = rotation();
    rt_->hasMoveTarget = true;
    rt_->movePosition = p;
    return;
  }
  transform()->SetPosition(p);
}
void Rigidbody::MoveRotation(const Quaternion& q) {
  if (isKinematic_ && rt_ && rt_->body) {
    if (!rt_->hasMoveTarget) rt_->movePosition = position();
    rt_->hasMoveTarget = true;
    rt_->moveRotation = q.normalized();
    return;
  }
  transform()->SetRotation(q);
}

void Rigidbody::ApplyForce(const Vector3& force, const Vector3* worldPoint, ForceMode mode) {
  if (!rt_ || isKinematic_) return;
  if (!rt_->body) {
    // Created this frame: the body is made at the next step, and the push must not be lost.
    if (rt_->registered)
      rt_->pendingPushes.push_back(
          {force, worldPoint ? *worldPoint : Vector3::zero, worldPoint != nullptr, false, mode});
    return;
  }
  // Outstanding collider or mass changes can shift the centre of mass, which the lever arm below
  // is measured from.
  if (rt_->world && (rt_->compoundDirty || rt_->massDirty)) rt_->world->Sync();
  btRigidBody* body = rt_->body.get();
  body->activate(true);
  const btVector3 rel = worldPoint ? ToBt(*worldPoint) - body->getCenterOfMassPosition() : btVector3(0, 0, 0);
  switch (mode) {
    case ForceMode::Force:
    case ForceMode::Acceleration: {
      const Vector3 f = mode == ForceMode::Acceleration ? force * mass_ : force;
      // For mass 2, an acceleration of (0, 3, 0) adds a force of (0, 6, 0). Applied 1 unit along
      // +X from the centre, it also adds a torque of (0, 0, 6).
      force_ = force_ + f;
      if (worldPoint) torque_ = torque_ + FromBt(rel.cross(ToBt(f)));
      break;
    }
    case ForceMode::Impulse:
    case ForceMode::VelocityChange: {
      // Impulses change the Bullet body's velocity right here, so velocity() shows them at once,
      // unlike the summed forces above.
      const btVector3 j = ToBt(mode == ForceMode::VelocityChange ? force * mass_ : force);
      if (worldPoint)
        body->applyImpulse(j, rel);
      else
        body->applyCentralImpulse(j);
      break;
    }
  }
}

void Rigidbody::ApplyTorque(const Vector3& torque, ForceMode mode) {
  if (!rt_ || isKinematic_) return;
  if (!rt_->body) {
    if (rt_->registered) rt_->pendingPushes.push_back({torque, Vector3::zero, false, true, mode});
    return;
  }
  if (rt_->world && (rt_->compoundDirty || rt_->massDirty)) rt_->world->Sync();
  btRigidBody* body = rt_->body.get();
  body->activate(true);
  // Accelerations and velocity changes ignore inertia: scale by the tensor about each principal axis.
  auto throughInertia = [&](const Vector3& t) {
    const btMatrix3x3 R = body->getWorldTransform().getBasis();
    btVector3 local = R.transpose() * ToBt(t);
    const btVector3 inv = body->getInvInertiaDiagLocal();
    // Dividing by the inverse inertia multiplies by the inertia: an inverse of 0.5 and a wanted
    // acceleration of 3 give a torque of 6. An axis with inverse 0 cannot turn and gets 0 instead
    // of a division by zero.
    for (int i = 0; i < 3; ++i) local[i] = inv[i] > 0 ? local[i] / inv[i] : 0.0f;
    return FromBt(R * local);
  };
  switch (mode) {
    case ForceMode::Force:
      torque_ = torque_ + torque;
      break;
    case ForceMode::Acceleration:
      torque_ = torque_ + throughInertia(torque);
      break;
    case ForceMode::Impulse:
      body->applyTorqueImpulse(ToBt(torque));
      break;
    case ForceMode::VelocityChange:
      body->applyTorqueImpulse(ToBt(throughInertia(torque)));
      break;
  }
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) { ApplyForce(force, nullptr, mode); }
void Rigidbody::AddRelativeForce(const Vector3& force, ForceMode mode) {
  ApplyForce(transform()->TransformDirection(force), nullptr, mode);
}
void Rigidbody::AddForceAtPosition(const Vector3& force, const Vector3& position, ForceMode mode) {
  ApplyForce(force, &position, mode);
}
void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) { ApplyTorque(torque, mode); }
void Rigidbody::AddRelativeTorque(const Vector3& torque, ForceMode mode) {
  ApplyTorque(transform()->TransformDirection(torque), mode);
}

Vector3 Rigidbody::GetPointVelocity(const Vector3& worldPoint) const {
  // Without a Bullet body, the point is taken to move with the pending linear velocity; spin is
  // not counted.
  if (!rt_ || !rt_->body) return pendingVelocity_;
  btRigidBody* body = rt_->body.get();
  // Despite its name, Bullet's function takes the offset from the centre of mass in world axes.
  return FromBt(body->getVelocityInLocalPoint(ToBt(worldPoint) - body->getCenterOfMassPosition()));
}

Vector3 Rigidbody::centerOfMass() const {
  if (customCenterOfMass_) return centerOfMass_;
  if (rt_ && rt_->world) {
    // This getter may do real work: after collider or mass changes it runs a Sync so the answer is
    // not out of date.
    if (rt_->compoundDirty || rt_->massDirty || !rt_->body) rt_->world->Sync();
    return FromBt(rt_->com.getOrigin());
  }
  return Vector3::zero;
}
void Rigidbody::SetCenterOfMass(const Vector3& c) {
  customCenterOfMass_ = true;
  centerOfMass_ = c;
  if (rt_ && rt_->world) rt_->world->MarkBodyDirty(this);
}
void Rigidbody::ResetCenterOfMass() {
  if (!customCenterOfMass_) return;
  customCenterOfMass_ = false;
  if (rt_ && rt_->world) rt_->world->MarkBodyDirty(this);
}
Vector3 Rigidbody::worldCenterOfMass() const { return transform()->TransformPoint(centerOfMass()); }
Vector3 Rigidbody::inertiaTensor() const {
  if (customInertia_) return inertiaTensor_;
  if (rt_ && rt_->world) {
    if (rt_->compoundDirty || rt_->massDirty || !rt_->body) rt_->world->Sync();
    return rt_->principal * mass_;
  }
  // A sixth of the mass is the moment of a solid unit cube about each axis, used until the world
  // has computed one: mass 6 gives (1, 1, 1).
  return Vector3::one * (mass_ / 6.0f);
}
void Rigidbody::SetInertiaTensor(const Vector3& t) {
  customInertia_ = true;
  inertiaTensor_ = t;
  if (rt_ && rt_->world) rt_->world->MarkBodyDirty(this);
}
Quaternion Rigidbody::inertiaTensorRotation() const {
  if (customInertia_) return inertiaRotation_;
  if (rt_ && rt_->body) return FromBt(rt_->com.getRotation());
  return Quaternion::identity;
}
void Rigidbody::ResetInertiaTensor() {
  if (!customInertia_) return;
  customInertia_ = false;
  if (rt_ && rt_->world) rt_->world->MarkBodyDirty(this);
}

bool Rigidbody::IsSleeping() const { return rt_ && rt_->body && rt_->body->getActivationState() == ISLAND_SLEEPING; }
void Rigidbody::Sleep() {
  if (rt_ && rt_->body && !isKinematic_) {
    // The velocities are cleared so that the body does not resume its old motion when it wakes.
    rt_->body->setLinearVelocity(btVector3(0, 0, 0));
    rt_->body->setAngularVelocity(btVector3(0, 0, 0));
    rt_->body->setActivationState(ISLAND_SLEEPING);
  }
}
void Rigidbody::WakeUp() {
  if (rt_ && rt_->body) rt_->body->activate(true);
}

}  // namespace engine
