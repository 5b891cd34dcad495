/*
 * Runs a Bullet dynamics world for the engine's colliders, bodies, joints and wheels, and carries
 * the results back to their transforms. Components register here, and most changes to them only
 * set a dirty flag or join a queue. Sync turns those marks into Bullet shapes, compounds, masses
 * and constraints, so it has to come before the simulation. FixedStep sets the order: Sync, queued
 * pushes, the sub-steps (each calling PreTick through Bullet's tick callback), WriteBack, contact
 * events, then joint breaks. Pose versions are shared between Sync and WriteBack, so that a pose
 * written by the simulation is not mistaken for a move from outside.
 */
#include "engine/physics/PhysicsWorld.h"

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"

namespace engine {

namespace {

// Bit for bit the same pose (a body that did not move since it was last looked at).
bool SamePose(const btTransform& a, const btTransform& b) {
  // Exact comparison, with no tolerance: WriteBack skips a body on this answer, and a tolerance
  // would let slow drift go unwritten.
  const btMatrix3x3 &ma = a.getBasis(), &mb = b.getBasis();
  for (int r = 0; r < 3; ++r)
    if (!(ma[r] == mb[r])) return false;
  return a.getOrigin() == b.getOrigin();
}

// Remembers the world of the engine last asked for. The engine pointer is compared on each lookup,
// so a switch of the current engine misses the cache; the destructor clears both.
Engine* g_cachedEngine = nullptr;
PhysicsWorld* g_cachedWorld = nullptr;

// Shapes are built at the size of the world scale, mirrored or not; a change of it rebuilds them.
Vector3 ShapeScale(const Transform* t) {
  // The absolute value makes a mirrored object with scale (-2, 1, 1) use the same size as (2, 1,
  // 1), so flipping the sign alone causes no rebuild.
  const Vector3 s = t->lossyScale();
  return Vector3(std::fabs(s.x), std::fabs(s.y), std::fabs(s.z));
}

// Bullet may flag one object as both static and kinematic, so kinematic has to be excluded here.
// Otherwise a kinematic body would be filtered out against static colliders.
bool IsStaticObject(const btCollisionObject* o) {
  const int f = o->getCollisionFlags();
  return (f & btCollisionObject::CF_STATIC_OBJECT) && !(f & btCollisionObject::CF_KINEMATIC_OBJECT);
}

// For a body this is the layer of the Rigidbody's own object, not of the child collider touched: a
// child on another layer is filtered by its body's layer while it is in the compound. Objects of
// neither kind count as layer 0.
int LayerOf(const btCollisionObject* o) {
  auto kind = static_cast<BodyKind>(o->getUserIndex());
  if (kind == BodyKind::Collider) return static_cast<Collider*>(o->getUserPointer())->gameObject()->layer();
  if (kind == BodyKind::Body) return static_cast<Rigidbody*>(o->getUserPointer())->gameObject()->layer();
  return 0;
}

// Pairs Bullet should look at: not two static objects, and not two layers the matrix keeps apart.
struct LayerFilter : btOverlapFilterCallback {
  PhysicsWorld* world;
  explicit LayerFilter(PhysicsWorld* w) : world(w) {}
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    // Both directions have to agree, as in Bullet's own default filter, which this callback
    // replaces.
    if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
        !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
      return false;
    auto* o0 = static_cast<btCollisionObject*>(p0->m_clientObject);
    auto* o1 = static_cast<btCollisionObject*>(p1->m_clientObject);
    if (!o0 || !o1) return true;
    if (IsStaticObject(o0) && IsStaticObject(o1)) return false;
    if (o0->getUserIndex() == 0 || o1->getUserIndex() == 0) return true;  // query objects
    return !world->IgnoresLayers(LayerOf(o0), LayerOf(o1));
  }
};

// Touching surfaces average their friction and bounciness.
bool CombineMaterials(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                      const btCollisionObjectWrapper* w1, int, int index1) {
  // For a body the material depends on which child was touched, so the child index is resolved to
  // its collider. The result is null when no single collider can be named.
  auto materialOf = [](const btCollisionObjectWrapper* w, int index) -> const PhysicMaterial* {
    const btCollisionObject* o = w->getCollisionObject();
    auto kind = static_cast<BodyKind>(o->getUserIndex());
    if (kind == BodyKind::Collider) return &static_cast<Collider*>(o->getUserPointer())->material();
    if (kind == BodyKind::Body)
      if (Collider* c = PhysicsWorld::ResolveCollider(o, index)) return &c->material();
    return nullptr;
  };
  const PhysicMaterial* m0 = materialOf(w0, index0);
  const PhysicMaterial* m1 = materialOf(w1, index1);
  // With one side unknown, the values Bullet has already combined are left as they are.
  if (!m0 || !m1) return false;
  // For example, surfaces of 0.6 and 0.2 touch with a friction of 0.4. This replaces Bullet's own
  // rule, which multiplies the two.
  cp.m_combinedFriction = 0.5f * (m0->dynamicFriction + m1->dynamicFriction);
  cp.m_combinedRestitution = 0.5f * (m0->bounciness + m1->bounciness);
  return false;
}

// Bullet clamps fast convex bodies only; ours are compounds, so the clamp is done here.
struct CcdSweep : btCollisionWorld::ClosestConvexResultCallback {
  const btCollisionObject* self;
  const PhysicsWorld* world;
  int layer;
  CcdSweep(const btVector3& from, const btVector3& to, const btCollisionObject* s, const PhysicsWorld* w, int l)
      : ClosestConvexResultCallback(from, to), self(s), world(w), layer(l) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
    // Leaves out the moving body itself, objects without a user index, and triggers, which have no
    // contact response and so must not stop anything.
    if (o == self || o->getUserIndex() == 0 || !o->hasContactResponse()) return false;
    return !world->IgnoresLayers(layer, LayerOf(o));
  }
};

// Defined with the compound code below.
btTransform LocalPoseInBody(const Collider* c, const Transform* bodyT);

// The local versions of `t` and its parents below `bodyT`, mixed into one number; UINT64_MAX when
// `t` is not below `bodyT`.
uint64_t ChainKey(const Transform* t, const Transform* bodyT) {
  // XOR followed by a multiply makes the order of the chain count as well as its members. The
  // body's own version is left out, so moving the whole body leaves the key unchanged. A collider
  // on the body's own object gets the start value.
  uint64_t key = 1469598103934665603ull;
  for (; t && t != bodyT; t = t->parent()) key = (key ^ t->localVersion()) * 1099511628211ull;
  return t == bodyT ? key : UINT64_MAX;
}
MassTerm TermOf(const Collider* c, const ColliderRuntime& crt);

// A collider's way up to its body, counted in the body's uses as it enters the compound.
void AddChain(ColliderRuntime& crt, RigidbodyRuntime& brt, const Transform* t, const Transform* bodyT) {
  // Two colliders under the same arm give that arm a count of 2. Sync uses these counts to ignore
  // a changed transform that carries no collider. A collider on the body's own object has an empty
  // chain.
  crt.chain.clear();
  for (; t && t != bodyT; t = t->parent()) {
    crt.chain.push_back(t);
    ++brt.chainUses[t];
  }
}

void DropChain(ColliderRuntime& crt, RigidbodyRuntime& brt) {
  // Walks the stored chain and not the present parents: the collider may have been moved to
  // another parent since, and the counts must be taken back from the transforms that received
  // them.
  for (const Transform* t : crt.chain) {
    auto it = brt.chainUses.find(t);
    if (it != brt.chainUses.end() && --it->second <= 0) brt.chainUses.erase(it);
  }
  crt.chain.clear();
}

}  // namespace

