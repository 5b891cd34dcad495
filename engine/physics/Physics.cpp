#include "engine/physics/Physics.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <unordered_set>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/ProbeContacts.h"
#include "engine/physics/RayTree.h"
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

// A ray hit as Bullet reports it, its normal still in the frame Bullet gave it in.
RawHit RayHitOf(const btCollisionWorld::LocalRayResult& r) {
  RawHit h{r.m_collisionObject, -1, -1, r.m_hitFraction, r.m_hitNormalLocal, btVector3(0, 0, 0), false};
  if (r.m_localShapeInfo) {
    h.part = r.m_localShapeInfo->m_shapePart;
    h.index = r.m_localShapeInfo->m_triangleIndex;
  }
  return h;
}

struct RayCollector : btCollisionWorld::RayResultCallback {
  bool hitTriggers = true;
  std::vector<RawHit> hits;
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return !SkipsObject(static_cast<btCollisionObject*>(proxy->m_clientObject), hitTriggers);
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    RawHit h = RayHitOf(r);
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

// Where a hit was found: the object's place in the broadphase's visiting order, then per compound level
// the leaf of its tree (or the child index when it has none). Equal fractions go to the hit the full
// query would report first, so the nearest hit does not depend on how much of the world was pruned.
struct HitPlace {
  struct Level {
    const btDbvtNode* leaf;
    int index;
  };
  int object = -1;
  std::vector<Level> levels;
};

// Bullet's tree ray test visits a node's second child before its first.
bool VisitedBefore(const btDbvtNode* a, const btDbvtNode* b) {
  std::vector<const btDbvtNode*> up;
  for (const btDbvtNode* n = a; n; n = n->parent) up.push_back(n);
  const btDbvtNode* below = b;
  for (const btDbvtNode* n = b->parent; n; below = n, n = n->parent) {
    auto it = std::find(up.begin(), up.end(), n);
    if (it == up.end()) continue;
    const btDbvtNode* aBelow = it == up.begin() ? a : *(it - 1);
    return aBelow == n->childs[1] && below == n->childs[0];
  }
  return false;
}

bool Before(const HitPlace& a, const HitPlace& b) {
  if (a.object != b.object) return a.object < b.object;
  for (size_t i = 0; i < a.levels.size() && i < b.levels.size(); ++i) {
    const HitPlace::Level& x = a.levels[i];
    const HitPlace::Level& y = b.levels[i];
    if (x.leaf && y.leaf && x.leaf != y.leaf) return VisitedBefore(x.leaf, y.leaf);
    if (x.index != y.index) return x.index < y.index;
  }
  return false;
}

// The nearest hit on a collider the query accepts. Rejected hits leave the reach as it was; an accepted
// one shortens it to its own fraction (a hair more, so that a hit at the same fraction still comes in).
struct NearestCollector : btCollisionWorld::RayResultCallback {
  PhysicsWorld* world = nullptr;
  int mask = 0;
  bool hitTriggers = true;
  bool found = false;
  RawHit best{};
  HitPlace bestPlace;
  HitPlace place;  // where the traversal is now
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return !SkipsObject(static_cast<btCollisionObject*>(proxy->m_clientObject), hitTriggers);
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    RawHit h = RayHitOf(r);
    if (!PhysicsWorld::QueryAccepts(ColliderOf(*world, h, nullptr), mask, hitTriggers)) return m_closestHitFraction;
    if (found && (h.fraction > best.fraction || (h.fraction == best.fraction && !Before(place, bestPlace))))
      return m_closestHitFraction;
    if (!normalInWorldSpace) h.normal = r.m_collisionObject->getWorldTransform().getBasis() * h.normal;
    best = h;
    bestPlace = place;
    found = true;
    m_collisionObject = r.m_collisionObject;
    m_closestHitFraction = std::nextafter(h.fraction, 2.0f);
    return m_closestHitFraction;
  }
};

// A compound child's hits reach the collector as Bullet's own compound test reports them: the child's
// index stands in for the shape info unless the child gave its own.
struct ChildAdder : btCollisionWorld::RayResultCallback {
  NearestCollector& user;
  int child;
  ChildAdder(NearestCollector& u, int i) : user(u), child(i) {
    m_closestHitFraction = user.m_closestHitFraction;
    m_flags = user.m_flags;
  }
  bool needsCollision(btBroadphaseProxy* p) const override { return user.needsCollision(p); }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    btCollisionWorld::LocalShapeInfo info;
    info.m_shapePart = -1;
    info.m_triangleIndex = child;
    if (!r.m_localShapeInfo) r.m_localShapeInfo = &info;
    const btScalar result = user.addSingleResult(r, normalInWorldSpace);
    m_closestHitFraction = user.m_closestHitFraction;
    return result;
  }
};

// A ray hit on a convex child is reported at most this far in front of its bounding box (Bullet's ray
// cast stops within 0.01 of the surface), with room for rounding.
constexpr float kHitReach = 0.02f;

