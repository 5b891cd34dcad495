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

Engine* g_cachedEngine = nullptr;
PhysicsWorld* g_cachedWorld = nullptr;

// Shapes are built at the size of the world scale, mirrored or not; a change of it rebuilds them.
Vector3 ShapeScale(const Transform* t) {
  const Vector3 s = t->lossyScale();
  return Vector3(std::fabs(s.x), std::fabs(s.y), std::fabs(s.z));
}

bool IsStaticObject(const btCollisionObject* o) {
  const int f = o->getCollisionFlags();
  return (f & btCollisionObject::CF_STATIC_OBJECT) && !(f & btCollisionObject::CF_KINEMATIC_OBJECT);
}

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
  if (!m0 || !m1) return false;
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
    if (o == self || o->getUserIndex() == 0 || !o->hasContactResponse()) return false;
    return !world->IgnoresLayers(layer, LayerOf(o));
  }
};

}  // namespace

PhysicsWorld::PhysicsWorld() {
  config_ = std::make_unique<btDefaultCollisionConfiguration>();
  dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
  broadphase_ = std::make_unique<btDbvtBroadphase>();
  solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
  world_ =
      std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(), config_.get());
  filter_ = std::make_unique<LayerFilter>(this);
  world_->getPairCache()->setOverlapFilterCallback(filter_.get());
  world_->setGravity(ToBt(gravity_));
  world_->setForceUpdateAllAabbs(false);
  world_->setInternalTickCallback(&PhysicsWorld::TickCallback, this, true);
  world_->getSolverInfo().m_numIterations = 20;
  // Push out of penetration without adding speed, so a landing box does not hop.
  world_->getSolverInfo().m_splitImpulse = 1;
  world_->getSolverInfo().m_splitImpulsePenetrationThreshold = -0.001f;
  gContactAddedCallback = &CombineMaterials;
}

PhysicsWorld::~PhysicsWorld() {
  if (g_cachedWorld == this) {
    g_cachedWorld = nullptr;
    g_cachedEngine = nullptr;
  }
  for (ConfigurableJoint* j : joints_) {
    DestroyConstraint(j);
    j->rt_->world = nullptr;
  }
  for (Collider* c : colliders_) {
    auto& rt = *c->rt_;
    if (rt.object) world_->removeCollisionObject(rt.object.get());
    rt.object.reset();
    rt.world = nullptr;
    rt.body = nullptr;
  }
  for (Rigidbody* b : bodies_) {
    RemoveBodyFromWorld(b);
    b->rt_->world = nullptr;
  }
}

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
  for (Rigidbody* b : bodies_) {
    auto& rt = *b->rt_;
    if (!rt.body) continue;
    rt.body->setGravity(b->useGravity() ? ToBt(g) : btVector3(0, 0, 0));
    rt.body->activate(true);
  }
}

void PhysicsWorld::SetIgnoreLayers(int a, int b, bool ignore) {
  a &= 31;
  b &= 31;
  if (ignore) {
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
  rt.registered = true;
  colliders_.push_back(c);
  MarkColliderDirty(c);
}

void PhysicsWorld::RemoveCollider(Collider* c, bool notify) {
  if (!c->rt_) return;
  auto& rt = *c->rt_;
  if (!rt.registered) return;
  rt.registered = false;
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
    if (st.reported && st.delivered)
      exits.push_back({ContactKind::Exit,
                       st.reportedTrigger,
                       st.a,
                       st.b,
                       {},
                       st.relativeVelocity,
                       Vector3::zero,
                       st.a.get() == c ? body : BodyOf(st.a.get()),
                       st.b.get() == c ? body : BodyOf(st.b.get())});
    it = pairs_.erase(it);
  }
  if (exits.empty() || !notify || !Engine::HasCurrent()) return;
  const Engine& e = Engine::Current();
  if (e.sceneUnloading || e.quitting) return;
  DeliverContactEvents(exits, true);
}

void PhysicsWorld::MarkColliderDirty(Collider* c) {
  auto& rt = c->rt_.Ensure();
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
  for (ConfigurableJoint* j : joints_)
    if (j->gameObject() == b->gameObject() || j->connectedBody() == b) j->Rebuild();
}