PhysicsWorld::PhysicsWorld() {
  config_ = std::make_unique<btDefaultCollisionConfiguration>();
  dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
  broadphase_ = std::make_unique<btDbvtBroadphase>();
  solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
  world_ =
      std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(), config_.get());
  filter_ = std::make_unique<LayerFilter>(this);
  // The pair cache keeps only a raw pointer, so filter_ has to live as long as the world uses it.
  world_->getPairCache()->setOverlapFilterCallback(filter_.get());
  world_->setGravity(ToBt(gravity_));
  // Bullet then refreshes the boxes of active objects only. Whatever moves a sleeping or static
  // object outside the step has to call updateSingleAabb itself, as Sync does.
  world_->setForceUpdateAllAabbs(false);
  // The last argument asks for the call before each internal step, not after it. The user pointer
  // is what TickCallback casts back to reach PreTick.
  world_->setInternalTickCallback(&PhysicsWorld::TickCallback, this, true);
  world_->getSolverInfo().m_numIterations = 20;
  // Push out of penetration without adding speed, so a landing box does not hop.
  world_->getSolverInfo().m_splitImpulse = 1;
  world_->getSolverInfo().m_splitImpulsePenetrationThreshold = -0.001f;
  // This is a single global hook in Bullet. It is called only for objects that carry
  // CF_CUSTOM_MATERIAL_CALLBACK, which is why Reattach and RebuildCompound set that flag.
  gContactAddedCallback = &CombineMaterials;
}

PhysicsWorld::~PhysicsWorld() {
  if (g_cachedWorld == this) {
    g_cachedWorld = nullptr;
    g_cachedEngine = nullptr;
  }
  // Constraints go first because they refer to the bodies, then the standalone objects, then the
  // bodies. The world pointers are cleared because the components can outlive this world.
  for (ConfigurableJoint* j : joints_) {
    DestroyConstraint(j);
    j->rt_->world = nullptr;
  }
  for (Collider* c : colliders_) {
    auto& rt = *c->rt_;
    if (rt.object) world_->removeCollisionObject(rt.object.get());
    rt.object.reset();
    rt.staticAwake = false;
    rt.world = nullptr;
    rt.body = nullptr;
  }
  for (Rigidbody* b : bodies_) {
    RemoveBodyFromWorld(b);
    b->rt_->world = nullptr;
  }
}

// Creates the system on first use, so a caller always gets a world but needs a current engine.
// CurrentIfAny is the variant that never creates one.
PhysicsWorld& PhysicsWorld::Current() {
  Engine& e = Engine::Current();
  if (g_cachedEngine == &e && g_cachedWorld) return *g_cachedWorld;
  PhysicsWorld* w = e.GetSystem<PhysicsWorld>();
  if (!w) w = e.AddSystem(std::make_unique<PhysicsWorld>(), SystemOrder::Physics);
  g_cachedEngine = &e;
  g_cachedWorld = w;
  return *w;
}

PhysicsWorld* PhysicsWorld::CurrentIfAny() {
  if (!Engine::HasCurrent()) return nullptr;
  Engine& e = Engine::Current();
  if (g_cachedEngine == &e && g_cachedWorld) return g_cachedWorld;
  return e.GetSystem<PhysicsWorld>();
}

void PhysicsWorld::SetGravity(const Vector3& g) {
  gravity_ = g;
  world_->setGravity(ToBt(g));
  // Bullet hands a new world gravity to active bodies only, and to those that opted out through
  // useGravity too. Setting it per body corrects both, and waking them lets a resting body react
  // to the new direction.
  for (Rigidbody* b : bodies_) {
    auto& rt = *b->rt_;
    if (!rt.body) continue;
    rt.body->setGravity(b->useGravity() ? ToBt(g) : btVector3(0, 0, 0));
    rt.body->activate(true);
  }
}

void PhysicsWorld::SetIgnoreLayers(int a, int b, bool ignore) {
  // Layers wrap into 0 to 31, so 33 is treated as 1, and the shifts below stay within 32 bits.
  a &= 31;
  b &= 31;
  if (ignore) {
    // The matrix is kept symmetric: ignoring 3 and 5 sets bit 5 in row 3 and bit 3 in row 5, so a
    // lookup may ask in either order.
    ignoreLayers_[a] |= 1u << b;
    ignoreLayers_[b] |= 1u << a;
  } else {
    ignoreLayers_[a] &= ~(1u << b);
    ignoreLayers_[b] &= ~(1u << a);
  }
}

void PhysicsWorld::AddCollider(Collider* c) {
  auto& rt = c->rt_.Ensure();
  rt.world = this;
  if (rt.registered) return;
  // Has to be set before MarkColliderDirty, which ignores colliders that are not registered.
  // Adding the same collider twice has no further effect.
  rt.registered = true;
  colliders_.push_back(c);
  MarkColliderDirty(c);
}

void PhysicsWorld::RemoveCollider(Collider* c, bool notify) {
  if (!c->rt_) return;
  auto& rt = *c->rt_;
  if (!rt.registered) return;
  rt.registered = false;
  // Read before DetachFromOwner clears it, because the exit events below still have to name the
  // body the collider belonged to.
  Rigidbody* body = rt.body;
  DetachFromOwner(c);
  std::erase(colliders_, c);
  std::erase(dirtyColliders_, c);
  rt.dirty = false;
  // What was touching or inside is told now, while the leaving collider still exists.
  std::vector<ContactEvent> exits;
  for (auto it = pairs_.begin(); it != pairs_.end();) {
    if (it->first.first != c && it->first.second != c) {
      ++it;
      continue;
    }
    const PairState& st = it->second;
    // Only a pair whose touch was actually delivered gets an exit, so listeners never hear of an
    // end without a beginning.
    if (st.reported && st.delivered)
      exits.push_back({ContactKind::Exit, st.reportedTrigger, st.a, st.b, st.relativeVelocity, Vector3::zero,
                       st.a.get() == c ? body : BodyOf(st.a.get()), st.b.get() == c ? body : BodyOf(st.b.get())});
    it = pairs_.erase(it);
  }
  // The pairs are already forgotten at this point, whether or not anybody is told.
  if (exits.empty() || !notify || !Engine::HasCurrent()) return;
  const Engine& e = Engine::Current();
  if (e.sceneUnloading || e.quitting) return;
  DeliverContactEvents(exits, true);
}

void PhysicsWorld::MarkColliderDirty(Collider* c) {
  auto& rt = c->rt_.Ensure();
  // The flag keeps a collider from being queued twice, however many settings change before the
  // next Sync.
  if (!rt.registered || rt.dirty) return;
  rt.dirty = true;
  dirtyColliders_.push_back(c);
}

void PhysicsWorld::AddBody(Rigidbody* b) {
  auto& rt = b->rt_.Ensure();
  rt.world = this;
  if (rt.registered) return;
  rt.registered = true;
  bodies_.push_back(b);
  rt.compoundDirty = true;
  // Colliders below may now belong to this body.
  for (Collider* c : b->GetComponentsInChildren<Collider>()) MarkColliderDirty(c);
  // A joint may have been set up before this body existed, on its own object or as the connected
  // one, so it is built again with the body in place.
  for (ConfigurableJoint* j : joints_)
    if (j->gameObject() == b->gameObject() || j->connectedBody() == b) j->Rebuild();
}

