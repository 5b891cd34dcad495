#pragma once

// The contacts of a probe object with what it touches, found as Bullet's contact test finds them:
// the same broadphase query, the same pair algorithms and the same contact depths and normals. A
// compound is walked here child by child through its own tree: Bullet's compound algorithm sets up
// and tears down a slot for every child on each query, so a probe next to a big machine cost as
// much as the machine.

#include <btBulletCollisionCommon.h>

namespace engine {

class ProbeContacts : public btBroadphaseAabbCallback {
 public:
  // Every contact of `probe` (not yet in the world, or left out) with the objects `Wants`.
  void Run(btCollisionWorld& world, const btCollisionObject& probe);

  bool process(const btBroadphaseProxy* proxy) override;

 protected:
  // Whether the object is looked at, before anything of it is worked out.
  virtual bool Wants(const btCollisionObject* obj) = 0;
  // Whether a child of a compound (or the whole object, -1) is looked at, before its contact is.
  virtual bool WantsPart(const btCollisionObject*, int) { return true; }
  // A contact point: `depth` below zero inside, `towardProbe` the contact normal pointing from the
  // object to the probe. `child` is the compound child's index, -1 for an object that is not one.
  virtual void Contact(const btCollisionObject* obj, int child, const btVector3& towardProbe, btScalar depth) = 0;

 private:
  friend struct ProbePairResult;
  void Pair(const btCollisionObjectWrapper& a, const btCollisionObjectWrapper& b, ebtDispatcherQueryType type,
            int child);
  void Children(const btCollisionObjectWrapper& parent);

  btCollisionWorld* world_ = nullptr;
  const btCollisionObject* probe_ = nullptr;
  const btCollisionObjectWrapper* probeWrap_ = nullptr;
  btVector3 min_, max_;
};

}  // namespace engine
