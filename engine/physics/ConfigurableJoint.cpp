/*
 * Joins two rigid bodies, or a body and the world, with Bullet's six-axis spring constraint, with
 * each axis locked, limited or free and optionally driven. Setters store plain values and, once
 * the runtime slot exists, raise one of two flags there: a rebuild for frames, bodies and motions,
 * a cheaper settings refresh for limits, drives and targets. BuildJoint makes the constraint from
 * the captured rest pose and lets ApplyJointSettings fill in limits and drives. PreTick must then
 * run before each sub-step, because damper-only drives and force-capped springs get their force
 * there. The fixed, hinge and spring joints are presets that work through the same setters.
 */
#include "engine/physics/ConfigurableJoint.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace {

using Motion = ConfigurableJointMotion;

// Spring2 limits its middle Euler axis to +-90 degrees: keep a free axis out of the middle.
RotateOrder ChooseOrder(int freeMask) {
  if (!(freeMask & 2)) return RO_XYZ;
  if (!(freeMask & 1)) return RO_YXZ;
  if (!(freeMask & 4)) return RO_XZY;
  return RO_XYZ;
}

// Splits a rotation into angles in the constraint's own order. The same rotation gives different
// angles in another order, so a target split differently could not be compared with the angles
// Bullet measures.
btVector3 EulerFor(RotateOrder order, const btMatrix3x3& m) {
  btVector3 e(0, 0, 0);
  switch (order) {
    case RO_XYZ:
      btGeneric6DofSpring2Constraint::matrixToEulerXYZ(m, e);
      break;
    case RO_XZY:
      btGeneric6DofSpring2Constraint::matrixToEulerXZY(m, e);
      break;
    case RO_YXZ:
      btGeneric6DofSpring2Constraint::matrixToEulerYXZ(m, e);
      break;
    case RO_YZX:
      btGeneric6DofSpring2Constraint::matrixToEulerYZX(m, e);
      break;
    case RO_ZXY:
      btGeneric6DofSpring2Constraint::matrixToEulerZXY(m, e);
      break;
    case RO_ZYX:
      btGeneric6DofSpring2Constraint::matrixToEulerZYX(m, e);
      break;
  }
  return e;
}

// Builds a right-handed basis whose x is the main axis. The secondary axis need not be
// perpendicular, since only its part across x counts: axis (1,0,0) with secondary (1,1,0) gives z
// = (0,0,1) and y = (0,1,0). A zero axis falls back to right.
Quaternion JointBasis(const Vector3& axis, const Vector3& secondary) {
  Vector3 x = axis.sqrMagnitude() > 1e-12f ? axis.normalized() : Vector3::right;
  Vector3 z = Vector3::Cross(x, secondary);
  // A secondary axis that is zero or parallel to x leaves no cross product. Up replaces it, or
  // forward when x itself is nearly vertical and up would fail the same way.
  if (z.sqrMagnitude() < 1e-12f) z = Vector3::Cross(x, std::fabs(x.y) < 0.9f ? Vector3::up : Vector3::forward);
  z = z.normalized();
  const Vector3 y = Vector3::Cross(z, x);
  // btMatrix3x3 takes its values row by row, so this layout puts x, y and z in the columns.
  btMatrix3x3 m(x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z);
  btQuaternion q;
  m.getRotation(q);
  return FromBt(q);
}

}  // namespace

ConfigurableJoint::~ConfigurableJoint() {
  if (rt_ && rt_->world) rt_->world->RemoveJoint(this);
}

// AddJoint must leave the runtime slot filled, as it is dereferenced on the next line. A rest pose
// already held is kept, so enabling again does not make the current pose the new rest.
void ConfigurableJoint::OnEnable() {
  PhysicsWorld::Current().AddJoint(this);
  if (!rt_->hasRest) CaptureRest();
}
void ConfigurableJoint::OnDisable() {
  if (rt_ && rt_->world) rt_->world->RemoveJoint(this);
}
void ConfigurableJoint::OnDestroy() { OnDisable(); }

Rigidbody* ConfigurableJoint::connectedBody() const { return connectedBody_.get(); }