void PhysicsWorld::RemoveBody(Rigidbody* b) {
  if (!b->rt_) return;
  auto& rt = *b->rt_;
  if (!rt.registered) return;
  for (ConfigurableJoint* j : joints_)
    if (j->rt_ && (j->rt_->own == b || j->rt_->other == b)) {
      DestroyConstraint(j);
      j->rt_->rebuild = true;
    }
  rt.registered = false;
  for (Collider* c : rt.colliders) {
    c->rt_->inCompound = false;
    c->rt_->body = nullptr;
    MarkColliderDirty(c);
  }
  rt.colliders.clear();
  for (Collider* c : colliders_)
    if (c->rt_->body == b) {
      c->rt_->body = nullptr;
      MarkColliderDirty(c);
    }
  for (WheelCollider* w : wheels_) MarkColliderDirty(w);
  RemoveBodyFromWorld(b);
  rt.body.reset();
  rt.compound.reset();
  std::erase(bodies_, b);
}

void PhysicsWorld::MarkBodyDirty(Rigidbody* b) {
  if (b->rt_) b->rt_->compoundDirty = true;
}

void PhysicsWorld::ReaddBody(Rigidbody* b) {
  if (!b->rt_ || !b->rt_->inWorld) return;
  RemoveBodyFromWorld(b);
  AddBodyToWorld(b);
}

void PhysicsWorld::RebuildJointsOf(Rigidbody* b) {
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
    if (childIndex >= 0 && childIndex < static_cast<int>(list.size())) return list[static_cast<size_t>(childIndex)];
    return list.size() == 1 ? list[0] : nullptr;
  }
  return nullptr;
}

void PhysicsWorld::DetachFromOwner(Collider* c) {
  auto& rt = *c->rt_;
  if (rt.object) {
    world_->removeCollisionObject(rt.object.get());
    rt.object.reset();
    std::erase(standalone_, c);
  }
  if (rt.inCompound && rt.body && rt.body->rt_) {
    auto& list = rt.body->rt_->colliders;
    std::erase(list, c);
    rt.body->rt_->compoundDirty = true;
  }
  rt.inCompound = false;
  rt.body = nullptr;
}

void PhysicsWorld::BuildShape(Collider* c) {
  auto& rt = *c->rt_;
  const Vector3 s = ShapeScale(c->transform());
  rt.shape = c->CreateShape(s);
  rt.shapeScale = s;
  rt.shapeDirty = false;
}

