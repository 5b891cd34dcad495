#include "engine/physics/Physics.h"

#include <algorithm>
#include <unordered_set>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace {

constexpr float kFar = 100000.0f;

bool SkipsObject(const btCollisionObject* o, bool hitTriggers) {
  if (o->getUserIndex() == 0) return true;
  // Bullet reports trigger objects unless told otherwise.
  return !hitTriggers && (o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE);
}

struct RawHit {
  const btCollisionObject* obj;
  int part;
  int index;
  float fraction;
  btVector3 normal;
  btVector3 point;
  bool hasPoint;
};

struct RayCollector : btCollisionWorld::RayResultCallback {
  bool hitTriggers = true;
  std::vector<RawHit> hits;
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return !SkipsObject(static_cast<btCollisionObject*>(proxy->m_clientObject), hitTriggers);
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    RawHit h{r.m_collisionObject, -1, -1, r.m_hitFraction, r.m_hitNormalLocal, btVector3(0, 0, 0), false};
    if (r.m_localShapeInfo) {
      h.part = r.m_localShapeInfo->m_shapePart;
      h.index = r.m_localShapeInfo->m_triangleIndex;
    }
    if (!normalInWorldSpace) h.normal = r.m_collisionObject->getWorldTransform().getBasis() * h.normal;
    hits.push_back(h);
    m_collisionObject = r.m_collisionObject;
    return m_closestHitFraction;
  }
};

struct SweepCollector : btCollisionWorld::ConvexResultCallback {
  bool hitTriggers = true;
  std::vector<RawHit> hits;
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return !SkipsObject(static_cast<btCollisionObject*>(proxy->m_clientObject), hitTriggers);
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
    RawHit h{r.m_hitCollisionObject, -1, -1, r.m_hitFraction, r.m_hitNormalLocal, r.m_hitPointLocal, true};
    if (r.m_localShapeInfo) {
      h.part = r.m_localShapeInfo->m_shapePart;
      h.index = r.m_localShapeInfo->m_triangleIndex;
    }
    if (!normalInWorldSpace) h.normal = r.m_hitCollisionObject->getWorldTransform().getBasis() * h.normal;
    hits.push_back(h);
    return m_closestHitFraction;
  }
};

struct OverlapCollector : btCollisionWorld::ContactResultCallback {
  const btCollisionObject* self = nullptr;
  bool hitTriggers = true;
  std::vector<std::pair<const btCollisionObject*, int>> found;
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return !SkipsObject(static_cast<btCollisionObject*>(proxy->m_clientObject), hitTriggers);
  }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                           const btCollisionObjectWrapper* w1, int, int index1) override {
    if (cp.getDistance() > 1e-4f) return 0;
    if (w0->getCollisionObject() == self)
      found.emplace_back(w1->getCollisionObject(), index1);
    else
      found.emplace_back(w0->getCollisionObject(), index0);
    return 0;
  }
};

// Compound children come back as (part -1, child index); meshes as (sub-mesh, triangle).
Collider* ColliderOf(PhysicsWorld& w, const RawHit& h, int* triangle) {
  const bool body = h.obj->getUserIndex() == static_cast<int>(BodyKind::Body);
  Collider* c = w.ResolveCollider(h.obj, body && h.part < 0 ? h.index : -1);
  if (triangle) {
    *triangle = -1;
    if (c && !body && h.part >= 0) {
      const int offset = c->TriangleOffset(h.part);
      if (offset >= 0) *triangle = offset + h.index;
    }
  }
  return c;
}

std::vector<RaycastHit> Resolve(PhysicsWorld& w, std::vector<RawHit>& raw, const btVector3& from, const btVector3& to,
                                float length, int mask, bool hitTriggers,
                                const std::unordered_set<const Collider*>& skip) {
  std::sort(raw.begin(), raw.end(), [](const RawHit& a, const RawHit& b) { return a.fraction < b.fraction; });
  std::vector<RaycastHit> out;
  std::unordered_set<const Collider*> seen;
  for (const RawHit& h : raw) {
    int tri = -1;
    Collider* c = ColliderOf(w, h, &tri);
    if (!PhysicsWorld::QueryAccepts(c, mask, hitTriggers) || skip.count(c) || !seen.insert(c).second) continue;
    RaycastHit hit;
    hit.point = FromBt(h.hasPoint ? h.point : from.lerp(to, h.fraction));
    hit.normal = FromBt(h.normal.length2() > 0 ? h.normal.normalized() : h.normal);
    hit.distance = h.fraction * length;
    hit.triangleIndex = tri;
    hit.collider = c;
    hit.rigidbody = c->attachedRigidbody();
    out.push_back(hit);
  }
  return out;
}