void ConfigurableJoint::SetConnectedBody(Rigidbody* body) {
  connectedBody_ = body;
  // CaptureRest reads the transform, so it can only run once the component sits on a game object.
  if (gameObject()) CaptureRest();
  Rebuild();
}

// Stores the joint's rotation as seen from the connected body, or in world space without one. If
// the other body is turned 90 degrees about an axis and the joint 120 about the same axis, the
// stored rest is 30, and it follows the other body from then on. In automatic mode this overwrites
// any connected anchor set by hand.
void ConfigurableJoint::CaptureRest() {
  auto& rt = rt_.Ensure();
  const Transform* ot = transform();
  Rigidbody* other = connectedBody_.get();
  const Quaternion jointWorldRot = ot->rotation() * JointBasis(axis_, secondaryAxis_);
  const Vector3 anchorWorld = ot->TransformPoint(anchor_);
  rt.restRelative = other ? Quaternion::Inverse(other->transform()->rotation()) * jointWorldRot : jointWorldRot;
  if (autoConfigure_) connectedAnchor_ = other ? other->transform()->InverseTransformPoint(anchorWorld) : anchorWorld;
  rt.hasRest = true;
}

void ConfigurableJoint::SetAnchor(const Vector3& a) {
  anchor_ = a;
  // Moving the anchor in automatic mode also takes the present rotation as the new rest, because
  // CaptureRest records both together.
  if (autoConfigure_ && gameObject()) CaptureRest();
  Rebuild();
}
void ConfigurableJoint::SetConnectedAnchor(const Vector3& a) {
  connectedAnchor_ = a;
  Rebuild();
}
void ConfigurableJoint::SetAutoConfigureConnectedAnchor(bool on) {
  autoConfigure_ = on;
  // Only clears the mark. BuildJoint captures the rest later, from the pose the bodies have at
  // that time.
  if (on && rt_) rt_->hasRest = false;
  Rebuild();
}
void ConfigurableJoint::SetAxis(const Vector3& a) {
  axis_ = a;
  if (gameObject()) CaptureRest();
  Rebuild();
}
void ConfigurableJoint::SetSecondaryAxis(const Vector3& a) {
  secondaryAxis_ = a;
  if (gameObject()) CaptureRest();
  Rebuild();
}
void ConfigurableJoint::SetMotion(int index, ConfigurableJointMotion m) {
  // The early return for an unchanged motion matters to HingeJoint and SpringJoint, which set all
  // six motions again on each property change and would otherwise force a rebuild each time.
  if (index < 0 || index > 5 || motion_[index] == m) return;
  motion_[index] = m;
  // The rotate order depends on which axes are free.
  Rebuild();
}
void ConfigurableJoint::SetLinearLimit(const SoftJointLimit& l) {
  linearLimit_ = l;
  SettingsChanged();
}
void ConfigurableJoint::SetLowAngularXLimit(const SoftJointLimit& l) {
  lowAngularXLimit_ = l;
  SettingsChanged();
}
void ConfigurableJoint::SetHighAngularXLimit(const SoftJointLimit& l) {
  highAngularXLimit_ = l;
  SettingsChanged();
}
void ConfigurableJoint::SetAngularYLimit(const SoftJointLimit& l) {
  angularYLimit_ = l;
  SettingsChanged();
}
void ConfigurableJoint::SetAngularZLimit(const SoftJointLimit& l) {
  angularZLimit_ = l;
  SettingsChanged();
}
// The index is not checked: 0 to 2 are linear x, y, z, 3 is angular x, 4 is angular y and z
// together, and 5 is slerp.
void ConfigurableJoint::SetDrive(int index, const JointDrive& d) {
  drives_[index] = d;
  SettingsChanged();
}
void ConfigurableJoint::SetRotationDriveMode(RotationDriveMode m) {
  rotationDriveMode_ = m;
  SettingsChanged();
}
void ConfigurableJoint::SetTargetPosition(const Vector3& p) {
  targetPosition_ = p;
  SettingsChanged();
}
void ConfigurableJoint::SetTargetVelocity(const Vector3& v) {
  targetVelocity_ = v;
  SettingsChanged();
}
void ConfigurableJoint::SetTargetRotation(const Quaternion& q) {
  targetRotation_ = q.normalized();
  SettingsChanged();
}
void ConfigurableJoint::SetTargetAngularVelocity(const Vector3& w) {
  targetAngularVelocity_ = w;
  SettingsChanged();
}
// Bullet takes the collision flag only when a constraint is added to the world, so a change needs
// a rebuild and not just a settings refresh.
void ConfigurableJoint::SetEnableCollision(bool on) {
  if (enableCollision_ == on) return;
  enableCollision_ = on;
  Rebuild();
}

