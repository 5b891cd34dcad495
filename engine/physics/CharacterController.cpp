/*
 * Moves an upright capsule through the Bullet world by sweeps instead of forces. Move brings the
 * world up to date, pushes the capsule out of overlaps and hands the motion to Run, which goes up,
 * sideways and down in turn and returns an Attempt without touching the component. Move may
 * discard that Attempt and run again without the step, then writes the chosen result to the
 * transform and collision object. Hit events come last, when position, velocity and flags are
 * already final.
 */
#include "engine/physics/CharacterController.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/ProbeContacts.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace {

constexpr float kGap = 0.005f;  // clearance kept from surfaces so the next sweep does not start inside them

// The user index tells which type the user pointer holds, so it must be read before the cast.
int LayerOfObject(const btCollisionObject* o) {
  if (o->getUserIndex() == static_cast<int>(BodyKind::Collider))
    return static_cast<Collider*>(o->getUserPointer())->gameObject()->layer();
  return static_cast<Rigidbody*>(o->getUserPointer())->gameObject()->layer();
}

bool Solid(const btCollisionObject* o, const btCollisionObject* self, const PhysicsWorld& w, int layer) {
  // Index 0 must be turned away here, because LayerOfObject would cast the user pointer of such an
  // object to a Rigidbody.
  if (o == self || o->getUserIndex() == 0) return false;
  if (o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) return false;
  return !w.IgnoresLayers(layer, LayerOfObject(o));
}

struct SweepResult : btCollisionWorld::ClosestConvexResultCallback {
  const btCollisionObject* self;
  const PhysicsWorld* world;
  int layer;
  btVector3 dir;
  int part = -1, index = -1;
  SweepResult(const btVector3& from, const btVector3& to, const btCollisionObject* s, const PhysicsWorld* w, int l)
      : ClosestConvexResultCallback(from, to), self(s), world(w), layer(l), dir((to - from).normalized()) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return Solid(static_cast<btCollisionObject*>(proxy->m_clientObject), self, *world, layer);
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
    // Bullet may report the normal in the hit object's space; it has to be in world space before
    // it is compared with dir.
    btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                     : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    // Returning 1 without calling the base leaves the closest fraction as it was, so the sweep
    // goes on looking for a surface that does block.
    if (n.dot(dir) > 0.0f) return 1.0f;  // surfaces we move away from do not block
    part = r.m_localShapeInfo ? r.m_localShapeInfo->m_shapePart : -1;
    index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    return ClosestConvexResultCallback::addSingleResult(r, normalInWorldSpace);
  }
};

struct PenetrationResult : ProbeContacts {
  const btCollisionObject* self;
  const PhysicsWorld* world;
  int layer;
  btVector3 push{0, 0, 0};
  float deepest = 0.0f;
  PenetrationResult(const btCollisionObject* s, const PhysicsWorld* w, int l) : self(s), world(w), layer(l) {}
  bool Wants(const btCollisionObject* o) override { return Solid(o, self, *world, layer); }
  void Contact(const btCollisionObject*, int, const btVector3& towardProbe, btScalar d) override {
    if (d >= 0.0f) return;
    // Only the deepest overlap is kept; adding up the pushes of several contacts on one surface
    // would overshoot. Move repeats the test to deal with the others.
    if (-d > deepest) {
      deepest = -d;
      push = towardProbe * (-d);
    }
  }
};

// A ray that sees what the capsule's sweeps see.
struct GroundRay : btCollisionWorld::ClosestRayResultCallback {
  const btCollisionObject* self;
  const PhysicsWorld* world;
  int layer;
  GroundRay(const btVector3& from, const btVector3& to, const btCollisionObject* s, const PhysicsWorld* w, int l)
      : ClosestRayResultCallback(from, to), self(s), world(w), layer(l) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return Solid(static_cast<btCollisionObject*>(proxy->m_clientObject), self, *world, layer);
  }
};

}  // namespace

// What one Run produced. Hits are collected here and not raised at once, so that an attempt Move
// throws away leaves no events behind.
struct CharacterController::Attempt {
  Vector3 position;
  int flags = CollisionNone;
  bool landedSteep = false;
  std::vector<ControllerColliderHit> hits;
};

void CharacterController::SetHeight(float h) {
  height_ = std::max(h, 0.0f);
  ShapeChanged();
}
void CharacterController::SetRadius(float r) {
  radius_ = std::max(r, 0.001f);
  ShapeChanged();
}
void CharacterController::SetCenter(const Vector3& c) {
  center_ = c;
  ShapeChanged();
}

