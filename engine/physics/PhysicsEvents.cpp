#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

// The callbacks after a step: trigger enter, stay and exit, then collisions, then broken joints.

namespace engine {

void PhysicsWorld::SendToBehaviours(GameObject* go, GameObject* also, const std::function<void(Behaviour*)>& fn,
                                    bool skipDying) {
  auto visit = [&](GameObject* g) {
    if (!g || (skipDying && g->IsPendingDestroy())) return;
    const auto& list = g->components();
    std::vector<Ref<Behaviour>> targets;
    for (const auto& c : list)
      if (c->IsBehaviour()) targets.emplace_back(static_cast<Behaviour*>(c.get()));
    for (auto& t : targets)
      if (Behaviour* b = t.get(); b && b->isActiveAndEnabled()) fn(b);
  };
  visit(go);
  if (also && also != go) visit(also);
}

void PhysicsWorld::CheckJointBreaks() {
  std::vector<std::pair<Ref<ConfigurableJoint>, float>> broken;
  for (ConfigurableJoint* j : joints_) {
    auto& rt = *j->rt_;
    if (!rt.constraint || rt.broken) continue;
    const float force = rt.feedback.m_appliedForceBodyB.length();
    const float torque = rt.feedback.m_appliedTorqueBodyB.length();
    if (force > j->breakForce() || torque > j->breakTorque()) {
      rt.broken = true;
      broken.emplace_back(j, force);
    }
  }
  for (auto& [ref, force] : broken) {
    ConfigurableJoint* j = ref.get();
    if (!j) continue;
    DestroyConstraint(j);
    GameObject* go = j->gameObject();
    SendToBehaviours(go, nullptr,
                     [f = force](Behaviour* b) { GuardedCall(b, "OnJointBreak", [&] { b->OnJointBreak(f); }); });
    if ((j = ref.get())) Object::Destroy(j);
  }
}

Rigidbody* PhysicsWorld::BodyOf(const Collider* c) { return c && c->rt_ ? c->rt_->body : nullptr; }

bool PhysicsWorld::AnyTakes(GameObject* go, GameObject* also, Behaviour::ContactCall call, bool skipDying) {
  auto takes = [&](GameObject* g) {
    if (!g || (skipDying && g->IsPendingDestroy())) return false;
    for (const auto& c : g->components()) {
      if (!c->IsBehaviour()) continue;
      auto* b = static_cast<Behaviour*>(c.get());
      if (!b->IgnoresContactCall(call) && b->isActiveAndEnabled()) return true;
    }
    return false;
  };
  return takes(go) || (also && also != go && takes(also));
}

void PhysicsWorld::DispatchContacts() {
  // Bullet keeps manifold points up to its breaking threshold: a point still there still touches.
  const float kTouch = 0.02f;
  // Static objects never sleep in Bullet's sense; only a moving side that is awake counts.
  auto awake = [](const btCollisionObject* o) {
    const int f = o->getCollisionFlags();
    const bool isStatic = (f & btCollisionObject::CF_STATIC_OBJECT) && !(f & btCollisionObject::CF_KINEMATIC_OBJECT);
    return !isStatic && o->isActive();
  };
  // Velocities from before the step, so an impact reports its closing speed.
  auto pointVelocity = [](const btCollisionObject* o, const btVector3& at) {
    if (o->getUserIndex() != static_cast<int>(BodyKind::Body)) return btVector3(0, 0, 0);
    auto* b = static_cast<Rigidbody*>(o->getUserPointer());
    auto* rb = static_cast<const btRigidBody*>(o);
    const btVector3 r = at - rb->getCenterOfMassPosition();
    return ToBt(b->rt_->stepStartVelocity) + ToBt(b->rt_->stepStartAngular).cross(r);
  };
  size_t sampled = 0;
  const int n = dispatcher_->getNumManifolds();
  for (int i = 0; i < n; ++i) {
    btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
    const btCollisionObject* o0 = m->getBody0();
    const btCollisionObject* o1 = m->getBody1();
    const bool manifoldAwake = awake(o0) || awake(o1);
    // The points of one manifold nearly always name the same two colliders: the pair is looked up
    // again only when they change.
    const Collider* last0 = nullptr;
    const Collider* last1 = nullptr;
    PairState* st = nullptr;
    bool swap = false;
    for (int p = 0; p < m->getNumContacts(); ++p) {
      const btManifoldPoint& pt = m->getContactPoint(p);
      if (pt.getDistance() > kTouch) continue;
      Collider* c0 = ResolveCollider(o0, pt.m_index0);
      Collider* c1 = ResolveCollider(o1, pt.m_index1);
      if (!c0 || !c1 || c0 == c1) continue;
      if (!st || c0 != last0 || c1 != last1) {
        last0 = c0;
        last1 = c1;
        swap = c1 < c0;
        const std::pair<const Collider*, const Collider*> key =
            swap ? std::pair<const Collider*, const Collider*>(c1, c0)
                 : std::pair<const Collider*, const Collider*>(c0, c1);
        st = &pairs_[key];
        if (st->lastSeen != stepIndex_) {
          st->lastSeen = stepIndex_;
          if (st->a.get() != key.first) st->a = const_cast<Collider*>(key.first);
          if (st->b.get() != key.second) st->b = const_cast<Collider*>(key.second);
          st->trigger = c0->isTrigger() || c1->isTrigger();
          st->awake = false;
          st->samples.clear();
          st->impulse = Vector3::zero;
          const btVector3 v0 = pointVelocity(o0, pt.getPositionWorldOnA());
          const btVector3 v1 = pointVelocity(o1, pt.getPositionWorldOnB());
          // Velocity of the second collider of the key relative to the first.
          st->relativeVelocity = swap ? FromBt(v0 - v1) : FromBt(v1 - v0);
        }
        st->awake = st->awake || manifoldAwake;
      }
      if (!st->trigger) {
        // Impulse on the first collider of the key, summed over the step's last sub-step.
        const Vector3 nB = FromBt(pt.m_normalWorldOnB);
        st->impulse = st->impulse + nB * (pt.getAppliedImpulse() * (swap ? -1.0f : 1.0f));
        // Bullet's normal points from b to a (on B towards A).
        st->samples.push_back({FromBt(pt.getPositionWorldOnB()), swap ? -nB : nB, pt.getDistance()});
        ++sampled;
      }
    }
  }

  // Taken out while the callbacks run, so nothing they do can reach the lists being delivered.
  std::vector<ContactEvent> events = std::move(eventScratch_);
  std::vector<ContactSample> samples = std::move(sampleScratch_);
  events.clear();
  samples.clear();
  samples.reserve(sampled);
  auto push = [&](ContactKind kind, bool trigger, const PairState& st) {
    const bool withContacts = kind != ContactKind::Exit;
    events.push_back({kind, trigger, st.a, st.b, st.relativeVelocity, withContacts ? st.impulse : Vector3::zero,
                      BodyOf(st.a.get()), BodyOf(st.b.get()), samples.size(), withContacts ? st.samples.size() : 0});
    if (withContacts) samples.insert(samples.end(), st.samples.begin(), st.samples.end());
  };
  for (auto it = pairs_.begin(); it != pairs_.end();) {
    auto& st = it->second;
    if (st.lastSeen != stepIndex_) {
      if (st.reported) push(ContactKind::Exit, st.reportedTrigger, st);
      it = pairs_.erase(it);
      continue;
    }
    Collider* a = st.a.get();
    Collider* b = st.b.get();
    // A side that turned trigger or solid ends the old kind of contact before the new one begins.
    if (st.reported && st.reportedTrigger != st.trigger) {
      push(ContactKind::Exit, st.reportedTrigger, st);
      st.reported = false;
    }
    // Two static colliders never report; triggers need a body or a controller on one side.
    const bool aMoves = a && (a->attachedRigidbody() || a->StandsAlone());
    const bool bMoves = b && (b->attachedRigidbody() || b->StandsAlone());
    if (!a || !b || !(aMoves || bMoves)) {
      if (st.reported) push(ContactKind::Exit, st.reportedTrigger, st);
      st.reported = false;
      ++it;
      continue;
    }
    if (!st.reported) {
      st.reported = true;
      st.delivered = false;
      st.reportedTrigger = st.trigger;
      push(ContactKind::Enter, st.trigger, st);
    } else if (st.awake) {
      push(ContactKind::Stay, st.trigger, st);
    }
    ++it;
  }
  std::stable_partition(events.begin(), events.end(), [](const ContactEvent& e) { return e.trigger; });
  DeliverContactEvents(events, false, samples);
  events.clear();
  eventScratch_ = std::move(events);
  sampleScratch_ = std::move(samples);
}

void PhysicsWorld::DeliverContactEvents(const std::vector<ContactEvent>& events, bool leaving,
                                        const std::vector<ContactSample>& samples) {
  using Kind = ContactKind;
  for (auto& e : events) {
    Collider* a = e.a.get();
    Collider* b = e.b.get();
    if (!a || !b) continue;
    // A collider that an earlier callback took out of the world has had its exits already.
    if (!leaving && (!a->inWorld() || !b->inWorld())) continue;
    if (e.kind == Kind::Enter)
      if (auto it = pairs_.find({a, b}); it != pairs_.end()) it->second.delivered = true;
    auto bodyOf = [&](Collider* c) -> Rigidbody* { return (c == e.a.get() ? e.aBody : e.bBody).get(); };
    auto bodyObject = [&](Collider* c) -> GameObject* {
      Rigidbody* r = bodyOf(c);
      return r ? r->gameObject() : nullptr;
    };
    // A side none of whose behaviours takes this call is passed over: nothing there would run.
    auto takes = [&](Collider* self) {
      using C = Behaviour::ContactCall;
      const C call = e.trigger ? (e.kind == Kind::Enter  ? C::kTriggerEnterCall
                                  : e.kind == Kind::Stay ? C::kTriggerStayCall
                                                         : C::kTriggerExitCall)
                               : (e.kind == Kind::Enter  ? C::kCollisionEnterCall
                                  : e.kind == Kind::Stay ? C::kCollisionStayCall
                                                         : C::kCollisionExitCall);
      return AnyTakes(self->gameObject(), bodyObject(self), call, leaving);
    };
    if (e.trigger) {
      auto call = [&](Collider* self, Collider* other) {
        if (!takes(self)) return;
        Ref<Collider> otherRef(other);
        SendToBehaviours(
            self->gameObject(), bodyObject(self),
            [&](Behaviour* beh) {
              Collider* o = otherRef.get();
              if (!o) return;
              if (e.kind == Kind::Enter)
                GuardedCall(beh, "OnTriggerEnter", [&] { beh->OnTriggerEnter(*o); });
              else if (e.kind == Kind::Stay)
                GuardedCall(beh, "OnTriggerStay", [&] { beh->OnTriggerStay(*o); });
              else
                GuardedCall(beh, "OnTriggerExit", [&] { beh->OnTriggerExit(*o); });
            },
            leaving);
      };
      call(a, b);
      if ((a = e.a.get()) && (b = e.b.get())) call(b, a);
      continue;
    }
    auto make = [&](Collider* self, Collider* other, bool flip) {
      Collision c;
      c.collider = other;
      c.rigidbody = bodyOf(other);
      c.gameObject = other->gameObject();
      c.relativeVelocity = flip ? -e.relativeVelocity : e.relativeVelocity;
      c.impulse = flip ? -e.impulse : e.impulse;
      c.contacts.reserve(e.sampleCount);
      const Ref<Collider> selfRef(self), otherRef(other);
      for (size_t i = 0; i < e.sampleCount; ++i) {
        const ContactSample& s = samples[e.firstSample + i];
        ContactPoint cp;
        cp.point = s.point;
        cp.separation = s.separation;
        cp.normal = flip ? -s.normal : s.normal;
        cp.thisCollider = selfRef;
        cp.otherCollider = otherRef;
        c.contacts.push_back(cp);
      }
      return c;
    };
    auto call = [&](Collider* self, const Collision& c) {
      SendToBehaviours(
          self->gameObject(), bodyObject(self),
          [&](Behaviour* beh) {
            if (e.kind == Kind::Enter)
              GuardedCall(beh, "OnCollisionEnter", [&] { beh->OnCollisionEnter(c); });
            else if (e.kind == Kind::Stay)
              GuardedCall(beh, "OnCollisionStay", [&] { beh->OnCollisionStay(c); });
            else
              GuardedCall(beh, "OnCollisionExit", [&] { beh->OnCollisionExit(c); });
          },
          leaving);
    };
    // a is told about b: relative velocity of b seen from a, normals from b towards a. When a's
    // callbacks run, b's record is made before them, as it stands at the step.
    if (takes(a)) {
      const Collision forA = make(a, b, false);
      const Collision forB = make(b, a, true);
      call(a, forA);
      if ((b = e.b.get()) && takes(b)) call(b, forB);
    } else if (takes(b)) {
      call(b, make(b, a, true));
    }
  }
}

}  // namespace engine