// Body B is this joint's own body, as BuildJoint sets it up. Without a constraint the result is
// zero.
Vector3 ConfigurableJoint::currentForce() const {
  return rt_ && rt_->constraint ? FromBt(rt_->feedback.m_appliedForceBodyB) : Vector3::zero;
}
Vector3 ConfigurableJoint::currentTorque() const {
  return rt_ && rt_->constraint ? FromBt(rt_->feedback.m_appliedTorqueBodyB) : Vector3::zero;
}

// Sleeping bodies would not react to a new target or limit, so both are woken here. Without a
// constraint only the flag is raised.
void ConfigurableJoint::SettingsChanged() {
  if (!rt_) return;
  rt_->settingsDirty = true;
  if (rt_->constraint) {
    rt_->constraint->getRigidBodyA().activate(true);
    rt_->constraint->getRigidBodyB().activate(true);
  }
}

void ConfigurableJoint::Rebuild() {
  if (!rt_) return;
  rt_->rebuild = true;
  rt_->settingsDirty = true;
}

// The world keeps a raw pointer to the constraint, so it must be removed there before the object
// is freed. The bodies are reached through the constraint, so they have to be woken before the
// reset and must still exist at this point.
void PhysicsWorld::DestroyConstraint(ConfigurableJoint* j) {
  if (!j->rt_) return;
  auto& rt = *j->rt_;
  if (rt.constraint) {
    world_->removeConstraint(rt.constraint.get());
    rt.constraint->getRigidBodyA().activate(true);
    rt.constraint->getRigidBodyB().activate(true);
    rt.constraint.reset();
  }
  // Cleared so that forces of the old constraint are not carried over to the next one.
  rt.feedback = btJointFeedback();
}