namespace {
// The capsule stays upright: its radius grows with the wider of x and z, its height with y.
void ScaledCapsule(const Vector3& scale, float radius, float height, float& r, float& cyl) {
  r = std::max(radius * std::max(std::fabs(scale.x), std::fabs(scale.z)), 0.001f);
  // btCapsuleShape wants the length between the cap centres. Radius 0.5 and height 2 at scale 1
  // give 1; a height below two radii gives 0, which is a sphere.
  cyl = std::max(height * std::fabs(scale.y) - 2.0f * r, 0.0f);
}
}  // namespace

std::unique_ptr<btCollisionShape> CharacterController::CreateShape(const Vector3& scale) const {
  float r, cyl;
  ScaledCapsule(scale, radius_, height_, r, cyl);
  return std::make_unique<btCapsuleShape>(r, cyl);
}

float CharacterController::ShapeVolume(const Vector3& scale) const {
  float r, cyl;
  ScaledCapsule(scale, radius_, height_, r, cyl);
  return Mathf::PI * r * r * cyl + 4.0f / 3.0f * Mathf::PI * r * r * r;
}

// Works out where the capsule's centre ends up from `start`, in three phases: up by the step and
// any rise, sideways with sliding, then down. The caller must have made sure that the runtime has
// a world, an object and a shape.
CharacterController::Attempt CharacterController::Run(const Vector3& start, const Vector3& motion, float stepUp,
                                                      bool wasGrounded) {
  PhysicsWorld& w = *runtime()->world;
  ColliderRuntime* rt = runtime();
  auto* shape = static_cast<btConvexShape*>(rt->shape.get());
  const btCollisionObject* self = rt->object.get();
  const int layer = gameObject()->layer();
  // A surface is walkable when its unit normal's y is at least this cosine; a limit of 45 degrees
  // gives about 0.707.
  const float walkable = std::cos(slopeLimit_ * Mathf::Deg2Rad);
  Attempt out;
  Vector3 pos = start;

  // Sweeps the capsule; returns the distance it may travel and fills the surface it met.
  auto sweep = [&](const Vector3& delta, Vector3& normal, Vector3& point, Collider*& hitCollider) -> float {
    const float len = delta.magnitude();
    // So short a move has no usable direction, and SweepResult normalises it.
    if (len < 1e-6f) return 0.0f;
    const btTransform from = ToBt(pos, Quaternion::identity), to = ToBt(pos + delta, Quaternion::identity);
    SweepResult cb(from.getOrigin(), to.getOrigin(), self, &w, layer);
    w.bt().convexSweepTest(shape, from, to, cb, 0.0f);
    // Negative means nothing was hit, which callers must tell apart from 0, blocked at once.
    if (!cb.hasHit()) return -1.0f;
    normal = FromBt(cb.m_hitNormalWorld.normalized());
    point = FromBt(cb.m_hitPointWorld);
    const bool body = cb.m_hitCollisionObject->getUserIndex() == static_cast<int>(BodyKind::Body);
    // For a body's compound, Bullet gives part -1 and the child's number as the index; that number
    // selects the collider. With a part of 0 or more the index is a triangle, so it is not passed
    // on.
    hitCollider = w.ResolveCollider(cb.m_hitCollisionObject, body && cb.part < 0 ? cb.index : -1);
    // A hit halfway along a 1 unit sweep allows 0.495; a surface already within the gap allows 0,
    // never a step back.
    return std::max(cb.m_closestHitFraction * len - kGap, 0.0f);
  };
  // `len` is the length that was asked for, not the distance travelled before the hit.
  auto record = [&](Collider* c, const Vector3& point, const Vector3& normal, const Vector3& dir, float len) {
    ControllerColliderHit h;
    h.controller = this;
    h.collider = c;
    h.rigidbody = c ? c->attachedRigidbody() : nullptr;
    h.point = point;
    h.normal = normal;
    h.moveDirection = dir;
    h.moveLength = len;
    out.hits.push_back(h);
  };

  const Vector3 horizontal(motion.x, 0.0f, motion.z);
  // The step and the upward motion share one sweep, so a low ceiling limits their sum.
  const float upMove = stepUp + std::max(motion.y, 0.0f);
  float raised = 0.0f;
  if (upMove > 0.0f) {
    Vector3 n, p;
    Collider* c = nullptr;
    const float allowed = sweep(Vector3::up * upMove, n, p, c);
    raised = allowed < 0 ? upMove : std::min(allowed, upMove);
    pos = pos + Vector3::up * raised;
    if (allowed >= 0) {
      // A ceiling that cuts short only the step lift is recorded as a hit but does not count as a
      // collision above.
      if (motion.y > 0.0f && allowed < upMove) out.flags |= CollisionAbove;
      record(c, p, n, Vector3::up, upMove);
    }
  }
  // With a step of 0.3 and a rise of 0.1, a free lift of 0.4 leaves 0.3 to undo. If a ceiling
  // stops it at 0.25, 0.15 is left.
  raised = std::max(raised - std::max(motion.y, 0.0f), 0.0f);  // the part that the step down takes back

  Vector3 remaining = horizontal;
  // Each pass moves up to a surface and turns the rest along it. Four passes bound the work in
  // corners, and motion left after them is dropped.
  for (int i = 0; i < 4 && remaining.sqrMagnitude() > 1e-10f; ++i) {
    Vector3 n, p;
    Collider* c = nullptr;
    const float len = remaining.magnitude();
    const Vector3 dir = remaining / len;
    const float allowed = sweep(remaining, n, p, c);
    if (allowed < 0) {
      pos = pos + remaining;
      break;
    }
    const float moved = std::min(allowed, len);
    pos = pos + dir * moved;
    record(c, p, n, dir, len);
    Vector3 rest = dir * (len - moved);
    if (n.y >= walkable) {
      out.flags |= CollisionBelow;
      // Following the plane lets the capsule walk up the slope instead of stopping against it.
      rest = Vector3::ProjectOnPlane(rest, n);
    } else if (n.y < -0.3f) {
      out.flags |= CollisionAbove;
      rest = Vector3::ProjectOnPlane(rest, n);
      // Sliding along an overhang may lead down but must not gain height.
      rest.y = std::min(rest.y, 0.0f);
    } else {
      // A wall or a slope too steep to walk: slide along it without climbing.
      out.flags |= CollisionSides;
      Vector3 nh(n.x, 0.0f, n.z);
      if (nh.sqrMagnitude() > 1e-8f) {
        nh = nh.normalized();
        // Only the part going into the wall is removed. With rest (1, 0, 0) and nh (-0.6, 0, 0.8)
        // the dot product is -0.6, leaving (0.64, 0, 0.48).
        rest = rest - nh * Vector3::Dot(rest, nh);
      }
      rest.y = 0.0f;
    }
    remaining = rest;
  }

  // The rounded bottom resting on the edge of a step reports the edge's slanted normal. When the edge is
  // within the step height and the top beyond it can be walked, it is ground, not a steep face.
  const auto* capsule = static_cast<const btCapsuleShape*>(shape);
  // Measured from `start`, since `pos` has already been lifted; the half height leaves out the
  // cap, so the radius is subtracted too.
  const float startBottom = start.y - capsule->getHalfHeight() - capsule->getRadius();
  auto walkableEdge = [&](const Vector3& point, Vector3& top) {
    if (stepOffset_ <= 0.0f || point.y - startBottom > stepOffset_ + kGap) return false;
    // The top of the step lies beyond the edge, away from the capsule's axis.
    Vector3 in(point.x - pos.x, 0.0f, point.z - pos.z);
    // A contact straight below the axis gives no direction in which to look for the top.
    if (in.sqrMagnitude() < 1e-10f) return false;
    in = in.normalized() * 0.01f;
    // A short ray 0.01 past the edge, from 0.02 above to 0.02 below it, reads the normal of the
    // top face itself.
    const btVector3 from = ToBt(point + in + Vector3::up * 0.02f), to = ToBt(point + in + Vector3::down * 0.02f);
    GroundRay ray(from, to, self, &w, layer);
    w.bt().rayTest(from, to, ray);
    if (!ray.hasHit()) return false;
    top = FromBt(ray.m_hitNormalWorld.normalized());
    return top.y >= walkable;
  };

  float downMove = raised + std::max(-motion.y, 0.0f);
  // Someone who stood on the ground and is not rising is searched for ground one step further
  // down, which keeps the capsule on stairs and slopes when descending.
  const bool snap = wasGrounded && motion.y <= 0.0f && stepOffset_ > 0.0f;
  if (snap) downMove += stepOffset_;
  if (downMove > 0.0f) {
    Vector3 n, p;
    Collider* c = nullptr;
    const float allowed = sweep(Vector3::down * downMove, n, p, c);
    // The distance that must really be travelled; the snap is only a search. A lift of 0.3, a fall
    // of 0.01 and a step of 0.3 sweep 0.61, of which 0.31 is required.
    const float required = downMove - (snap ? stepOffset_ : 0.0f);
    Vector3 top;
    if (allowed >= 0 && n.y < walkable && walkableEdge(p, top)) n = top;
    if (allowed < 0) {
      // No ground even within the snap: only the required part is taken, so the capsule does not
      // drop by the extra step height.
      pos = pos + Vector3::down * required;
    } else if (n.y >= walkable) {
      pos = pos + Vector3::down * std::min(allowed, downMove);
      out.flags |= CollisionBelow;
      record(c, p, n, Vector3::down, downMove);
    } else if (allowed >= required) {
      pos = pos + Vector3::down * required;  // steep ground only within the snap: stay in the air
    } else {
      pos = pos + Vector3::down * allowed;
      out.flags |= CollisionSides;
      // Set only if a step lift was still to be undone: the lift may have carried the capsule onto
      // a face it could not walk up, so Move tries again without it.
      out.landedSteep = raised > 0.0f;
      record(c, p, n, Vector3::down, downMove);
      // Slide down the steep face with what is left of the fall.
      Vector3 slide = Vector3::ProjectOnPlane(Vector3::down * (required - allowed), n);
      // On a 45 degree face, 0.1 of remaining fall becomes 0.05 down and 0.05 outward. The contact
      // of this second sweep is neither recorded nor flagged.
      if (slide.sqrMagnitude() > 1e-10f) {
        Vector3 n2, p2;
        Collider* c2 = nullptr;
        const float a2 = sweep(slide, n2, p2, c2);
        const float l2 = slide.magnitude();
        pos = pos + slide.normalized() * (a2 < 0 ? l2 : std::min(a2, l2));
      }
    }
  }
  out.position = pos;
  return out;
}