float Clamp(float d) { return std::min(std::max(d, 0.0f), kFar); }

std::vector<std::pair<const btCollisionObject*, int>> Overlaps(PhysicsWorld& w, btConvexShape& shape,
                                                               const btTransform& at, bool hitTriggers) {
  btCollisionObject probe;
  probe.setCollisionShape(&shape);
  probe.setWorldTransform(at);
  OverlapCollector cb;
  cb.self = &probe;
  cb.hitTriggers = hitTriggers;
  w.bt().contactTest(&probe, cb);
  return cb.found;
}

std::vector<Collider*> OverlapColliders(btConvexShape& shape, const btTransform& at, int mask,
                                        QueryTriggerInteraction q) {
  PhysicsWorld& w = PhysicsWorld::Current();
  w.Sync();
  const bool triggers = PhysicsWorld::QueryHitsTriggers(q);
  std::vector<Collider*> out;
  std::unordered_set<const Collider*> seen;
  for (auto& [obj, index] : Overlaps(w, shape, at, triggers)) {
    const bool body = obj->getUserIndex() == static_cast<int>(BodyKind::Body);
    Collider* c = w.ResolveCollider(obj, body ? index : -1);
    if (PhysicsWorld::QueryAccepts(c, mask, triggers) && seen.insert(c).second) out.push_back(c);
  }
  return out;
}

std::vector<RaycastHit> Sweep(btConvexShape& shape, const Vector3& origin, const Quaternion& rot,
                              const Vector3& direction, float maxDistance, int mask, QueryTriggerInteraction q) {
  PhysicsWorld& w = PhysicsWorld::Current();
  w.Sync();
  const float len = Clamp(maxDistance);
  const Vector3 dir = direction.normalized();
  if (len <= 0.0f || dir.sqrMagnitude() < 0.5f) return {};
  const bool triggers = PhysicsWorld::QueryHitsTriggers(q);
  const btTransform from = ToBt(origin, rot);
  const btTransform to = ToBt(origin + dir * len, rot);
  std::unordered_set<const Collider*> skip;
  for (auto& [obj, index] : Overlaps(w, shape, from, triggers)) {
    const bool body = obj->getUserIndex() == static_cast<int>(BodyKind::Body);
    if (Collider* c = w.ResolveCollider(obj, body ? index : -1)) skip.insert(c);
  }
  SweepCollector cb;
  cb.hitTriggers = triggers;
  w.bt().convexSweepTest(&shape, from, to, cb, 0.0f);
  return Resolve(w, cb.hits, from.getOrigin(), to.getOrigin(), len, mask, triggers, skip);
}

}  // namespace

Vector3 Physics::gravity() { return PhysicsWorld::Current().gravity(); }
void Physics::SetGravity(const Vector3& g) { PhysicsWorld::Current().SetGravity(g); }
bool Physics::queriesHitTriggers() { return PhysicsWorld::Current().queriesHitTriggers; }
void Physics::SetQueriesHitTriggers(bool hit) { PhysicsWorld::Current().queriesHitTriggers = hit; }
void Physics::IgnoreLayerCollision(int a, int b, bool ignore) { PhysicsWorld::Current().SetIgnoreLayers(a, b, ignore); }
bool Physics::GetIgnoreLayerCollision(int a, int b) { return PhysicsWorld::Current().IgnoresLayers(a, b); }
void Physics::SyncTransforms() { PhysicsWorld::Current().Sync(); }

std::vector<RaycastHit> Physics::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                            int layerMask, QueryTriggerInteraction q) {
  PhysicsWorld& w = PhysicsWorld::Current();
  w.Sync();
  const float len = Clamp(maxDistance);
  const Vector3 dir = direction.normalized();
  if (len <= 0.0f || dir.sqrMagnitude() < 0.5f) return {};
  const btVector3 from = ToBt(origin), to = ToBt(origin + dir * len);
  RayCollector cb;
  cb.hitTriggers = PhysicsWorld::QueryHitsTriggers(q);
  w.bt().rayTest(from, to, cb);
  return Resolve(w, cb.hits, from, to, len, layerMask, cb.hitTriggers, {});
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                      int layerMask, QueryTriggerInteraction q) {
  auto all = RaycastAll(origin, direction, maxDistance, layerMask, q);
  if (all.empty()) return false;
  hit = all.front();
  return true;
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                      QueryTriggerInteraction q) {
  RaycastHit hit;
  return Raycast(origin, direction, hit, maxDistance, layerMask, q);
}