// Replaces the constraint from scratch. The rebuild flag is cleared before the early returns, so a
// joint that cannot be built now is not retried until something raises the flag again.
void PhysicsWorld::BuildJoint(ConfigurableJoint* j) {
  auto& rt = *j->rt_;
  DestroyConstraint(j);
  rt.rebuild = false;
  if (!rt.registered || rt.broken) return;
  Rigidbody* own = j->GetComponent<Rigidbody>();
  // A handle with no object behind it tells a destroyed body from one that was never set.
  if (j->connectedBody_.handle() && !j->connectedBody_.get()) {
    // The connected body is gone: hold on to the world where the joint is now.
    j->connectedBody_.Reset();
    j->CaptureRest();
  }
  Rigidbody* other = j->connectedBody();
  // Recorded ahead of the returns below, so the slot names both bodies even when no constraint
  // gets made.
  rt.own = own;
  rt.other = other;
  if (!own || !own->rt_ || !own->rt_->body) return;  // rebuilt when the body arrives
  if (other && (!other->rt_ || !other->rt_->body)) return;
  // Two bodies that do not move: nothing to solve, and Bullet's solver dislikes it.
  if (own->isKinematic() && (!other || other->isKinematic())) return;

  Transform* ot = own->transform();
  const Quaternion jointWorldRot = ot->rotation() * JointBasis(j->axis_, j->secondaryAxis_);
  const Vector3 anchorWorld = ot->TransformPoint(j->anchor_);
  // Must come before the connected frame is worked out, since it sets restRelative and, in
  // automatic mode, connectedAnchor_.
  if (!rt.hasRest) j->CaptureRest();
  btRigidBody& ownBt = *own->rt_->body;
  // Bullet wants each frame relative to the body's centre-of-mass transform, so the world-space
  // joint frame goes through that transform's inverse.
  const btTransform frameB = ownBt.getWorldTransform().inverse() * ToBt(anchorWorld, jointWorldRot);
  const Vector3 connPos = other ? other->transform()->TransformPoint(j->connectedAnchor_) : j->connectedAnchor_;
  // Frame A comes from the rest pose while frame B follows the present one, so their difference is
  // the offset from rest. A body 20 degrees away from rest when the joint is rebuilt still starts
  // 20 degrees away, and does not get a new zero.
  const Quaternion connRot = other ? other->transform()->rotation() * rt.restRelative : rt.restRelative;
  btTransform frameA = ToBt(connPos, connRot);
  if (other) frameA = other->rt_->body->getWorldTransform().inverse() * frameA;

  rt.freeMask = 0;
  for (int i = 0; i < 3; ++i)
    if (j->motion_[3 + i] == Motion::Free) rt.freeMask |= 1 << i;
  const RotateOrder order = ChooseOrder(rt.freeMask);
  if (other) {
    // The connected body is A and this joint's body is B. The signs in PreTick, DriveCappedSprings
    // and the feedback getters depend on that order.
    rt.constraint = std::make_unique<btGeneric6DofSpring2Constraint>(*other->rt_->body, ownBt, frameA, frameB, order);
  } else {
    rt.constraint = std::make_unique<btGeneric6DofSpring2Constraint>(ownBt, frameB, order);
    // The one-body constructor takes B's present pose as frame A, so setFrames puts the rest pose
    // in its place. With the fixed world body as A, world coordinates serve as frame A directly.
    rt.constraint->setFrames(frameA, frameB);
  }
  // The constraint keeps only a pointer to this feedback, so the slot has to outlive it.
  rt.constraint->setJointFeedback(&rt.feedback);
  rt.constraint->enableFeedback(true);
  rt.settingsDirty = true;
  ApplyJointSettings(j);
  // Bullet's second argument disables collisions between the linked bodies, hence the negation.
  // Limits and drives are already set, so the world never steps a half-configured constraint.
  world_->addConstraint(rt.constraint.get(), !j->enableCollision_);
  ownBt.activate(true);
  if (other) other->rt_->body->activate(true);
}