void PhysicsWorld::Reattach(Collider* c) {
  auto& rt = *c->rt_;
  rt.dirty = false;
  DetachFromOwner(c);
  if (!rt.registered) return;
  Rigidbody* body = FindBody(c);
  rt.body = body;
  if (!c->HasBulletObject()) return;
  BuildShape(c);
  if (!rt.shape) return;
  rt.poseVersion = UINT64_MAX;
  if (body && !c->isTrigger() && !c->StandsAlone()) {
    rt.inCompound = true;
    body->rt_->colliders.push_back(c);
    body->rt_->compoundDirty = true;
    return;
  }
  // An object of its own: static, a trigger, or one that follows a body's child.
  auto obj = std::make_unique<btCollisionObject>();
  obj->setCollisionShape(rt.shape.get());
  obj->setUserIndex(static_cast<int>(BodyKind::Collider));
  obj->setUserPointer(c);
  int flags = btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
  const bool moving = body != nullptr || c->StandsAlone();
  flags |= moving ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
  if (c->isTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  obj->setCollisionFlags(flags);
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
}

void PhysicsWorld::AddBodyToWorld(Rigidbody* b) {
  auto& rt = *b->rt_;
  if (!rt.body || rt.inWorld) return;
  const bool kinematic = b->isKinematic();
  const int group = kinematic ? btBroadphaseProxy::KinematicFilter : btBroadphaseProxy::DefaultFilter;
  world_->addRigidBody(rt.body.get(), group, btBroadphaseProxy::AllFilter);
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
  const Transform* t = c->transform();
  const Quaternion inv = Quaternion::Inverse(bodyT->rotation());
  const Vector3 p = inv * (t->TransformPoint(c->ShapeCenter()) - bodyT->position());
  return ToBt(p, inv * t->rotation());
}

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

void PhysicsWorld::RebuildCompound(Rigidbody* b) {
  auto& rt = *b->rt_;
  rt.compoundDirty = false;
  ++compoundRebuilds_;
  Transform* bt = b->transform();
  if (!rt.compound) {
    rt.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(rt.colliders.size()));
    rt.empty = std::make_unique<btEmptyShape>();
  }
  while (rt.compound->getNumChildShapes() > 0)
    rt.compound->removeChildShapeByIndex(rt.compound->getNumChildShapes() - 1);

  // Mass split by volume; centre and tensor from the parallel-axis theorem.
  float totalVolume = 0.0f;
  std::vector<float> volumes;
  for (Collider* c : rt.colliders) {
    c->rt_->localInBody = LocalPoseInBody(c, bt);
    c->rt_->poseVersion = c->transform()->poseVersion();
    const float v = std::max(c->ShapeVolume(c->rt_->shapeScale), 1e-9f);
    volumes.push_back(v);
    totalVolume += v;
  }
  const float mass = std::max(b->mass(), 1e-7f);
  btVector3 com(0, 0, 0);
  for (size_t i = 0; i < rt.colliders.size(); ++i)
    com += rt.colliders[i]->rt_->localInBody.getOrigin() * (volumes[i] / totalVolume);
  if (b->customCenterOfMass_) com = ToBt(b->centerOfMass_);
  btMatrix3x3 tensor(0, 0, 0, 0, 0, 0, 0, 0, 0);
  for (size_t i = 0; i < rt.colliders.size(); ++i) {
    Collider* c = rt.colliders[i];
    const float m = mass * volumes[i] / totalVolume;
    const btVector3 I = ShapeUnitInertia(c->rt_->shape.get()) * m;
    const btMatrix3x3 R = c->rt_->localInBody.getBasis();
    btMatrix3x3 local = R.scaled(I) * R.transpose();
    const btVector3 d = c->rt_->localInBody.getOrigin() - com;
    const float d2 = d.length2();
    for (int r = 0; r < 3; ++r)
      for (int k = 0; k < 3; ++k) local[r][k] += m * ((r == k ? d2 : 0.0f) - d[r] * d[k]);
    tensor = btMatrix3x3(tensor[0][0] + local[0][0], tensor[0][1] + local[0][1], tensor[0][2] + local[0][2],
                         tensor[1][0] + local[1][0], tensor[1][1] + local[1][1], tensor[1][2] + local[1][2],
                         tensor[2][0] + local[2][0], tensor[2][1] + local[2][1], tensor[2][2] + local[2][2]);
  }
  btMatrix3x3 principalRot = btMatrix3x3::getIdentity();
  btVector3 principal(mass / 6.0f, mass / 6.0f, mass / 6.0f);  // a unit cube when there are no colliders
  if (!rt.colliders.empty()) {
    btMatrix3x3 diag = tensor;
    diag.diagonalize(principalRot, 1e-5f, 20);
    principal = btVector3(diag[0][0], diag[1][1], diag[2][2]);
  }
  if (b->customInertia_) {
    principal = ToBt(b->inertiaTensor_);
    principalRot = btMatrix3x3(ToBt(b->inertiaRotation_));
  }
  rt.principal = FromBt(principal) / mass;
  const btTransform oldCom = rt.com;
  rt.com = btTransform(principalRot, com);
  const btTransform comInv = rt.com.inverse();
  for (size_t i = 0; i < rt.colliders.size(); ++i) {
    Collider* c = rt.colliders[i];
    c->rt_->childIndex = static_cast<int>(i);
    rt.compound->addChildShape(comInv * c->rt_->localInBody, c->rt_->shape.get());
  }
  if (rt.colliders.empty()) rt.compound->addChildShape(btTransform::getIdentity(), rt.empty.get());
  rt.compound->recalculateLocalAabb();

  const btTransform pose = ToBt(bt->position(), bt->rotation());
  if (!rt.body) {
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, rt.compound.get(), principal);
    info.m_startWorldTransform = pose * rt.com;
    rt.body = std::make_unique<btRigidBody>(info);
    rt.body->setUserIndex(static_cast<int>(BodyKind::Body));
    rt.body->setUserPointer(b);
    rt.body->setCollisionFlags(rt.body->getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
    rt.body->setSleepingThresholds(0.05f, 0.05f);
    rt.body->setLinearVelocity(ToBt(b->pendingVelocity_));
    rt.body->setAngularVelocity(ToBt(b->pendingAngularVelocity_));
  } else {
    // Keep the body where its transform is; only the centre-of-mass frame moved.
    (void)oldCom;
    rt.body->setCollisionShape(rt.compound.get());
    rt.body->setWorldTransform(pose * rt.com);
    rt.body->setInterpolationWorldTransform(pose * rt.com);
  }
  rt.poseVersion = bt->poseVersion();
  Rigidbody::ApplySettings(b);
  if (rt.inWorld) {
    if (auto* proxy = rt.body->getBroadphaseHandle())
      world_->getPairCache()->cleanProxyFromPairs(proxy, dispatcher_.get());
    world_->updateSingleAabb(rt.body.get());
  } else {
    AddBodyToWorld(b);
  }
  rt.body->activate(true);
  for (ConfigurableJoint* j : joints_)
    if (j->rt_ && (j->rt_->own == b || j->rt_->other == b)) j->rt_->rebuild = true;
}