int CharacterController::Move(const Vector3& motion) {
  ColliderRuntime* rt = runtime();
  if (!rt || !rt->world || !isActiveAndEnabled()) return CollisionNone;
  PhysicsWorld& w = *rt->world;
  // Has to come before the object and shape are checked and used, because pending changes of size
  // or centre are applied by it.
  w.Sync();
  if (!rt->object || !rt->shape) return CollisionNone;
  Transform* t = transform();
  const Vector3 startFeet = t->position();
  const Vector3 center0 = t->TransformPoint(center_);
  Vector3 pos = center0;

  // Out of anything we were placed into first.
  for (int i = 0; i < 4; ++i) {
    // The overlap test uses the object's own pose, so it must follow `pos` on each pass.
    rt->object->setWorldTransform(ToBt(pos, Quaternion::identity));
    PenetrationResult pen(rt->object.get(), &w, gameObject()->layer());
    pen.Run(w.bt(), *rt->object);
    if (pen.deepest <= 1e-4f) break;
    // The extra one percent brings the capsule just clear of the surface.
    pos = pos + FromBt(pen.push) * 1.01f;
  }

  // Tiny moves are skipped, but not downward ones: with gravity of 9.81 at 120 frames a second
  // SimpleMove falls only about 0.0007 per call, below the default minimum.
  if (motion.sqrMagnitude() < minMoveDistance_ * minMoveDistance_ && motion.y >= 0.0f) {
    velocity_ = Vector3::zero;
    return flags_;
  }
  // Read now, because flags_ still holds the previous move's result.
  const bool wasGrounded = isGrounded();
  // Without sideways motion there is no step to climb, so no lift is made.
  const bool walking = Vector3(motion.x, 0, motion.z).sqrMagnitude() > 1e-12f;
  Attempt a = Run(pos, motion, walking ? stepOffset_ : 0.0f, wasGrounded);
  if (a.landedSteep) a = Run(pos, motion, 0.0f, wasGrounded);

  // center0 was taken before the push out of overlaps, so the difference carries that push as well
  // as the motion.
  t->SetPosition(startFeet + (a.position - center0));
  rt->object->setWorldTransform(ToBt(t->TransformPoint(center_), Quaternion::identity));
  // Refreshes the broadphase box at once, so queries made before the next step find the capsule at
  // its new place.
  w.bt().updateSingleAabb(rt->object.get());
  rt->poseVersion = t->poseVersion();
  // Moves made outside a frame (set-up code, tests) count as one fixed step.
  float dt = Time::deltaTime();
  if (dt <= 0) dt = Time::fixedDeltaTime();
  // Taken from the distance really covered, so a blocked capsule reports less than was asked for.
  velocity_ = dt > 0 ? (t->position() - startFeet) / dt : Vector3::zero;
  flags_ = a.flags;
  // A handler may destroy this controller; the reference then turns null and the loop stops.
  Ref<CharacterController> self(this);
  for (auto& h : a.hits) {
    if (!self) break;
    onHit_.Invoke(h);
  }
  return flags_;
}

// Ignores speed.y. Gravity enters as g * dt * dt for this call alone, so fall speed does not build
// up between calls.
bool CharacterController::SimpleMove(const Vector3& speed) {
  const float dt = Time::deltaTime();
  Move(Vector3(speed.x, 0.0f, speed.z) * dt + PhysicsWorld::Current().gravity() * dt * dt);
  return isGrounded();
}

}  // namespace engine
