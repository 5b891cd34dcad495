#include "engine/physics/WheelCollider.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace {

// The ground under a wheel: the nearest solid object that is not the wheel's own body.
struct WheelRay : btCollisionWorld::ClosestRayResultCallback {
  const btCollisionObject* self;
  const PhysicsWorld* world;
  int layer;
  WheelRay(const btVector3& from, const btVector3& to, const btCollisionObject* s, const PhysicsWorld* w, int l)
      : ClosestRayResultCallback(from, to), self(s), world(w), layer(l) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
    if (o == self || o->getUserIndex() == 0) return false;
    if (o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) return false;
    int other = 0;
    if (o->getUserIndex() == static_cast<int>(BodyKind::Collider))
      other = static_cast<Collider*>(o->getUserPointer())->gameObject()->layer();
    else
      other = static_cast<Rigidbody*>(o->getUserPointer())->gameObject()->layer();
    return !world->IgnoresLayers(layer, other);
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    const btScalar f = ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
    partIndex = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    shapePart = r.m_localShapeInfo ? r.m_localShapeInfo->m_shapePart : -1;
    return f;
  }
  int partIndex = -1;
  int shapePart = -1;
};

float Grip(const WheelFrictionCurve& c) { return std::max(c.extremumValue * c.stiffness, 0.0f); }

}  // namespace

void WheelCollider::OnEnable() {
  Collider::OnEnable();
  PhysicsWorld::Current().AddWheel(this);
}

void WheelCollider::OnDisable() {
  if (ColliderRuntime* rt = runtime(); rt && rt->world) rt->world->RemoveWheel(this);
  Collider::OnDisable();
  grounded_ = false;
}

std::unique_ptr<btCollisionShape> WheelCollider::CreateShape(const Vector3&) const { return nullptr; }

void WheelCollider::SetMotorTorque(float t) {
  motorTorque_ = t;
  if (ColliderRuntime* rt = runtime(); rt && rt->body) rt->body->WakeUp();
}
void WheelCollider::SetBrakeTorque(float t) {
  brakeTorque_ = std::max(t, 0.0f);
  if (ColliderRuntime* rt = runtime(); rt && rt->body) rt->body->WakeUp();
}

void WheelCollider::PhysicsTick(float dt) {
  gripPending_ = false;
  suspensionPending_ = false;
  ColliderRuntime* rt = runtime();
  Rigidbody* owner = rt ? rt->body : nullptr;
  btRigidBody* body = owner && owner->rt_ ? owner->rt_->body.get() : nullptr;
  if (!body || owner->isKinematic() || !rt->world) {
    grounded_ = false;
    return;
  }
  // Poses come from Bullet, not the transform, which is written only after the whole step.
  const btTransform ownerPose = body->getWorldTransform() * owner->rt_->com.inverse();
  const Transform* t = transform();
  const Transform* ot = owner->transform();
  const Quaternion localRot = Quaternion::Inverse(ot->rotation()) * t->rotation();
  const Vector3 localPos = ot->InverseTransformPoint(t->TransformPoint(center_));
  const Quaternion rot = FromBt(ownerPose.getRotation()) * localRot;
  const Vector3 top = FromBt(ownerPose * ToBt(Vector3::Scale(localPos, ot->lossyScale())));
  const Vector3 up = rot * Vector3::up;
  const float travel = suspensionDistance_;
  const float rayLen = travel + radius_;
  const btVector3 from = ToBt(top), to = ToBt(top - up * rayLen);
  WheelRay ray(from, to, body, rt->world, gameObject()->layer());
  // The default cast against convex shapes stops up to a millimetre or two short and varies from step to
  // step; the suspension turns that into force noise, so use the exact one.
  ray.m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
  rt->world->bt().rayTest(from, to, ray);

  const float inertia = 0.5f * mass_ * radius_ * radius_;
  float omega = rpm_ * 2.0f * Mathf::PI / 60.0f;
  if (!ray.hasHit()) {
    grounded_ = false;
    compression_ = 0.0f;
    hit_ = WheelHit();
    omega += (motorTorque_ / inertia) * dt;
    omega *= std::max(0.0f, 1.0f - wheelDampingRate_ * dt);
    if (brakeTorque_ > 0) omega = 0.0f;
    rpm_ = omega * 60.0f / (2.0f * Mathf::PI);
    spinAngle_ = Mathf::Repeat(spinAngle_ + omega * Mathf::Rad2Deg * dt, 360.0f);
    return;
  }
  grounded_ = true;
  const float dist = ray.m_closestHitFraction * rayLen;
  compression_ = std::clamp(travel - (dist - radius_), 0.0f, travel);
  const btVector3 point = ray.m_hitPointWorld;
  btVector3 n = ray.m_hitNormalWorld.normalized();
  const btVector3 rel = point - body->getCenterOfMassPosition();
  const btVector3 upBt = ToBt(up);
  const float speed = -body->getVelocityInLocalPoint(rel).dot(upBt);  // compressing when positive
  const float restCompression = suspensionSpring_.targetPosition * travel;
  const float k = suspensionSpring_.spring, c = suspensionSpring_.damper;
  // The damper is implicit on the point's effective mass, so strong dampers stay stable; the spring is not
  // divided by it, or a parked car would sink deeper than its weight over the stiffness.
  const float invMass = body->computeImpulseDenominator(point, upBt);
  float force = k * (compression_ - restCompression) + c * speed / (1.0f + c * dt * invMass);
  // Bottoming out: the travel is used up, so the ground takes what the spring cannot.
  if (dist < radius_ && invMass > 0) force += (radius_ - dist) / (dt * dt * invMass) * 0.2f;
  force = std::max(force, 0.0f);
  // Along the ground normal: on level ground the suspension alone never pushes the car sideways.
  // Pushed only once every wheel has read the body: a wheel that read it after another had pushed
  // would see that push as spring speed, and a car at rest would lean and sit too high.
  suspensionImpulse_ = FromBt(n * force * dt);
  suspensionPoint_ = FromBt(point);
  suspensionPending_ = true;

  hit_.point = FromBt(point);
  hit_.normal = FromBt(n);
  hit_.force = force;
  const bool bodyHit = ray.m_collisionObject->getUserIndex() == static_cast<int>(BodyKind::Body);
  hit_.collider = rt->world->ResolveCollider(ray.m_collisionObject, bodyHit && ray.shapePart < 0 ? ray.partIndex : -1);
  gripPending_ = true;
  gripRotation_ = rot;
}