// Clearing the flag without a constraint loses nothing, because BuildJoint applies all settings
// again when it makes one.
void PhysicsWorld::ApplyJointSettings(ConfigurableJoint* j) {
  auto& rt = *j->rt_;
  rt.settingsDirty = false;
  btGeneric6DofSpring2Constraint* c = rt.constraint.get();
  if (!c) return;
  // Bullet reads a lower limit above the upper one as a free axis. A limit of -2 would give the
  // range 2 to -2 and release the axis, so negative values become 0, which locks it.
  const float L = std::max(j->linearLimit_.limit, 0.0f);
  for (int i = 0; i < 3; ++i) {
    switch (j->motion_[i]) {
      case Motion::Locked:
        c->setLimit(i, 0, 0);
        break;
      case Motion::Limited:
        c->setLimit(i, -L, L);
        break;
      case Motion::Free:
        c->setLimit(i, 1, -1);
        break;
    }
    c->setBounce(i, j->linearLimit_.bounciness);
  }
  for (int i = 0; i < 3; ++i) {
    // Angular x has separate low and high limits, while y and z are symmetric: a limit of 30
    // degrees becomes about -0.524 to 0.524 radians.
    float lo = 0, hi = 0;
    if (i == 0) {
      lo = j->lowAngularXLimit_.limit * Mathf::Deg2Rad;
      hi = j->highAngularXLimit_.limit * Mathf::Deg2Rad;
    } else {
      const float l = (i == 1 ? j->angularYLimit_.limit : j->angularZLimit_.limit) * Mathf::Deg2Rad;
      lo = -std::fabs(l);
      hi = std::fabs(l);
    }
    switch (j->motion_[3 + i]) {
      case Motion::Locked:
        c->setLimit(3 + i, 0, 0);
        break;
      case Motion::Limited:
        // Sorted because a swapped pair would free the axis: low 40 and high -10 act as -10 to 40.
        c->setLimit(3 + i, std::min(lo, hi), std::max(lo, hi));
        break;
      case Motion::Free:
        c->setLimit(3 + i, 1, -1);
        break;
    }
    // Bullet keeps one bounce per axis, so x takes that of its low limit. HingeJoint gives both
    // limits the same value.
    c->setBounce(3 + i, i == 0 ? j->lowAngularXLimit_.bounciness
                               : (i == 1 ? j->angularYLimit_.bounciness : j->angularZLimit_.bounciness));
  }
  const btVector3 targetAngles = EulerFor(c->getRotationOrder(), btMatrix3x3(ToBt(j->targetRotation_)));
  for (int k = 0; k < 6; ++k) {
    const bool angular = k >= 3;
    const int i = k % 3;
    // Linear axes use their own drive. Angular ones share drive 5 in slerp mode, else x uses 3 and
    // both y and z use 4, so k = 5 picks drive 4. PreTick and DriveCappedSprings repeat this
    // choice and must stay in step with it.
    const JointDrive& d =
        !angular ? j->drives_[i]
                 : (j->rotationDriveMode_ == RotationDriveMode::Slerp ? j->drives_[5] : j->drives_[i == 0 ? 3 : 4]);
    const bool movable = j->motion_[k] != Motion::Locked;
    // Dropped first, so an axis whose drive is no longer a capped spring is not still pushed by
    // DriveCappedSprings.
    rt.cappedSprings &= ~(1 << k);
    if (movable && d.positionSpring > 0) {
      const float target = angular ? targetAngles[i] : j->targetPosition_[i];
      const float targetVelocity = angular ? j->targetAngularVelocity_[i] : j->targetVelocity_[i];
      c->enableMotor(k, false);
      // A finite cap turns Bullet's spring off and marks the axis for DriveCappedSprings, which
      // does the clamping. The target angle is saved because it is only worked out here.
      if (std::isfinite(d.maximumForce)) {
        c->enableSpring(k, false);
        rt.cappedSprings |= 1 << k;
        rt.springTarget[k] = target;
      } else {
        c->enableSpring(k, true);
        c->setStiffness(k, d.positionSpring, true);
        c->setDamping(k, d.positionDamper, true);
        // A damper on (target velocity - velocity) is the same force as a rest point moved by c*v/k.
        const float shift = d.positionDamper * targetVelocity / d.positionSpring;
        // With damper 2, target velocity 3 and spring 100 the shift is 0.06. A linear target of 1
        // becomes 1.06 and an angular one 0.94, because Bullet's angles grow against the own
        // body's spin.
        c->setEquilibriumPoint(k, angular ? target - shift : target + shift);
      }
    } else if (movable && d.positionDamper > 0 && d.maximumForce > 0) {
      c->enableSpring(k, false);
      c->enableMotor(k, true);
      c->setServo(k, false);
      // Spring2 counts the motor the other way round from our "own body relative to connected".
      c->setTargetVelocity(k, angular ? -j->targetAngularVelocity_[i] : -j->targetVelocity_[i]);
      c->setMaxMotorForce(k, 0.0f);  // set each sub-step from the velocity error
    } else {
      c->enableSpring(k, false);
      c->enableMotor(k, false);
    }
  }
}