void PhysicsWorld::RemoveBody(Rigidbody* b) {
  if (!b->rt_) return;
  auto& rt = *b->rt_;
  if (!rt.registered) return;
  // A Bullet constraint holds references to its bodies, so it has to go before the body does. The
  // rebuild flag makes the next Sync build the joint again with whatever body is found then.
  for (ConfigurableJoint* j : joints_)
    if (j->rt_ && (j->rt_->own == b || j->rt_->other == b)) {
      DestroyConstraint(j);
      j->rt_->rebuild = true;
    }
  // Cleared before the colliders are reattached: FindBody skips unregistered bodies, so they go to
  // a body further up or become objects of their own.
  rt.registered = false;
  rt.pendingPushes.clear();
  for (Collider* c : rt.colliders) {
    c->rt_->chain.clear();
    c->rt_->inCompound = false;
    c->rt_->body = nullptr;
    MarkColliderDirty(c);
  }
  rt.colliders.clear();
  rt.chainUses.clear();
  // Catches the colliders that belong to the body without being in its compound, such as triggers
  // and those that stand alone.
  for (Collider* c : colliders_)
    if (c->rt_->body == b) {
      c->rt_->body = nullptr;
      MarkColliderDirty(c);
    }
  for (WheelCollider* w : wheels_) MarkColliderDirty(w);
  RemoveBodyFromWorld(b);
  // The body goes before the shapes it points to, and the ray tree before the compound it was
  // built from. With the compound gone, RebuildCompound creates the whole set anew if the body
  // returns.
  rt.body.reset();
  rt.rayTree.reset();
  rt.compound.reset();
  rt.blocks.reset();
  rt.inPlace = false;
  rt.massDirty = false;
  rt.massSum = MassTerm();
  std::erase(bodies_, b);
}

void PhysicsWorld::MarkBodyDirty(Rigidbody* b) {
  if (b->rt_) b->rt_->compoundDirty = true;
}

void PhysicsWorld::MarkMassDirty(Rigidbody* b) {
  if (!b->rt_) return;
  auto& rt = *b->rt_;
  // A compound of several children keeps its shapes: only the centre and tensor follow. A body of one
  // collider may change between colliding it directly and through a compound, so it is built again.
  if (rt.inPlace && rt.body && !rt.compoundDirty && rt.colliders.size() > 1) {
    rt.massDirty = true;
    rt.body->activate(true);
  } else {
    rt.compoundDirty = true;
  }
}

// The collision group is chosen when a body enters the world, so a body that changed between
// kinematic and dynamic has to leave and enter again. Does nothing for a body that is not in the
// world.
void PhysicsWorld::ReaddBody(Rigidbody* b) {
  if (!b->rt_ || !b->rt_->inWorld) return;
  RemoveBodyFromWorld(b);
  AddBodyToWorld(b);
}

void PhysicsWorld::RebuildJointsOf(Rigidbody* b) {
  // Looks at both the configured ends and the ends in use: after a change of connection the two
  // can differ.
  for (ConfigurableJoint* j : joints_)
    if (j->gameObject() == b->gameObject() || j->connectedBody() == b ||
        (j->rt_ && (j->rt_->own == b || j->rt_->other == b)))
      j->Rebuild();
}

void PhysicsWorld::AddJoint(ConfigurableJoint* j) {
  auto& rt = j->rt_.Ensure();
  rt.world = this;
  if (rt.registered) return;
  rt.registered = true;
  rt.rebuild = true;
  joints_.push_back(j);
}

void PhysicsWorld::RemoveJoint(ConfigurableJoint* j) {
  if (!j->rt_ || !j->rt_->registered) return;
  DestroyConstraint(j);
  j->rt_->registered = false;
  std::erase(joints_, j);
}

void PhysicsWorld::AddWheel(WheelCollider* w) {
  if (std::find(wheels_.begin(), wheels_.end(), w) == wheels_.end()) wheels_.push_back(w);
}

void PhysicsWorld::RemoveWheel(WheelCollider* w) { std::erase(wheels_, w); }

// Starts at the collider's own object and goes up, so the nearest registered body wins. A
// Rigidbody that is not registered is passed over and the search continues above it.
Rigidbody* PhysicsWorld::FindBody(const Collider* c) const {
  for (GameObject* go = c->gameObject(); go; go = go->ParentObject())
    for (const auto& comp : go->components())
      if (auto* b = dynamic_cast<Rigidbody*>(comp.get()); b && b->rt_ && b->rt_->registered) return b;
  return nullptr;
}

Collider* PhysicsWorld::ResolveCollider(const btCollisionObject* obj, int childIndex) {
  if (!obj) return nullptr;
  auto kind = static_cast<BodyKind>(obj->getUserIndex());
  if (kind == BodyKind::Collider) return static_cast<Collider*>(obj->getUserPointer());
  if (kind == BodyKind::Body) {
    auto* b = static_cast<Rigidbody*>(obj->getUserPointer());
    auto& list = b->rt_->colliders;
    // The body's collider list and the compound's children are kept in the same order, which lets
    // a child index from Bullet select the collider directly.
    if (childIndex >= 0 && childIndex < static_cast<int>(list.size())) return list[static_cast<size_t>(childIndex)];
    // A body whose only collider is its shape reports no valid child index, so the single entry is
    // the answer. With several colliders and a bad index there is none.
    return list.size() == 1 ? list[0] : nullptr;
  }
  return nullptr;
}

// Undoes whatever Reattach did, either the object of its own or the place in a body's compound. It
// leaves the shape itself alive, and is harmless for a collider that is attached to nothing.
void PhysicsWorld::DetachFromOwner(Collider* c) {
  auto& rt = *c->rt_;
  if (rt.object) {
    world_->removeCollisionObject(rt.object.get());
    rt.object.reset();
    std::erase(standalone_, c);
    if (rt.staticAwake) std::erase(wokenStatics_, c);
    rt.staticAwake = false;
  }
  if (rt.inCompound && rt.body && rt.body->rt_) {
    auto& brt = *rt.body->rt_;
    DropChain(rt, brt);
    const int idx = rt.childIndex;
    const int count = static_cast<int>(brt.colliders.size());
    // More than two are required so that at least two remain: a body left with one collider may
    // have to collide it directly, which needs a full rebuild. The other checks make sure that the
    // list and the compound still agree.
    if (brt.inPlace && !brt.compoundDirty && count > 2 && idx >= 0 && idx < count && brt.colliders[idx] == c &&
        brt.blocks->getNumChildShapes() == count) {
      // Out of the compound in place: Bullet moves the last child into the gap, and so does the list.
      brt.blocks->removeChildShapeByIndex(idx);
      if (brt.rayTree) brt.rayTree->RemovedSwappingLast(*brt.blocks, idx);
      brt.colliders[static_cast<size_t>(idx)] = brt.colliders.back();
      brt.colliders.pop_back();
      // With children A, B, C, D, removing B gives A, D, C, so D's index becomes 1. Nothing is
      // renumbered when the last child itself was removed.
      if (idx < count - 1) brt.colliders[static_cast<size_t>(idx)]->rt_->childIndex = idx;
      // Each collider keeps the term it added, so exactly that amount is taken out again without
      // going over the others.
      brt.massSum -= rt.massTerm;
      brt.blocks->recalculateLocalAabb();
      brt.massDirty = true;
    } else {
      std::erase(brt.colliders, c);
      brt.compoundDirty = true;
      // The shape may be freed before the next rebuild: Bullet must not keep it until then.
      if (rt.shape) {
        // A body that collides this shape directly gets the empty shape until the next rebuild.
        if (brt.body && brt.body->getCollisionShape() == rt.shape.get()) brt.body->setCollisionShape(brt.empty.get());
        if (brt.blocks) brt.blocks->removeChildShape(rt.shape.get());
      }
    }
    rt.childIndex = -1;
  }
  rt.chain.clear();
  rt.inCompound = false;
  rt.body = nullptr;
}