void WheelCollider::SuspensionTick() {
  if (!suspensionPending_) return;
  suspensionPending_ = false;
  ColliderRuntime* rt = runtime();
  Rigidbody* owner = rt ? rt->body : nullptr;
  btRigidBody* body = owner && owner->rt_ ? owner->rt_->body.get() : nullptr;
  if (!body) return;
  body->applyImpulse(ToBt(suspensionImpulse_), ToBt(suspensionPoint_) - body->getCenterOfMassPosition());
}

// Grip runs once every wheel of the step has pushed: the lever of one wheel's suspension tips the body
// for a moment, and grip read in that moment pushes the car along (a parked car would creep).
void WheelCollider::GripTick(float dt) {
  if (!gripPending_) return;
  gripPending_ = false;
  ColliderRuntime* rt = runtime();
  Rigidbody* owner = rt ? rt->body : nullptr;
  btRigidBody* body = owner && owner->rt_ ? owner->rt_->body.get() : nullptr;
  if (!body || !rt->world) return;
  const btVector3 point = ToBt(hit_.point);
  const btVector3 n = ToBt(hit_.normal);
  const btVector3 rel = point - body->getCenterOfMassPosition();
  const Quaternion rot = gripRotation_;
  const float force = hit_.force;
  const Vector3 steerFwd = rot * (Quaternion::AngleAxis(steerAngle_, Vector3::up) * Vector3::forward);
  btVector3 fwd = ToBt(steerFwd);
  fwd = (fwd - n * fwd.dot(n));
  if (fwd.length2() < 1e-8f) fwd = ToBt(rot * Vector3::forward);
  fwd.normalize();
  const btVector3 side = n.cross(fwd).normalized();
  const btVector3 vp = body->getVelocityInLocalPoint(rel);
  const float vf = vp.dot(fwd);
  const float vs = vp.dot(side);

  // Wheels of one body are solved one after another; each takes its share of the correction so
  // the first one does not steer the body.
  int share = 0;
  for (WheelCollider* w : rt->world->wheels())
    if (w->runtime() && w->runtime()->body == owner) ++share;
  const float part = 1.0f / static_cast<float>(std::max(share, 1));

  // Forward: motor push and brake, both within the tyre's grip.
  const float gripF = Grip(forwardFriction_) * force * dt;
  float jf = motorTorque_ / radius_ * dt;
  const float denomF = body->computeImpulseDenominator(point, fwd);
  // A free wheel still loses a little to its bearing (the damping rate), so a parked car stays put.
  const float resist = brakeTorque_ > 0 ? brakeTorque_ : (motorTorque_ == 0 ? wheelDampingRate_ * 10.0f : 0.0f);
  if (resist > 0 && denomF > 0) {
    const float stop = -vf / denomF * part;
    // Nearly still and not driven: rolling resistance holds the car, so small pushes do not creep it.
    const bool parked = motorTorque_ == 0 && std::fabs(vf) < 0.05f;
    const float maxBrake = parked ? gripF : resist / radius_ * dt;
    jf += std::clamp(stop, -maxBrake, maxBrake);
  }
  jf = std::clamp(jf, -gripF, gripF);
  // Sideways: cancel the slide, within grip.
  const float denomS = body->computeImpulseDenominator(point, side);
  float js = denomS > 0 ? -vs / denomS * part : 0.0f;
  const float gripS = Grip(sidewaysFriction_) * force * dt;
  js = std::clamp(js, -gripS, gripS);
  body->applyImpulse(fwd * jf + side * js, rel);

  float omega = vf / radius_;
  if (brakeTorque_ > 0 && std::fabs(vf) < 0.1f) omega = 0.0f;
  rpm_ = omega * 60.0f / (2.0f * Mathf::PI);
  spinAngle_ = Mathf::Repeat(spinAngle_ + omega * Mathf::Rad2Deg * dt, 360.0f);
  sprungMass_ = force / 9.81f;

  hit_.forwardDir = FromBt(fwd);
  hit_.sidewaysDir = FromBt(side);
  hit_.forwardSlip = std::fabs(vf) > 1e-3f ? (omega * radius_ - vf) / std::fabs(vf) : 0.0f;
  hit_.sidewaysSlip = std::fabs(vf) > 1e-3f ? vs / std::fabs(vf) : vs;
}

void WheelCollider::GetWorldPose(Vector3& position, Quaternion& rotation) const {
  const Transform* t = transform();
  const Vector3 up = t->up();
  const float extension = grounded_ ? suspensionDistance_ - compression_ : suspensionDistance_;
  position = t->TransformPoint(center_) - up * extension;
  rotation = t->rotation() * Quaternion::AngleAxis(steerAngle_, Vector3::up) *
             Quaternion::AngleAxis(spinAngle_, Vector3::right);
}

bool WheelCollider::GetGroundHit(WheelHit& hit) const {
  if (!grounded_) return false;
  hit = hit_;
  return true;
}

}  // namespace engine