void ConfigurableJoint::PreTick(ConfigurableJoint* j, float subDt) {
  if (!j->rt_) return;
  auto& rt = *j->rt_;
  btGeneric6DofSpring2Constraint* c = rt.constraint.get();
  if (!c) return;
  if (rt.cappedSprings) DriveCappedSprings(j, subDt);
  bool any = false;
  for (int k = 0; k < 6; ++k)
    if ((k < 3 ? c->getTranslationalLimitMotor()->m_enableMotor[k] : c->getRotationalLimitMotor(k - 3)->m_enableMotor))
      any = true;
  if (!any) return;
  // Refreshes the cached joint axes from the bodies' present poses. Without it the velocities
  // would be measured along old directions.
  c->calculateTransforms();
  const btRigidBody& a = c->getRigidBodyA();
  const btRigidBody& b = c->getRigidBodyB();
  for (int k = 0; k < 6; ++k) {
    const bool angular = k >= 3;
    const int i = k % 3;
    const bool on =
        angular ? c->getRotationalLimitMotor(i)->m_enableMotor : c->getTranslationalLimitMotor()->m_enableMotor[i];
    if (!on) continue;
    const JointDrive& d =
        !angular ? j->drives_[i]
                 : (j->rotationDriveMode_ == RotationDriveMode::Slerp ? j->drives_[5] : j->drives_[i == 0 ? 3 : 4]);
    float rel, target;
    if (angular) {
      const btVector3 ax = c->getAxis(i);
      // Own body minus connected body, the same sense in which the target velocities are given.
      rel = (b.getAngularVelocity() - a.getAngularVelocity()).dot(ax);
      target = j->targetAngularVelocity_[i];
    } else {
      const btVector3 ax = c->getCalculatedTransformA().getBasis().getColumn(i);
      rel = (b.getLinearVelocity() - a.getLinearVelocity()).dot(ax);
      target = j->targetVelocity_[i];
    }
    // A damper: force grows with the velocity error, up to the drive's maximum.
    const float f = std::min(d.maximumForce, d.positionDamper * std::fabs(target - rel));
    if (angular)
      c->getRotationalLimitMotor(i)->m_maxMotorForce = f;
    else
      c->getTranslationalLimitMotor()->m_maxMotorForce[i] = f;
  }
}

// Applies each capped spring as an external force pair instead of a solver row. PreTick calls it
// only with a constraint present and at least one bit set.
void ConfigurableJoint::DriveCappedSprings(ConfigurableJoint* j, float h) {
  auto& rt = *j->rt_;
  btGeneric6DofSpring2Constraint* c = rt.constraint.get();
  c->calculateTransforms();
  btRigidBody& a = c->getRigidBodyA();
  btRigidBody& b = c->getRigidBodyB();
  const btVector3 pa = c->getCalculatedTransformA().getOrigin();
  const btVector3 pb = c->getCalculatedTransformB().getOrigin();
  // Lever arms from each centre of mass to its joint pivot, needed for the pivot velocities and so
  // that an off-centre force also turns the body.
  const btVector3 ra = pa - a.getCenterOfMassPosition(), rb = pb - b.getCenterOfMassPosition();
  for (int k = 0; k < 6; ++k) {
    if (!(rt.cappedSprings & (1 << k))) continue;
    const bool angular = k >= 3;
    const int i = k % 3;
    const JointDrive& d =
        !angular ? j->drives_[i]
                 : (j->rotationDriveMode_ == RotationDriveMode::Slerp ? j->drives_[5] : j->drives_[i == 0 ? 3 : 4]);
    btVector3 ax;
    float x, rel, invMass;
    if (angular) {
      // Spring2's angles grow the other way round from the bodies' relative spin about its axes.
      ax = c->getAxis(i);
      // Negated so that position and velocity share one sign. The saved target is in Bullet's
      // sense and is negated below for the same reason.
      x = -c->getAngle(i);
      rel = (b.getAngularVelocity() - a.getAngularVelocity()).dot(ax);
      invMass = a.computeAngularImpulseDenominator(ax) + b.computeAngularImpulseDenominator(ax);
    } else {
      ax = c->getCalculatedTransformA().getBasis().getColumn(static_cast<int>(i));
      x = c->getRelativePivotPosition(i);
      rel = (b.getVelocityInLocalPoint(rb) - a.getVelocityInLocalPoint(ra)).dot(ax);
      invMass = a.computeImpulseDenominator(pa, ax) + b.computeImpulseDenominator(pb, ax);
    }
    // Neither body can move along this axis, and the spring limit below would divide by zero.
    if (invMass <= 0) continue;
    const float target = angular ? j->targetAngularVelocity_[i] : j->targetVelocity_[i];
    // Explicit spring held below the step's stability limit, implicit damper: both stay bounded for
    // stiff drives on light bodies.
    const float spring = std::min(d.positionSpring, 0.25f / (h * h * invMass));
    const float damper = d.positionDamper / std::max(1.0f, d.positionDamper * h * invMass);
    const float rest = angular ? -rt.springTarget[k] : rt.springTarget[k];
    float f = spring * (rest - x) + d.positionDamper * target - damper * rel;
    // The cap must not be negative, since std::clamp needs its low bound at or below the high one.
    f = std::clamp(f, -d.maximumForce, d.maximumForce);
    // Skipped before activate, so a drive that pushes nothing does not keep the bodies awake.
    if (f == 0.0f) continue;
    for (btRigidBody* body : {&a, &b}) {
      if (body->isStaticOrKinematicObject()) continue;
      // The own body gets the force and the connected one its opposite, so the pair adds no net
      // momentum when both are dynamic.
      const float sign = body == &b ? 1.0f : -1.0f;
      if (angular)
        body->applyTorque(ax * (f * sign));
      else
        body->applyForce(ax * (f * sign), body == &b ? rb : ra);
      body->activate();
    }
  }
}