bool Physics::Linecast(const Vector3& start, const Vector3& end, RaycastHit& hit, int layerMask,
                       QueryTriggerInteraction q) {
  const Vector3 d = end - start;
  return Raycast(start, d, hit, d.magnitude(), layerMask, q);
}

bool Physics::Linecast(const Vector3& start, const Vector3& end, int layerMask, QueryTriggerInteraction q) {
  RaycastHit hit;
  return Linecast(start, end, hit, layerMask, q);
}

std::vector<RaycastHit> Physics::SphereCastAll(const Vector3& origin, float radius, const Vector3& direction,
                                               float maxDistance, int layerMask, QueryTriggerInteraction q) {
  btSphereShape shape(std::max(radius, 1e-4f));
  return Sweep(shape, origin, Quaternion::identity, direction, maxDistance, layerMask, q);
}

bool Physics::SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                         float maxDistance, int layerMask, QueryTriggerInteraction q) {
  auto all = SphereCastAll(origin, radius, direction, maxDistance, layerMask, q);
  if (all.empty()) return false;
  hit = all.front();
  return true;
}

std::vector<RaycastHit> Physics::BoxCastAll(const Vector3& center, const Vector3& halfExtents, const Vector3& direction,
                                            const Quaternion& orientation, float maxDistance, int layerMask,
                                            QueryTriggerInteraction q) {
  btBoxShape shape(btVector3(std::fabs(halfExtents.x), std::fabs(halfExtents.y), std::fabs(halfExtents.z)));
  return Sweep(shape, center, orientation, direction, maxDistance, layerMask, q);
}

bool Physics::BoxCast(const Vector3& center, const Vector3& halfExtents, const Vector3& direction, RaycastHit& hit,
                      const Quaternion& orientation, float maxDistance, int layerMask, QueryTriggerInteraction q) {
  auto all = BoxCastAll(center, halfExtents, direction, orientation, maxDistance, layerMask, q);
  if (all.empty()) return false;
  hit = all.front();
  return true;
}

std::vector<Collider*> Physics::OverlapSphere(const Vector3& position, float radius, int layerMask,
                                              QueryTriggerInteraction q) {
  btSphereShape shape(std::max(radius, 1e-4f));
  return OverlapColliders(shape, ToBt(position, Quaternion::identity), layerMask, q);
}

std::vector<Collider*> Physics::OverlapBox(const Vector3& center, const Vector3& halfExtents,
                                           const Quaternion& orientation, int layerMask, QueryTriggerInteraction q) {
  btBoxShape shape(btVector3(std::fabs(halfExtents.x), std::fabs(halfExtents.y), std::fabs(halfExtents.z)));
  return OverlapColliders(shape, ToBt(center, orientation), layerMask, q);
}

bool Physics::CheckSphere(const Vector3& position, float radius, int layerMask, QueryTriggerInteraction q) {
  return !OverlapSphere(position, radius, layerMask, q).empty();
}

std::vector<Collider*> Physics::OverlapCapsule(const Vector3& start, const Vector3& end, float radius, int layerMask,
                                               QueryTriggerInteraction q) {
  const Vector3 axis = end - start;
  const float length = axis.magnitude();
  // Bullet's capsule lies along its local Y: turn Y onto the segment.
  const Quaternion turn =
      length > 1e-6f ? Quaternion::FromToRotation(Vector3::up, axis / length) : Quaternion::identity;
  btCapsuleShape shape(std::max(radius, 1e-4f), length);
  return OverlapColliders(shape, ToBt((start + end) * 0.5f, turn), layerMask, q);
}

bool Physics::CheckCapsule(const Vector3& start, const Vector3& end, float radius, int layerMask,
                           QueryTriggerInteraction q) {
  return !OverlapCapsule(start, end, radius, layerMask, q).empty();
}

bool Physics::CheckBox(const Vector3& center, const Vector3& halfExtents, const Quaternion& orientation, int layerMask,
                       QueryTriggerInteraction q) {
  return !OverlapBox(center, halfExtents, orientation, layerMask, q).empty();
}

}  // namespace engine