void PhysicsWorld::BuildShape(Collider* c) {
  auto& rt = *c->rt_;
  // The scale is stored next to the shape, because Sync compares the two to notice a scale change
  // that nobody reported.
  const Vector3 s = ShapeScale(c->transform());
  rt.shape = c->CreateShape(s);
  rt.shapeScale = s;
  rt.shapeDirty = false;
}

void PhysicsWorld::Reattach(Collider* c) {
  auto& rt = *c->rt_;
  // Cleared first, so that a mark made later queues the collider again.
  rt.dirty = false;
  DetachFromOwner(c);
  if (!rt.registered) return;
  Rigidbody* body = FindBody(c);
  // Recorded even for colliders that get no Bullet object here, so BodyOf-style lookups and
  // RemoveBody still find the owner.
  rt.body = body;
  if (!c->HasBulletObject()) return;
  BuildShape(c);
  if (!rt.shape) return;
  rt.poseVersion = UINT64_MAX;
  // Triggers and colliders that stand alone stay out of the compound even when they have a body;
  // they become kinematic objects of their own below.
  if (body && !c->isTrigger() && !c->StandsAlone()) {
    rt.inCompound = true;
    auto& brt = *body->rt_;
    AddChain(rt, brt, c->transform(), body->transform());
    brt.colliders.push_back(c);
    // The new collider is already in the list but not yet in the compound, hence the plus one. A
    // body still colliding its only shape directly is not in place, so its second collider leads
    // to a rebuild.
    if (brt.inPlace && brt.body && !brt.compoundDirty &&
        brt.blocks->getNumChildShapes() + 1 == static_cast<int>(brt.colliders.size())) {
      // A block placed on a machine joins its compound; the mass follows once before the step.
      rt.localInBody = LocalPoseInBody(c, body->transform());
      rt.poseVersion = c->transform()->poseVersion();
      rt.chainKey = ChainKey(c->transform(), body->transform());
      // The index is the position just taken at the end of the list, which is also where
      // addChildShape puts the child.
      rt.childIndex = static_cast<int>(brt.colliders.size()) - 1;
      rt.massTerm = TermOf(c, *c->rt_);
      brt.massSum += rt.massTerm;
      brt.blocks->addChildShape(rt.localInBody, rt.shape.get());
      // A machine grown block by block gets its ray tree once it is big enough.
      if (!brt.rayTree || !brt.rayTree->Added(*brt.blocks)) brt.rayTree = RayTree::For(*brt.blocks);
      brt.massDirty = true;
    } else {
      brt.compoundDirty = true;
    }
    return;
  }
  // An object of its own: static, a trigger, or one that follows a body's child.
  auto obj = std::make_unique<btCollisionObject>();
  obj->setCollisionShape(rt.shape.get());
  obj->setUserIndex(static_cast<int>(BodyKind::Collider));
  obj->setUserPointer(c);
  int flags = btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
  // An object that belongs to a body, or stands alone, is expected to move, so it is kinematic;
  // only the rest may count as static.
  const bool moving = body != nullptr || c->StandsAlone();
  flags |= moving ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
  if (c->isTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  obj->setCollisionFlags(flags);
  // Nothing in Bullet would wake a kinematic object that the transform moves, so it is never
  // allowed to fall asleep.
  if (moving) obj->setActivationState(DISABLE_DEACTIVATION);
  obj->setFriction(c->material().dynamicFriction);
  obj->setRestitution(c->material().bounciness);
  Transform* t = c->transform();
  obj->setWorldTransform(ToBt(t->TransformPoint(c->ShapeCenter()), t->rotation()));
  rt.poseVersion = t->poseVersion();
  const int group = moving ? btBroadphaseProxy::KinematicFilter : btBroadphaseProxy::StaticFilter;
  world_->addCollisionObject(obj.get(), group, btBroadphaseProxy::AllFilter);
  rt.object = std::move(obj);
  standalone_.push_back(c);
  if (!moving) WakeStatic(c);
}

// Bullet skips a pair in which neither object is active, so a static placed or moved next to
// sleeping bodies would go unnoticed. It is kept active for one FixedStep, until SleepStatics.
void PhysicsWorld::WakeStatic(Collider* c) {
  auto& rt = *c->rt_;
  if (rt.staticAwake) return;
  rt.staticAwake = true;
  rt.object->setActivationState(ACTIVE_TAG);
  wokenStatics_.push_back(c);
}

void PhysicsWorld::SleepStatics() {
  for (Collider* c : wokenStatics_) {
    auto& rt = *c->rt_;
    rt.staticAwake = false;
    // Asleep again, statics cost nothing against resting bodies, because such pairs are skipped.
    if (rt.object) rt.object->setActivationState(ISLAND_SLEEPING);
  }
  wokenStatics_.clear();
}

void PhysicsWorld::AddBodyToWorld(Rigidbody* b) {
  auto& rt = *b->rt_;
  if (!rt.body || rt.inWorld) return;
  const bool kinematic = b->isKinematic();
  const int group = kinematic ? btBroadphaseProxy::KinematicFilter : btBroadphaseProxy::DefaultFilter;
  world_->addRigidBody(rt.body.get(), group, btBroadphaseProxy::AllFilter);
  // Has to come after addRigidBody, which gives a dynamic body the world's gravity whatever
  // useGravity says.
  rt.body->setGravity(b->useGravity() && !kinematic ? ToBt(gravity_) : btVector3(0, 0, 0));
  rt.inWorld = true;
}

void PhysicsWorld::RemoveBodyFromWorld(Rigidbody* b) {
  auto& rt = *b->rt_;
  if (!rt.body || !rt.inWorld) return;
  world_->removeRigidBody(rt.body.get());
  rt.inWorld = false;
}

namespace {

// Body-local pose of a collider's shape (the body's transform pose, not its centre of mass).
btTransform LocalPoseInBody(const Collider* c, const Transform* bodyT) {
  // The result is in the body's turned but unscaled frame, since the scale is already in the
  // shape. For a body at (10, 0, 0) without rotation, a shape centre at world (12, 1, 0) gives (2,
  // 1, 0) at any body scale.
  const Transform* t = c->transform();
  const Quaternion inv = Quaternion::Inverse(bodyT->rotation());
  const Vector3 p = inv * (t->TransformPoint(c->ShapeCenter()) - bodyT->position());
  return ToBt(p, inv * t->rotation());
}

// Inertia for a mass of 1, about the shape's own centre. A shape that is not convex is treated as
// its bounding box: extents of 2, 1 and 1 give 2/12, 5/12 and 5/12.
btVector3 ShapeUnitInertia(btCollisionShape* s) {
  btVector3 inertia(0, 0, 0);
  if (s->isConvex()) {
    s->calculateLocalInertia(1.0f, inertia);
  } else {
    btVector3 mn, mx;
    s->getAabb(btTransform::getIdentity(), mn, mx);
    const btVector3 e = mx - mn;
    inertia =
        btVector3(e.y() * e.y() + e.z() * e.z(), e.x() * e.x() + e.z() * e.z(), e.x() * e.x() + e.y() * e.y()) / 12.0f;
  }
  return inertia;
}

}  // namespace

// The three sums are plain totals over colliders, measured from the body's origin, so one collider
// can join or leave without visiting the rest.
MassTerm& MassTerm::operator+=(const MassTerm& o) {
  volume += o.volume;
  for (int i = 0; i < 3; ++i) first[i] += o.first[i];
  for (int i = 0; i < 9; ++i) second[i] += o.second[i];
  return *this;
}
MassTerm& MassTerm::operator-=(const MassTerm& o) {
  volume -= o.volume;
  for (int i = 0; i < 3; ++i) first[i] -= o.first[i];
  for (int i = 0; i < 9; ++i) second[i] -= o.second[i];
  return *this;
}

namespace {

MassTerm TermOf(const Collider* c, const ColliderRuntime& crt) {
  MassTerm t;
  // The floor keeps a flat or empty shape from giving a total volume of zero, by which ComputeMass
  // divides.
  t.volume = std::max(c->ShapeVolume(crt.shapeScale), 1e-9f);
  const btVector3 p = crt.localInBody.getOrigin();
  const btMatrix3x3 R = crt.localInBody.getBasis();
  // Turns the diagonal inertia from the shape's axes into the body's axes.
  const btMatrix3x3 own = R.scaled(ShapeUnitInertia(crt.shape.get())) * R.transpose();
  const double p2 = p.length2();
  for (int r = 0; r < 3; ++r) {
    t.first[r] = t.volume * p[r];
    // Parallel-axis theorem with volume in place of mass: the own inertia plus the part due to the
    // distance from the body's origin. The real mass enters later as a density, so changing it
    // leaves the terms valid.
    for (int k = 0; k < 3; ++k)
      t.second[r * 3 + k] = t.volume * (own[r][k] + (r == k ? p2 : 0.0) - static_cast<double>(p[r]) * p[k]);
  }
  return t;
}

}  // namespace

void PhysicsWorld::ComputeMass(Rigidbody* b) {
  auto& rt = *b->rt_;
  // The floor keeps the division by mass at the end defined.
  const double mass = std::max(b->mass(), 1e-7f);
  const MassTerm& sum = rt.massSum;
  double c[3] = {0, 0, 0};
  if (sum.volume > 0)
    for (int i = 0; i < 3; ++i) c[i] = sum.first[i] / sum.volume;
  if (b->customCenterOfMass_)
    for (int i = 0; i < 3; ++i) c[i] = b->centerOfMass_[i];
  btMatrix3x3 principalRot = btMatrix3x3::getIdentity();
  btVector3 principal(mass / 6.0, mass / 6.0, mass / 6.0);  // a unit cube when there are no colliders
  if (sum.volume > 0) {
    // About the origin, then moved to the centre (parallel axes), in double: the two are close for
    // machines far from their origin.
    const double density = mass / sum.volume;
    const double c2 = c[0] * c[0] + c[1] * c[1] + c[2] * c[2];
    float m[9];
    // Two unit cubes at x = 0 and x = 2 with mass 4 have volume 2, centre x = 1 and density 2.
    // About y the sum is 1/6 + (1/6 + 4), about 4.33, so 8.67 less 4 * 1 gives 4.67.
    for (int r = 0; r < 3; ++r)
      for (int k = 0; k < 3; ++k)
        m[r * 3 + k] = static_cast<float>(density * sum.second[r * 3 + k] - mass * ((r == k ? c2 : 0.0) - c[r] * c[k]));
    btMatrix3x3 diag(m[0], m[1], m[2], m[3], m[4], m[5], m[6], m[7], m[8]);
    // Bullet keeps only a diagonal tensor per body, so the axes are turned until the tensor is
    // diagonal, and that rotation becomes part of the centre-of-mass frame.
    diag.diagonalize(principalRot, 1e-5f, 20);
    principal = btVector3(diag[0][0], diag[1][1], diag[2][2]);
  }
  if (b->customInertia_) {
    principal = ToBt(b->inertiaTensor_);
    principalRot = btMatrix3x3(ToBt(b->inertiaRotation_));
  }
  // Stored per unit of mass, so a user has to multiply by the mass again, as RebuildCompound does.
  rt.principal = FromBt(principal) / static_cast<float>(mass);
  rt.com = btTransform(principalRot,
                       btVector3(static_cast<float>(c[0]), static_cast<float>(c[1]), static_cast<float>(c[2])));
}

// Builds the body's shape and mass from scratch out of its collider list, and the Bullet body too
// if there is none yet. The in-place paths in Reattach, DetachFromOwner and Sync avoid this cost,
// and fall back to it when the list and the compound may disagree.
void PhysicsWorld::RebuildCompound(Rigidbody* b) {
  auto& rt = *b->rt_;
  rt.compoundDirty = false;
  rt.massDirty = false;
  ++compoundRebuilds_;
  Transform* bt = b->transform();
  if (!rt.compound) {
    // The outer compound has one child and needs no tree; the inner one, which holds the
    // colliders, has a tree over its children.
    rt.compound = std::make_unique<btCompoundShape>(false, 1);
    rt.blocks = std::make_unique<btCompoundShape>(true, static_cast<int>(rt.colliders.size()));
    rt.empty = std::make_unique<btEmptyShape>();
  }
  while (rt.compound->getNumChildShapes() > 0)
    rt.compound->removeChildShapeByIndex(rt.compound->getNumChildShapes() - 1);
  while (rt.blocks->getNumChildShapes() > 0) rt.blocks->removeChildShapeByIndex(rt.blocks->getNumChildShapes() - 1);

  // Mass split by volume; centre and tensor from the parallel-axis theorem.
  rt.massSum = MassTerm();
  for (size_t i = 0; i < rt.colliders.size(); ++i) {
    Collider* c = rt.colliders[i];
    c->rt_->localInBody = LocalPoseInBody(c, bt);
    c->rt_->poseVersion = c->transform()->poseVersion();
    c->rt_->chainKey = ChainKey(c->transform(), bt);
    // Indices follow list order, and the children are added in that same order below.
    // ResolveCollider and the in-place updates depend on it.
    c->rt_->childIndex = static_cast<int>(i);
    c->rt_->massTerm = TermOf(c, *c->rt_);
    rt.massSum += c->rt_->massTerm;
  }
  const float mass = std::max(b->mass(), 1e-7f);
  // One convex collider is the body's shape itself, its frame the centre-of-mass frame: Bullet then
  // collides it directly, without a compound of one child around it.
  Collider* direct = rt.colliders.size() == 1 && !b->customCenterOfMass_ && !b->customInertia_ &&
                             rt.colliders[0]->rt_->shape->isConvex()
                         ? rt.colliders[0]
                         : nullptr;
  if (direct) {
    // The shape's pose takes the role of the centre-of-mass frame, so the later conversions
    // between body and transform work unchanged for a direct shape.
    rt.com = direct->rt_->localInBody;
    rt.principal = FromBt(ShapeUnitInertia(direct->rt_->shape.get()));
  } else {
    ComputeMass(b);
  }
  const btVector3 principal = ToBt(rt.principal * mass);
  rt.inPlace = !direct && !rt.colliders.empty();
  if (rt.inPlace) {
    for (Collider* c : rt.colliders) rt.blocks->addChildShape(c->rt_->localInBody, c->rt_->shape.get());
    rt.rayTree = RayTree::For(*rt.blocks);
    // The colliders stay in body space inside blocks, and only this one child transform shifts
    // them to the centre of mass. When the centre moves, UpdateMassInPlace has to change just this
    // transform.
    rt.compound->addChildShape(rt.com.inverse(), rt.blocks.get());
  } else if (!direct) {
    rt.compound->addChildShape(btTransform::getIdentity(), rt.empty.get());
  }
  btCollisionShape* shape = direct ? direct->rt_->shape.get() : rt.compound.get();

  const btTransform pose = ToBt(bt->position(), bt->rotation());
  if (!rt.body) {
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, principal);
    // Bullet's body pose is that of the centre of mass, so the transform's pose has to be
    // multiplied by com, and by its inverse on the way back in WriteBack.
    info.m_startWorldTransform = pose * rt.com;
    rt.body = std::make_unique<btRigidBody>(info);
    rt.body->setUserIndex(static_cast<int>(BodyKind::Body));
    rt.body->setUserPointer(b);
    rt.body->setCollisionFlags(rt.body->getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
    rt.body->setSleepingThresholds(0.05f, 0.05f);
    // Velocities kept on the component are handed over only when the Bullet body is first made; a
    // later rebuild keeps the body's present speed.
    rt.body->setLinearVelocity(ToBt(b->pendingVelocity_));
    rt.body->setAngularVelocity(ToBt(b->pendingAngularVelocity_));
  } else {
    // Keep the body where its transform is; only the centre-of-mass frame moved.
    rt.body->setCollisionShape(shape);
    rt.body->setWorldTransform(pose * rt.com);
    rt.body->setInterpolationWorldTransform(pose * rt.com);
  }
  // Solved only once touching, as the compound's children are: a contact solved across the gap before
  // an impact would eat into the bounce.
  rt.body->setContactProcessingThreshold(direct ? 0.0f : BT_LARGE_FLOAT);
  rt.poseVersion = bt->poseVersion();
  Rigidbody::ApplySettings(b);
  if (rt.inWorld) {
    // Cached contacts and collision algorithms were made for the old shape and its child numbers,
    // so they are dropped and found afresh.
    if (auto* proxy = rt.body->getBroadphaseHandle())
      world_->getPairCache()->cleanProxyFromPairs(proxy, dispatcher_.get());
    world_->updateSingleAabb(rt.body.get());
  } else {
    AddBodyToWorld(b);
  }
  rt.body->activate(true);
  // Bullet measures constraint frames from the centre of mass, which may have moved, so the joints
  // are built again later in the same Sync.
  for (ConfigurableJoint* j : joints_)
    if (j->rt_ && (j->rt_->own == b || j->rt_->other == b)) j->rt_->rebuild = true;
}

// After colliders came, went or moved in place: the new centre and tensor, the body left where it is.
void PhysicsWorld::UpdateMassInPlace(Rigidbody* b) {
  auto& rt = *b->rt_;
  rt.massDirty = false;
  // Needed to recover the body's origin from its present pose, and overwritten by ComputeMass.
  const btTransform oldCom = rt.com;
  ComputeMass(b);
  rt.compound->updateChildTransform(0, rt.com.inverse(), true);
  btRigidBody* body = rt.body.get();
  // With no rotation, a centre at x = 5 and an old offset of 1, the origin is at 4; a new offset
  // of 2 puts the centre at 6. The origin itself stays where it was.
  const btTransform pose = body->getWorldTransform() * oldCom.inverse();
  const btTransform now = pose * rt.com;
  // The centre moved inside a turning body: its own speed is that of the point it moved to.
  const btVector3 v =
      body->getLinearVelocity() + body->getAngularVelocity().cross(now.getOrigin() - body->getCenterOfMassPosition());
  // Moved only after v was worked out, since v needs the old centre. Spinning at 3 about z, a
  // centre that shifts by 1 along x gains 3 along y.
  body->setWorldTransform(now);
  body->setInterpolationWorldTransform(now);
  body->setLinearVelocity(v);
  Rigidbody::ApplySettings(b);
  if (rt.inWorld) world_->updateSingleAabb(body);
  for (ConfigurableJoint* j : joints_)
    if (j->rt_ && (j->rt_->own == b || j->rt_->other == b)) j->rt_->rebuild = true;
}

void PhysicsWorld::Sync() {
  // Goes by index, so an entry added to the list during the loop is handled too and invalidates
  // nothing. Colliders come first because they decide which bodies below need a rebuild.
  for (size_t i = 0; i < dirtyColliders_.size(); ++i) Reattach(dirtyColliders_[i]);
  dirtyColliders_.clear();

  for (Rigidbody* b : bodies_) {
    auto& rt = *b->rt_;
    Transform* bt = b->transform();
    // Children that moved within the body are moved in place; a change of scale reshapes the compound.
    bool blocksMoved = false;
    // A body that moved moves every child's pose: while its scale stays the same and uniform, a
    // child whose own chain up to the body is unchanged still sits where it sat.
    bool scaleSame = false;
    if (!rt.colliders.empty()) {
      // The world scale is worked out again only when the pose version changed; otherwise the last
      // result is used.
      if (rt.scaleVersion != bt->poseVersion()) {
        const Vector3 s = ShapeScale(bt);
        scaleSame = s == rt.checkedScale;
        rt.checkedScale = s;
        rt.scaleVersion = bt->poseVersion();
        scaleSame = scaleSame && std::fabs(s.x - s.y) <= 1e-6f * std::fabs(s.x) &&
                    std::fabs(s.y - s.z) <= 1e-6f * std::fabs(s.y);
      } else {
        const Vector3 s = rt.checkedScale;
        scaleSame = std::fabs(s.x - s.y) <= 1e-6f * std::fabs(s.x) && std::fabs(s.y - s.z) <= 1e-6f * std::fabs(s.y);
      }
    }
    // While the body's scale stays the same and uniform, a child sits where it sat unless something
    // between it and the body was set: with nothing set below the body, no child is looked at.
    const uint64_t seenVersion = rt.descendantsVersion;
    const bool partsSame = scaleSame && seenVersion == bt->descendantsVersion();
    rt.descendantsVersion = bt->descendantsVersion();
    auto look = [&](Collider* c) {
      auto& crt = *c->rt_;
      Transform* t = c->transform();
      // Cheapest test first: an unchanged chain means an unchanged place in the body. UINT64_MAX
      // marks a collider that is not below the body, and it is examined each time.
      if (scaleSame && !crt.shapeDirty && crt.chainKey != UINT64_MAX && ChainKey(t, bt) == crt.chainKey) return;
      crt.poseVersion = t->poseVersion();
      if (crt.shapeDirty || ShapeScale(t) != crt.shapeScale) {
        BuildShape(c);
        rt.compoundDirty = true;
        return;
      }
      if (t == bt) return;  // on the body's own object: it moves with the body
      const btTransform now = LocalPoseInBody(c, bt);
      crt.chainKey = ChainKey(t, bt);
      // Moves of up to about 1e-5 units are ignored. The stored pose is left alone then, so small
      // moves add up until they pass the limit. The absolute value is there because q and -q are
      // the same rotation.
      if ((now.getOrigin() - crt.localInBody.getOrigin()).length2() <= 1e-10f &&
          std::fabs(std::fabs(now.getRotation().dot(crt.localInBody.getRotation())) - 1.0f) <= 1e-6f)
        return;
      if (rt.inPlace && !rt.compoundDirty && crt.childIndex >= 0 && crt.childIndex < rt.blocks->getNumChildShapes()) {
        crt.localInBody = now;
        // The old term has to be subtracted before it is replaced, or the body's sum would keep a
        // share of the old place.
        rt.massSum -= crt.massTerm;
        crt.massTerm = TermOf(c, *c->rt_);
        rt.massSum += crt.massTerm;
        // The false delays the recalculation of the bounds, which is done once after the loop for
        // however many children moved.
        rt.blocks->updateChildTransform(crt.childIndex, now, false);
        if (rt.rayTree) rt.rayTree->Moved(*rt.blocks, crt.childIndex);
        blocksMoved = true;
        rt.massDirty = true;
      } else {
        rt.compoundDirty = true;
      }
    };
    if (!partsSame) {
      // Only children below the transforms that changed can have moved: a placement looks at the
      // part placed (and the ghost at nothing), not at the whole machine.
      const Transform* changed[Transform::kChangesKept];
      int count = 0;
      // The call gives a short list of what changed since the last Sync. When it cannot, or the
      // scale changed or is not uniform, all the colliders are looked at instead.
      if (scaleSame && seenVersion != UINT64_MAX && bt->ChangedBelowSince(seenVersion, changed, count)) {
        std::vector<Collider*> under;
        for (int k = 0; k < count; ++k) {
          if (!rt.chainUses.count(changed[k])) continue;  // on no child's way up: nothing moved
          for (Collider* c : changed[k]->gameObject()->GetComponentsInChildren<Collider>(true))
            if (c->rt_ && c->rt_->inCompound && c->rt_->body == b) under.push_back(c);
        }
        // If a transform and one below it both changed, the same collider is collected twice. The
        // pointer breaks ties, so that duplicates end up side by side for unique.
        std::sort(under.begin(), under.end(), [](const Collider* x, const Collider* y) {
          return x->rt_->childIndex != y->rt_->childIndex ? x->rt_->childIndex < y->rt_->childIndex : x < y;
        });
        under.erase(std::unique(under.begin(), under.end()), under.end());
        for (Collider* c : under) look(c);
      } else {
        for (size_t i = 0; i < rt.colliders.size(); ++i) look(rt.colliders[i]);
      }
    }
    if (blocksMoved && !rt.compoundDirty) rt.blocks->recalculateLocalAabb();
    if (rt.compoundDirty || !rt.body)
      RebuildCompound(b);
    else if (rt.massDirty)
      UpdateMassInPlace(b);
    // A transform moved from outside: the body is placed there.
    if (rt.body && rt.poseVersion != bt->poseVersion()) {
      // Skipped after a rebuild, which stores the current version itself. WriteBack and FixedStep
      // store it too, so only a move made by other code gets here.
      const btTransform pose = ToBt(bt->position(), bt->rotation()) * rt.com;
      rt.body->setWorldTransform(pose);
      rt.body->setInterpolationWorldTransform(pose);
      rt.poseVersion = bt->poseVersion();
      if (rt.inWorld) world_->updateSingleAabb(rt.body.get());
      rt.body->activate(true);
    }
  }

  for (Collider* c : standalone_) {
    auto& rt = *c->rt_;
    Transform* t = c->transform();
    if (rt.poseVersion == t->poseVersion() && !rt.shapeDirty) continue;
    rt.poseVersion = t->poseVersion();
    if (rt.shapeDirty || ShapeScale(t) != rt.shapeScale) {
      // Only queued here: Reattach takes the collider out of standalone_ and adds it again, which
      // would invalidate this loop.
      MarkColliderDirty(c);
      continue;
    }
    rt.object->setWorldTransform(ToBt(t->TransformPoint(c->ShapeCenter()), t->rotation()));
    world_->updateSingleAabb(rt.object.get());
    if (rt.object->isStaticObject()) WakeStatic(c);
  }
  // Scale changes found above rebuild those colliders now.
  for (size_t i = 0; i < dirtyColliders_.size(); ++i) Reattach(dirtyColliders_[i]);
  dirtyColliders_.clear();

  // Joints come last because they need the bodies and centre-of-mass frames settled above.
  // Settings are applied after a possible rebuild, so a new constraint receives them as well.
  for (ConfigurableJoint* j : joints_) {
    auto& rt = *j->rt_;
    if (rt.rebuild) BuildJoint(j);
    if (rt.settingsDirty && rt.constraint) ApplyJointSettings(j);
  }
}

void PhysicsWorld::TickCallback(btDynamicsWorld* world, btScalar timeStep) {
  static_cast<PhysicsWorld*>(world->getWorldUserInfo())->PreTick(timeStep);
}

void PhysicsWorld::FixedStep(float dt) {
  Sync();
  for (Rigidbody* b : bodies_) {
    auto& rt = *b->rt_;
    if (!rt.body) continue;
    if (!rt.pendingPushes.empty()) {
      // The list is taken out first, so a push queued while these are applied waits for the next
      // step and does not disturb the loop.
      const std::vector<RigidbodyRuntime::Push> pushes = std::move(rt.pendingPushes);
      rt.pendingPushes.clear();
      for (const auto& p : pushes) {
        if (p.torque)
          b->ApplyTorque(p.value, p.mode);
        else
          b->ApplyForce(p.value, p.atPoint ? &p.point : nullptr, p.mode);
      }
    }
    // Taken after the queued pushes were handed over, so the snapshot is the state the simulation
    // starts from.
    rt.stepStartVelocity = FromBt(rt.body->getLinearVelocity());
    rt.stepStartAngular = FromBt(rt.body->getAngularVelocity());
    if (rt.hasMoveTarget && b->isKinematic()) {
      // Moved over the step so contacts see its speed.
      const btTransform from = rt.body->getWorldTransform();
      const btTransform to = ToBt(rt.movePosition, rt.moveRotation) * rt.com;
      rt.body->setLinearVelocity((to.getOrigin() - from.getOrigin()) / dt);
      btQuaternion dq = to.getRotation() * from.getRotation().inverse();
      // Both signs mean the same rotation, and this one is the shorter way: a turn of 270 degrees
      // becomes 90 degrees the other way.
      if (dq.w() < 0) dq = -dq;
      const float angle = dq.getAngle();
      btVector3 axis = dq.getAxis();
      // A turn close to zero has no dependable axis, so it counts as none. Otherwise the speed is
      // angle over time: 0.1 radians in 0.02 seconds is 5 per second.
      rt.body->setAngularVelocity(angle > 1e-6f ? axis * (angle / dt) : btVector3(0, 0, 0));
    }
  }
  const float sub = dt / static_cast<float>(subSteps_);
  // A maximum of 0 sub-steps makes Bullet advance by exactly the given time, once, without saving
  // up a remainder. With dt = 0.02 and 4 sub-steps, each call covers 0.005 and runs PreTick once.
  for (int i = 0; i < subSteps_; ++i) world_->stepSimulation(sub, 0, sub);
  SleepStatics();
  for (Rigidbody* b : bodies_) {
    // Forces last for one whole FixedStep, so they are cleared only after the last sub-step has
    // used them.
    b->force_ = Vector3::zero;
    b->torque_ = Vector3::zero;
    auto& rt = *b->rt_;
    // The target is set exactly, whatever pose the sub-steps reached, and the speed is cleared so
    // the body does not carry on beyond it.
    if (rt.hasMoveTarget && b->isKinematic() && rt.body) {
      const btTransform to = ToBt(rt.movePosition, rt.moveRotation) * rt.com;
      rt.body->setWorldTransform(to);
      rt.body->setInterpolationWorldTransform(to);
      rt.body->setLinearVelocity(btVector3(0, 0, 0));
      rt.body->setAngularVelocity(btVector3(0, 0, 0));
      rt.hasMoveTarget = false;
      b->transform()->SetPositionAndRotation(rt.movePosition, rt.moveRotation);
      // Working out the matrix makes the transform count the new pose, so the version read next is
      // final and the next Sync sees no outside move.
      b->transform()->localToWorldMatrix();
      rt.poseVersion = b->transform()->poseVersion();
    }
  }
  ++stepIndex_;
  // Transforms are written before contact events go out, so listeners see the poses of this step.
  WriteBack();
  DispatchContacts();
  CheckJointBreaks();
}

void PhysicsWorld::PreTick(float subDt) {
  for (Rigidbody* b : bodies_) {
    auto& rt = *b->rt_;
    btRigidBody* body = rt.body.get();
    if (!body || !rt.inWorld) continue;
    if (b->isKinematic()) {
      if (rt.hasMoveTarget) {
        const btTransform& from = body->getWorldTransform();
        btTransform next = from;
        next.setOrigin(from.getOrigin() + body->getLinearVelocity() * subDt);
        const btVector3 w = body->getAngularVelocity();
        if (w.length2() > 0) {
          btQuaternion r = btQuaternion(w.normalized(), w.length() * subDt) * from.getRotation();
          next.setRotation(r.normalized());
        }
        body->setWorldTransform(next);
      }
      continue;
    }
    if (body->isActive()) {
      // The factor is applied once per sub-step, so it compounds: 0.9 over two sub-steps leaves
      // 0.81 of the speed.
      if (rt.linearKeep != 1.0f) body->setLinearVelocity(body->getLinearVelocity() * rt.linearKeep);
      if (rt.angularKeep != 1.0f) body->setAngularVelocity(body->getAngularVelocity() * rt.angularKeep);
    }
    // Each sub-step is one Bullet call, which applies gravity first and clears forces last: the step's
    // own forces are restated every sub-step.
    if (b->force_ != Vector3::zero || b->torque_ != Vector3::zero) {
      body->applyCentralForce(ToBt(b->force_));
      body->applyTorque(ToBt(b->torque_));
    }
    if (b->collisionDetectionMode() != CollisionDetectionMode::Discrete && body->isActive()) {
      const btVector3 v = body->getLinearVelocity();
      const btVector3 motion = v * subDt;
      // The threshold is a squared distance, so slow bodies skip the costly sweep. A swept radius
      // of zero turns it off.
      if (motion.length2() > body->getCcdSquareMotionThreshold() && body->getCcdSweptSphereRadius() > 0) {
        const btVector3 from = body->getCenterOfMassPosition();
        CcdSweep cb(from, from + motion, body, this, b->gameObject()->layer());
        // A sphere stands in for the body's real shape, which may be a compound and so cannot be
        // swept as one convex shape.
        btSphereShape probe(body->getCcdSweptSphereRadius());
        world_->convexSweepTest(&probe, btTransform(btQuaternion::getIdentity(), from),
                                btTransform(btQuaternion::getIdentity(), from + motion), cb, 0.0f);
        if (cb.hasHit() && cb.m_closestHitFraction < 1.0f) {
          // Stop at the surface and drop the speed into it, as an inelastic hit would.
          btTransform t = body->getWorldTransform();
          // With a motion of 2 units and a hit fraction of 0.25, the body is put 0.5 units along
          // its path.
          t.setOrigin(from + motion * cb.m_closestHitFraction);
          body->setWorldTransform(t);
          body->setInterpolationWorldTransform(t);
          const btVector3 n = cb.m_hitNormalWorld.normalized();
          const float into = v.dot(n);
          // Only the part going into the surface is removed: (3, -10, 0) against an upward normal
          // becomes (3, 0, 0). A speed already leading away is kept.
          if (into < 0) body->setLinearVelocity(v - n * into);
        }
      }
    }
    const btVector3 w = body->getAngularVelocity();
    const float maxW = b->maxAngularVelocity();
    if (w.length2() > maxW * maxW) body->setAngularVelocity(w.normalized() * maxW);
  }
  for (ConfigurableJoint* j : joints_) ConfigurableJoint::PreTick(j, subDt);
  // Three separate loops, so that all wheels finish one stage before any of them starts the next.
  for (WheelCollider* w : wheels_) w->PhysicsTick(subDt);
  for (WheelCollider* w : wheels_) w->SuspensionTick();
  for (WheelCollider* w : wheels_) w->GripTick(subDt);
}

void PhysicsWorld::WriteBack() {
  auto& moved = movedScratch_;
  moved.clear();
  int deepest = 0;
  for (Rigidbody* b : bodies_) {
    auto& rt = *b->rt_;
    // Kinematic bodies follow their transforms and not the other way round, and sleeping ones have
    // not moved.
    if (!rt.body || b->isKinematic() || !rt.body->isActive()) continue;
    int depth = 0;
    for (Transform* t = b->transform()->parent(); t; t = t->parent()) ++depth;
    deepest = std::max(deepest, depth);
    moved.emplace_back(depth, b);
  }
  // Parents first, so a nested body is placed after its parent moved it.
  if (deepest > 0) std::stable_sort(moved.begin(), moved.end(), [](auto& a, auto& b) { return a.first < b.first; });
  for (auto& [depth, b] : moved) {
    auto& rt = *b->rt_;
    const btTransform& world = rt.body->getWorldTransform();
    // Only a body under no other transform is left alone: a parent written this step may have moved
    // a child's transform without counting it (the child's world matrix was not worked out since).
    if (depth == 0 && b->transform()->poseVersion() == rt.writtenVersion && SamePose(world, rt.writtenWorld)) continue;
    // Takes the centre-of-mass offset out again, giving the pose of the object's own origin.
    const btTransform pose = world * rt.com.inverse();
    // The transform normalises the rotation itself.
    b->transform()->SetPositionAndRotation(FromBt(pose.getOrigin()), FromBt(pose.getRotation()));
    rt.writtenWorld = world;
    rt.writtenVersion = UINT64_MAX;  // set below, once every body of this step is written
  }
  // A second pass, because writing a parent changes the version of the transforms below it.
  // Versions taken during the first pass could be out of date, and Sync would then read them as
  // outside moves.
  for (auto& [depth, b] : moved) {
    b->transform()->localToWorldMatrix();
    b->rt_->poseVersion = b->transform()->poseVersion();
    b->rt_->writtenVersion = b->rt_->poseVersion;
  }
}

// An explicit choice in the query wins, and only UseGlobal asks the world's setting. That last
// case creates the world if there is none yet.
bool PhysicsWorld::QueryHitsTriggers(QueryTriggerInteraction q) {
  if (q == QueryTriggerInteraction::Ignore) return false;
  if (q == QueryTriggerInteraction::Collide) return true;
  return PhysicsWorld::Current().queriesHitTriggers;
}

bool PhysicsWorld::QueryAccepts(const Collider* c, int layerMask, bool hitTriggers) {
  if (!c || !c->inWorld()) return false;
  if (c->isTrigger() && !hitTriggers) return false;
  // The mask has one bit per layer: a collider on layer 3 passes a mask of 8 but not one of 4.
  return (layerMask & (1 << c->gameObject()->layer())) != 0;
}

}  // namespace engine