void PhysicsWorld::Sync() {
  for (size_t i = 0; i < dirtyColliders_.size(); ++i) Reattach(dirtyColliders_[i]);
  dirtyColliders_.clear();

  for (Rigidbody* b : bodies_) {
    auto& rt = *b->rt_;
    Transform* bt = b->transform();
    // Children that moved within the body, or changed scale, reshape the compound.
    for (Collider* c : rt.colliders) {
      auto& crt = *c->rt_;
      Transform* t = c->transform();
      if (crt.poseVersion == t->poseVersion() && !crt.shapeDirty) continue;
      crt.poseVersion = t->poseVersion();
      if (crt.shapeDirty || ShapeScale(t) != crt.shapeScale) {
        BuildShape(c);
        rt.compoundDirty = true;
        continue;
      }
      const btTransform now = LocalPoseInBody(c, bt);
      if ((now.getOrigin() - crt.localInBody.getOrigin()).length2() > 1e-10f ||
          std::fabs(std::fabs(now.getRotation().dot(crt.localInBody.getRotation())) - 1.0f) > 1e-6f)
        rt.compoundDirty = true;
    }
    if (rt.compoundDirty || !rt.body) RebuildCompound(b);
    // A transform moved from outside: the body is placed there.
    if (rt.body && rt.poseVersion != bt->poseVersion()) {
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
      MarkColliderDirty(c);
      continue;
    }
    rt.object->setWorldTransform(ToBt(t->TransformPoint(c->ShapeCenter()), t->rotation()));
    world_->updateSingleAabb(rt.object.get());
  }
  // Scale changes found above rebuild those colliders now.
  for (size_t i = 0; i < dirtyColliders_.size(); ++i) Reattach(dirtyColliders_[i]);
  dirtyColliders_.clear();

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
    rt.stepStartVelocity = FromBt(rt.body->getLinearVelocity());
    rt.stepStartAngular = FromBt(rt.body->getAngularVelocity());
    if (rt.hasMoveTarget && b->isKinematic()) {
      // Moved over the step so contacts see its speed.
      const btTransform from = rt.body->getWorldTransform();
      const btTransform to = ToBt(rt.movePosition, rt.moveRotation) * rt.com;
      rt.body->setLinearVelocity((to.getOrigin() - from.getOrigin()) / dt);
      btQuaternion dq = to.getRotation() * from.getRotation().inverse();
      if (dq.w() < 0) dq = -dq;
      const float angle = dq.getAngle();
      btVector3 axis = dq.getAxis();
      rt.body->setAngularVelocity(angle > 1e-6f ? axis * (angle / dt) : btVector3(0, 0, 0));
    }
  }
  const float sub = dt / static_cast<float>(subSteps_);
  for (int i = 0; i < subSteps_; ++i) world_->stepSimulation(sub, 0, sub);
  for (Rigidbody* b : bodies_) {
    b->force_ = Vector3::zero;
    b->torque_ = Vector3::zero;
    auto& rt = *b->rt_;
    if (rt.hasMoveTarget && b->isKinematic() && rt.body) {
      const btTransform to = ToBt(rt.movePosition, rt.moveRotation) * rt.com;
      rt.body->setWorldTransform(to);
      rt.body->setInterpolationWorldTransform(to);
      rt.body->setLinearVelocity(btVector3(0, 0, 0));
      rt.body->setAngularVelocity(btVector3(0, 0, 0));
      rt.hasMoveTarget = false;
      b->transform()->SetPositionAndRotation(rt.movePosition, rt.moveRotation);
      b->transform()->localToWorldMatrix();
      rt.poseVersion = b->transform()->poseVersion();
    }
  }
  ++stepIndex_;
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
    // Bullet keeps forces through sub-steps and adds gravity once per call: restate them each sub-step.
    body->clearForces();
    body->applyGravity();
    if (b->force_ != Vector3::zero || b->torque_ != Vector3::zero) {
      body->applyCentralForce(ToBt(b->force_));
      body->applyTorque(ToBt(b->torque_));
    }
    if (b->collisionDetectionMode() != CollisionDetectionMode::Discrete && body->isActive()) {
      const btVector3 v = body->getLinearVelocity();
      const btVector3 motion = v * subDt;
      if (motion.length2() > body->getCcdSquareMotionThreshold() && body->getCcdSweptSphereRadius() > 0) {
        const btVector3 from = body->getCenterOfMassPosition();
        CcdSweep cb(from, from + motion, body, this, b->gameObject()->layer());
        btSphereShape probe(body->getCcdSweptSphereRadius());
        world_->convexSweepTest(&probe, btTransform(btQuaternion::getIdentity(), from),
                                btTransform(btQuaternion::getIdentity(), from + motion), cb, 0.0f);
        if (cb.hasHit() && cb.m_closestHitFraction < 1.0f) {
          // Stop at the surface and drop the speed into it, as an inelastic hit would.
          btTransform t = body->getWorldTransform();
          t.setOrigin(from + motion * cb.m_closestHitFraction);
          body->setWorldTransform(t);
          body->setInterpolationWorldTransform(t);
          const btVector3 n = cb.m_hitNormalWorld.normalized();
          const float into = v.dot(n);
          if (into < 0) body->setLinearVelocity(v - n * into);
        }
      }
    }
    const btVector3 w = body->getAngularVelocity();
    const float maxW = b->maxAngularVelocity();
    if (w.length2() > maxW * maxW) body->setAngularVelocity(w.normalized() * maxW);
  }
  for (ConfigurableJoint* j : joints_) ConfigurableJoint::PreTick(j, subDt);
  for (WheelCollider* w : wheels_) w->PhysicsTick(subDt);
}