// Bullet's ray test over the broadphase, exact per shape, but a compound's children are visited nearest
// box first and skipped once their boxes start beyond the nearest hit: the cost follows the children
// near the ray's first hit, not every child the ray passes through.
struct NearestRay : btBroadphaseRayCallback {
  btTransform fromT, toT;
  NearestCollector& cb;
  NearestRay(const btVector3& from, const btVector3& to, NearestCollector& c) : cb(c) {
    fromT.setIdentity();
    fromT.setOrigin(from);
    toT.setIdentity();
    toT.setOrigin(to);
    btVector3 dir = to - from;
    dir.normalize();
    for (int i = 0; i < 3; ++i) {
      m_rayDirectionInverse[i] = dir[i] == 0.0f ? btScalar(BT_LARGE_FLOAT) : 1.0f / dir[i];
      m_signs[i] = m_rayDirectionInverse[i] < 0.0f;
    }
    m_lambda_max = dir.dot(to - from);
  }

  bool process(const btBroadphaseProxy* proxy) override {
    if (cb.m_closestHitFraction == 0.0f) return false;
    auto* obj = static_cast<btCollisionObject*>(proxy->m_clientObject);
    if (!cb.needsCollision(obj->getBroadphaseHandle())) return true;
    ++cb.place.object;
    cb.place.levels.clear();
    const btCollisionShape* shape = obj->getCollisionShape();
    if (shape->isCompound())
      Compound(static_cast<const btCompoundShape*>(shape), obj, obj->getWorldTransform());
    else
      btCollisionWorld::rayTestSingle(fromT, toT, obj, shape, obj->getWorldTransform(), cb);
    return true;
  }

  void Child(const btCompoundShape* cs, int i, const btDbvtNode* leaf, const btCollisionObject* obj,
             const btTransform& world) {
    const btCollisionShape* shape = cs->getChildShape(i);
    const btTransform childWorld = world * cs->getChildTransform(i);
    cb.place.levels.push_back({leaf, i});
    if (shape->isCompound()) {
      Compound(static_cast<const btCompoundShape*>(shape), obj, childWorld);
    } else {
      btCollisionObjectWrapper wrap(nullptr, shape, obj, childWorld, -1, i);
      ChildAdder adder(cb, i);
      btCollisionWorld::rayTestSingleInternal(fromT, toT, &wrap, adder);
    }
    cb.place.levels.pop_back();
  }

  void Compound(const btCompoundShape* cs, const btCollisionObject* obj, const btTransform& world) {
    const btDbvt* tree = cs->getDynamicAabbTree();
    if (!tree) {
      for (int i = 0; i < cs->getNumChildShapes(); ++i) Child(cs, i, nullptr, obj, world);
      return;
    }
    // A big machine's own tree for rays: the same children's boxes, fewer nodes on a ray's way.
    // Ties are still settled in Bullet's order, by the child's leaf in Bullet's tree.
    const RayTree* rays = RayTree::Of(*cs);
    if (rays) tree = &rays->tree();
    if (!tree->m_root) return;
    // The ray in the compound's frame, set up as Bullet's tree ray test sets it up.
    const btVector3 from = world.inverseTimes(fromT).getOrigin();
    const btVector3 to = world.inverseTimes(toT).getOrigin();
    btVector3 dir = to - from;
    dir.normalize();
    btVector3 inv;
    unsigned int signs[3];
    for (int i = 0; i < 3; ++i) {
      inv[i] = dir[i] == 0.0f ? btScalar(BT_LARGE_FLOAT) : 1.0f / dir[i];
      signs[i] = inv[i] < 0.0f;
    }
    const btScalar lambdaMax = dir.dot(to - from);
    const btScalar length = (to - from).length();
    // Crossed: the test Bullet makes before it descends or tests a child. Start: where a hit inside the
    // node could be reported at the earliest, as a distance along the ray.
    auto crossed = [&](const btDbvtNode* n) {
      const btVector3 bounds[2] = {n->volume.Mins(), n->volume.Maxs()};
      btScalar tmin = 1.0f;
      return btRayAabb2(from, inv, signs, bounds, tmin, 0.0f, lambdaMax);
    };
    auto start = [&](const btDbvtNode* n) {
      const btVector3 lo = n->volume.Mins() - btVector3(kHitReach, kHitReach, kHitReach);
      const btVector3 hi = n->volume.Maxs() + btVector3(kHitReach, kHitReach, kHitReach);
      btScalar t = 0.0f;
      for (int i = 0; i < 3; ++i) t = std::max(t, ((signs[i] ? hi[i] : lo[i]) - from[i]) * inv[i]);
      return t;
    };
    auto beyond = [&](btScalar t) { return cb.found && t > cb.best.fraction * length; };
    // The ray's nodes still to visit, in storage kept for the whole query (a compound inside a
    // compound stacks on top of its parent's).
    std::vector<Pending>& stack = pending_;
    const size_t base = stack.size();
    if (crossed(tree->m_root)) stack.push_back({tree->m_root, start(tree->m_root)});
    while (stack.size() > base) {
      const Pending p = stack.back();
      stack.pop_back();
      if (beyond(p.start)) continue;
      if (p.node->isleaf()) {
        const int i = p.node->dataAsInt;
        Child(cs, i, rays ? const_cast<btCompoundShape*>(cs)->getChildList()[i].m_node : p.node, obj, world);
        continue;
      }
      // The nearer child is looked at first; on a tie the second, as Bullet's own order goes.
      Pending kids[2];
      int n = 0;
      for (int k = 1; k >= 0; --k)
        if (crossed(p.node->childs[k])) kids[n++] = {p.node->childs[k], start(p.node->childs[k])};
      if (n == 2 && kids[1].start < kids[0].start) std::swap(kids[0], kids[1]);
      for (int k = n - 1; k >= 0; --k) stack.push_back(kids[k]);
    }
  }