FixedJoint::FixedJoint() {
  // Starts from the base's all-free default. The setters can run in a constructor because Rebuild
  // does nothing while the runtime slot is empty.
  for (int i = 0; i < 6; ++i) SetMotion(i, ConfigurableJointMotion::Locked);
}

HingeJoint::HingeJoint() { Apply(); }
void HingeJoint::SetUseMotor(bool on) {
  useMotor_ = on;
  Apply();
}
void HingeJoint::SetMotor(const JointMotor& m) {
  motor_ = m;
  Apply();
}
void HingeJoint::SetUseSpring(bool on) {
  useSpring_ = on;
  Apply();
}
void HingeJoint::SetSpring(const JointSpring& s) {
  spring_ = s;
  Apply();
}
void HingeJoint::SetUseLimits(bool on) {
  useLimits_ = on;
  Apply();
}
void HingeJoint::SetLimits(const JointLimits& l) {
  limits_ = l;
  Apply();
}
// Maps all hinge properties onto the base joint after each change. Limits are written even when
// unused, as they have no effect while the axis is Free. The motor wins when motor and spring are
// both on.
void HingeJoint::Apply() {
  for (int i = 0; i < 3; ++i) SetMotion(i, Motion::Locked);
  SetMotion(3, useLimits_ ? Motion::Limited : Motion::Free);
  SetMotion(4, Motion::Locked);
  SetMotion(5, Motion::Locked);
  SetLowAngularXLimit({limits_.min, limits_.bounciness, 0});
  SetHighAngularXLimit({limits_.max, limits_.bounciness, 0});
  if (useMotor_) {
    // No spring and a huge damper select the motor path, so motor_.force is in effect the torque
    // used until the target speed is reached.
    SetAngularXDrive({0.0f, 1e9f, motor_.force});
    SetTargetAngularVelocity({motor_.targetVelocity * Mathf::Deg2Rad, 0, 0});
  } else if (useSpring_) {
    // An infinite cap leaves the spring to Bullet's own solver instead of DriveCappedSprings.
    SetAngularXDrive({spring_.spring, spring_.damper, Mathf::Infinity});
    SetTargetRotation(Quaternion::AngleAxis(spring_.targetPosition, Vector3::right));
  } else {
    // Switches off a drive left by an earlier motor or spring.
    SetAngularXDrive({0, 0, 0});
  }
}

SpringJoint::SpringJoint() { Apply(); }
void SpringJoint::SetSpring(float s) {
  spring_ = s;
  Apply();
}
void SpringJoint::SetDamper(float d) {
  damper_ = d;
  Apply();
}
// Only the linear axes are driven, so the body may turn freely. The target position is left alone:
// at its default of zero the springs pull towards the rest offset.
void SpringJoint::Apply() {
  for (int i = 0; i < 6; ++i) SetMotion(i, Motion::Free);
  const JointDrive d{spring_, damper_, Mathf::Infinity};
  SetXDrive(d);
  SetYDrive(d);
  SetZDrive(d);
}

}  // namespace engine