void PhysicsWorld::WriteBack() {
  std::vector<std::pair<int, Rigidbody*>> moved;
  for (Rigidbody* b : bodies_) {
    auto& rt = *b->rt_;
    if (!rt.body || b->isKinematic() || !rt.body->isActive()) continue;
    int depth = 0;
    for (Transform* t = b->transform()->parent(); t; t = t->parent()) ++depth;
    moved.emplace_back(depth, b);
  }
  // Parents first, so a nested body is placed after its parent moved it.
  std::stable_sort(moved.begin(), moved.end(), [](auto& a, auto& b) { return a.first < b.first; });
  for (auto& [depth, b] : moved) {
    auto& rt = *b->rt_;
    const btTransform pose = rt.body->getWorldTransform() * rt.com.inverse();
    b->transform()->SetPositionAndRotation(FromBt(pose.getOrigin()), FromBt(pose.getRotation()).normalized());
  }
  for (auto& [depth, b] : moved) {
    b->transform()->localToWorldMatrix();
    b->rt_->poseVersion = b->transform()->poseVersion();
  }
}

bool PhysicsWorld::QueryHitsTriggers(QueryTriggerInteraction q) {
  if (q == QueryTriggerInteraction::Ignore) return false;
  if (q == QueryTriggerInteraction::Collide) return true;
  return PhysicsWorld::Current().queriesHitTriggers;
}

bool PhysicsWorld::QueryAccepts(const Collider* c, int layerMask, bool hitTriggers) {
  if (!c || !c->inWorld()) return false;
  if (c->isTrigger() && !hitTriggers) return false;
  return (layerMask & (1 << c->gameObject()->layer())) != 0;
}

}  // namespace engine