  struct Pending {
    const btDbvtNode* node;
    btScalar start;
  };
  // Kept from ray to ray, so a query allocates nothing once the first rays have been cast.
  static inline thread_local std::vector<Pending> pending_;
};

// The colliders a probe shape touches, first touch first, as Bullet's contact test finds them; a
// collider the query would drop (its layer, a trigger) is dropped before its contact is worked out,
// so a ghost's own box inside its probe costs nothing.
class OverlapQuery : public ProbeContacts {
 public:
  // Without a layer mask every collider touched is kept.
  OverlapQuery(bool hitTriggers, std::optional<int> layerMask) : hitTriggers_(hitTriggers), mask_(layerMask) {}

  std::vector<Collider*> found;

 protected:
  bool Wants(const btCollisionObject* obj) override { return !SkipsObject(obj, hitTriggers_); }
  bool WantsPart(const btCollisionObject* obj, int child) override {
    current_ = Resolve(obj, child);
    return current_ != nullptr;
  }
  void Contact(const btCollisionObject*, int, const btVector3&, btScalar depth) override {
    if (depth <= kTouch) Found(current_);
  }

 private:
  // Contacts closer than this count as touching.
  static constexpr btScalar kTouch = 1e-4f;

  // The collider behind a body's child (or an object of its own), when the query keeps it.
  Collider* Resolve(const btCollisionObject* obj, int child) const {
    const bool body = obj->getUserIndex() == static_cast<int>(BodyKind::Body);
    Collider* c = PhysicsWorld::ResolveCollider(obj, body ? child : -1);
    if (!c || (mask_ && !PhysicsWorld::QueryAccepts(c, *mask_, hitTriggers_))) return nullptr;
    return c;
  }

  // Each collider once, however many of its contacts touch; a probe over many parts looks them up.
  void Found(Collider* c) {
    if (found.size() < 32) {
      if (std::find(found.begin(), found.end(), c) != found.end()) return;
    } else {
      if (seen_.empty()) seen_.insert(found.begin(), found.end());
      if (!seen_.insert(c).second) return;
    }
    found.push_back(c);
  }

  bool hitTriggers_;
  std::optional<int> mask_;
  Collider* current_ = nullptr;  // the collider of the part whose contacts come next
  std::unordered_set<const Collider*> seen_;
};

std::vector<Collider*> Overlaps(PhysicsWorld& w, btConvexShape& shape, const btTransform& at, bool hitTriggers,
                                std::optional<int> layerMask) {
  btCollisionObject probe;
  probe.setCollisionShape(&shape);
  probe.setWorldTransform(at);
  OverlapQuery query(hitTriggers, layerMask);
  query.Run(w.bt(), probe);
  return std::move(query.found);
}

std::vector<Collider*> OverlapColliders(btConvexShape& shape, const btTransform& at, int mask,
                                        QueryTriggerInteraction q) {
  PhysicsWorld& w = PhysicsWorld::Current();
  w.Sync();
  return Overlaps(w, shape, at, PhysicsWorld::QueryHitsTriggers(q), mask);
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
  for (Collider* c : Overlaps(w, shape, from, triggers, std::nullopt)) skip.insert(c);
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
  PhysicsWorld& w = PhysicsWorld::Current();
  w.Sync();
  const float len = Clamp(maxDistance);
  const Vector3 dir = direction.normalized();
  if (len <= 0.0f || dir.sqrMagnitude() < 0.5f) return false;
  const btVector3 from = ToBt(origin), to = ToBt(origin + dir * len);
  NearestCollector cb;
  cb.world = &w;
  cb.mask = layerMask;
  cb.hitTriggers = PhysicsWorld::QueryHitsTriggers(q);
  NearestRay ray(from, to, cb);
  w.bt().getBroadphase()->rayTest(from, to, ray);
  if (!cb.found) return false;
  std::vector<RawHit> one{cb.best};
  auto all = Resolve(w, one, from, to, len, layerMask, cb.hitTriggers, {});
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
