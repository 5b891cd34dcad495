/*
 * Finds what a probe touches by asking the broadphase for objects near it and running Bullet's
 * pair algorithms on them. Run stores the world, the probe and its world box, then passes this
 * object to the query, which calls process for overlapping proxies. A simple shape goes straight
 * to Pair, while a compound goes through Children, which recurses until it has leaves to give to
 * Pair. The result object made in Pair turns the points it is given into Contact calls. The other
 * methods read what Run stored, so they work only during a Run.
 */
#include "engine/physics/ProbeContacts.h"

namespace engine {

// Bullet's own result for a pair, with each point handed on as its contact test hands it on.
struct ProbePairResult : btManifoldResult {
  ProbePairResult(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b, ProbeContacts& sink,
                  const btCollisionObject* obj, int child)
      : btManifoldResult(a, b), sink(sink), obj(obj), child(child) {}
  void addContactPoint(const btVector3& normalOnB, const btVector3&, btScalar depth) override {
    // The normal is on the manifold's second body and points to its first.
    const btCollisionObject* first = m_manifoldPtr ? m_manifoldPtr->getBody0() : m_body0Wrap->getCollisionObject();
    // If the manifold's first body is the object, a normal of (0, 1, 0) is reported as (0, -1, 0),
    // so it points at the probe in either order.
    sink.Contact(obj, child, first == sink.probe_ ? normalOnB : -normalOnB, depth);
  }
  ProbeContacts& sink;
  const btCollisionObject* obj;
  int child;
};

void ProbeContacts::Run(btCollisionWorld& world, const btCollisionObject& probe) {
  const btCollisionObjectWrapper probeWrap(nullptr, probe.getCollisionShape(), &probe, probe.getWorldTransform(), -1,
                                           -1);
  world_ = &world;
  probe_ = &probe;
  probeWrap_ = &probeWrap;
  probe.getCollisionShape()->getAabb(probe.getWorldTransform(), min_, max_);
  world.getBroadphase()->aabbTest(min_, max_, *this);
  // The wrapper is a local of this call, so the pointer is cleared before it would dangle.
  probeWrap_ = nullptr;
}

bool ProbeContacts::process(const btBroadphaseProxy* proxy) {
  const auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
  // The probe is recognised by address, so one that is in the broadphase itself does not meet
  // itself.
  if (obj == probe_ || !Wants(obj)) return true;
  const btCollisionObjectWrapper whole(nullptr, obj->getCollisionShape(), obj, obj->getWorldTransform(), -1, -1);
  if (obj->getCollisionShape()->isCompound())
    Children(whole);
  else if (WantsPart(obj, -1))
    Pair(*probeWrap_, whole, BT_CLOSEST_POINT_ALGORITHMS, -1);
  return true;
}

void ProbeContacts::Pair(const btCollisionObjectWrapper& a, const btCollisionObjectWrapper& b,
                         ebtDispatcherQueryType type, int child) {
  btDispatcher* dispatcher = world_->getDispatcher();
  btCollisionAlgorithm* algorithm = dispatcher->findAlgorithm(&a, &b, nullptr, type);
  if (!algorithm) return;
  // Callers pass the probe first for whole objects and second for compound children; the other
  // side is the one reported.
  const btCollisionObject* obj = a.getCollisionObject() == probe_ ? b.getCollisionObject() : a.getCollisionObject();
  ProbePairResult result(&a, &b, *this, obj, child);
  algorithm->processCollision(&a, &b, world_->getDispatchInfo(), &result);
  // The dispatcher owns the algorithm's memory, so the destructor is run by hand and the block
  // handed back instead of deleted.
  algorithm->~btCollisionAlgorithm();
  dispatcher->freeCollisionAlgorithm(algorithm);
}

// The children of a compound whose boxes meet the probe's, nested compounds walked in turn; a leaf
// is tested as Bullet tests a compound's child, the child first.
void ProbeContacts::Children(const btCollisionObjectWrapper& parent) {
  const auto* compound = static_cast<const btCompoundShape*>(parent.getCollisionShape());
  const btTransform& at = parent.getWorldTransform();
  auto child = [&](int i) {
    const btCollisionShape* shape = compound->getChildShape(i);
    const btTransform& local = compound->getChildTransform(i);
    const btTransform world = at * local;
    btVector3 lo, hi;
    shape->getAabb(world, lo, hi);
    if (!TestAabbAgainstAabb2(lo, hi, min_, max_)) return;
    const btTransform pre = parent.m_preTransform ? local * *parent.m_preTransform : local;
    const btCollisionObjectWrapper wrap(&parent, shape, parent.getCollisionObject(), world, pre, -1, i);
    if (shape->isCompound())
      Children(wrap);
    else if (WantsPart(parent.getCollisionObject(), i))
      Pair(wrap, *probeWrap_, BT_CONTACT_POINT_ALGORITHMS, i);
  };
  const btDbvt* tree = compound->getDynamicAabbTree();
  if (!tree) {
    for (int i = 0; i < compound->getNumChildShapes(); ++i) child(i);
    return;
  }
  // A compound without children has a tree with no root, and there is nothing to walk.
  if (!tree->m_root) return;
  struct Leaves : btDbvt::ICollide {
    explicit Leaves(decltype(child)& f) : visit(f) {}
    // A leaf of Bullet's compound tree carries the child's index.
    void Process(const btDbvtNode* leaf) override { visit(leaf->dataAsInt); }
    decltype(child)& visit;
  } leaves(child);
  btVector3 lo, hi;
  // The tree's boxes are in the compound's own space, so the probe's box is worked out there;
  // child() then repeats the test with world boxes.
  probe_->getCollisionShape()->getAabb(at.inverse() * probe_->getWorldTransform(), lo, hi);
  tree->collideTV(tree->m_root, btDbvtVolume::FromMM(lo, hi), leaves);
}

}  // namespace engine
