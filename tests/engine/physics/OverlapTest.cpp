/*
 * Compares the engine's overlap queries with Bullet's contact test, which serves as the reference
 * answer. SetUp builds one large machine whose grid gives both tests known places to probe. Each
 * test works in the machine's local space, turns a cell into a world point with TransformPoint,
 * runs a Physics query there and hands the result to Expect. Expect gives BulletsOwn the same
 * shape, pose, mask and trigger mode and compares the two lists, order included. A probe must
 * therefore be described twice in matching terms, once for the engine and once as a Bullet shape.
 */
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <random>
#include <vector>

#include "engine/physics/PhysicsWorld.h"
#include "tests/engine/physics/PhysicsFixture.h"

using namespace engine;
using physics_test::PhysicsTest;

namespace {

// What Bullet's own contact test finds for a probe, resolved and filtered as the engine's queries are.
std::vector<Collider*> BulletsOwn(btConvexShape& shape, const btTransform& at, int mask, QueryTriggerInteraction q) {
  PhysicsWorld& w = PhysicsWorld::Current();
  // The contact test below goes straight to Bullet's world, so the engine's world is synced here
  // first.
  w.Sync();
  const bool triggers = PhysicsWorld::QueryHitsTriggers(q);
  struct Collector : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* self = nullptr;
    bool triggers = true;
    std::vector<std::pair<const btCollisionObject*, int>> found;
    // Replaces Bullet's default group and mask check, so layers play no part at this stage; they
    // are applied later through QueryAccepts. Objects with user index 0 are left out altogether,
    // and objects without contact response only take part when triggers are wanted.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
      if (o->getUserIndex() == 0) return false;
      return triggers || !(o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
      // A positive distance is a gap between the surfaces. Contacts up to 0.0001 apart still count
      // as touching, while one at 0.001 is dropped.
      if (cp.getDistance() > 1e-4f) return 0;
      // The probe may come as either side of the pair, so the object and index are taken from
      // whichever side is not the probe.
      if (w0->getCollisionObject() == self)
        found.emplace_back(w1->getCollisionObject(), index1);
      else
        found.emplace_back(w0->getCollisionObject(), index0);
      return 0;
    }
  } cb;
  btCollisionObject probe;
  probe.setCollisionShape(&shape);
  probe.setWorldTransform(at);
  // Must be set before contactTest runs, because addSingleResult uses it to tell the probe from
  // what it hit.
  cb.self = &probe;
  cb.triggers = triggers;
  w.bt().contactTest(&probe, cb);
  std::vector<Collider*> out;
  for (auto [obj, index] : cb.found) {
    // The contact's index picks one collider out of a Body's many shapes. For objects of another
    // kind it is replaced by -1.
    const bool body = obj->getUserIndex() == static_cast<int>(BodyKind::Body);
    Collider* c = PhysicsWorld::ResolveCollider(obj, body ? index : -1);
    // One collider can yield several contact points and so appear in found more than once. Only
    // its first appearance is kept, which also settles the order that Expect compares.
    if (PhysicsWorld::QueryAccepts(c, mask, triggers) && std::find(out.begin(), out.end(), c) == out.end())
      out.push_back(c);
  }
  return out;
}

btTransform Pose(const Vector3& p, const Quaternion& r) { return btTransform(ToBt(r), ToBt(p)); }

// A dynamic machine of 512 boxes with a sphere and a capsule among them, some on layer 8 and some
// triggers, turned and off the origin so its centre of mass is not its transform; beside it a
// static box and a trigger of their own.
class Overlaps : public PhysicsTest {
 protected:
  void SetUp() override {
    PhysicsTest::SetUp();
    machine = GameObject::Create("machine")->transform();
    machine->SetPosition({0.25f, 20.0f, -0.5f});
    machine->SetRotation(Quaternion::Euler(10, 20, 5));
    auto* body = machine->gameObject()->AddComponent<Rigidbody>();
    body->SetUseGravity(false);
    // Runs as x * 64 + y * 8 + z, so part 40 stands at (0, 5, 0). The remainders below choose
    // shape, layer and trigger independently of each other: part 0 is a sphere on layer 8 and a
    // trigger, and part 221, divisible by both 13 and 17, is a sphere because that test comes
    // first.
    int n = 0;
    for (int x = 0; x < 8; ++x)
      for (int y = 0; y < 8; ++y)
        for (int z = 0; z < 8; ++z, ++n) {
          auto* part = GameObject::Create("part");
          part->transform()->SetParent(machine, false);
          part->transform()->SetLocalPosition({float(x), float(y), float(z)});
          // The collider sits one level below the part, so moving a part moves its collider only
          // through the hierarchy, and a found collider's parent is the part.
          auto* cell = GameObject::Create("cell");
          cell->transform()->SetParent(part->transform(), false);
          Collider* c = nullptr;
          if (n % 13 == 0)
            c = cell->AddComponent<SphereCollider>();
          else if (n % 17 == 0)
            c = cell->AddComponent<CapsuleCollider>();
          else
            c = cell->AddComponent<BoxCollider>();
          if (n % 7 == 0) cell->SetLayer(8);
          if (n % 11 == 0) c->SetIsTrigger(true);
        }
    Box(machine->TransformPoint({-3, 0, 0}), {1, 2, 1}, 0, "post");
    Box(machine->TransformPoint({10, 2, 2}), {2, 2, 2}, 0, "gate")->GetComponent<BoxCollider>()->SetIsTrigger(true);
    Step();
  }

  // Vectors are compared element by element, so the right colliders in another order fail too.
  void Expect(std::vector<Collider*> ours, btConvexShape& shape, const btTransform& at, int mask,
              QueryTriggerInteraction q) {
    EXPECT_EQ(ours, BulletsOwn(shape, at, mask, q));
  }

  Transform* machine = nullptr;
};

}  // namespace

// Boxes, spheres and capsules anywhere around and inside the machine, and just touching or just
// clear of its faces, find the parts Bullet's contact test finds, in its order.
TEST_F(Overlaps, ProbesFindWhatBulletsContactTestFindsInAMachine) {
  struct Query {
    int mask;
    QueryTriggerInteraction q;
  };
  // Covers everything, the default layers without triggers, and layer 8 alone, which holds every
  // seventh part.
  const Query queries[] = {{Physics::AllLayers, QueryTriggerInteraction::Collide},
                           {Physics::DefaultRaycastLayers, QueryTriggerInteraction::Ignore},
                           {1 << 8, QueryTriggerInteraction::Collide}};
  // A fixed seed lets a failing probe number be reproduced. The range from -4 to 12 reaches past
  // the grid's 0 to 7 on both sides, so probes can also meet the post at x = -3 and the gate at x
  // = 10.
  std::mt19937 rng(5);
  std::uniform_real_distribution<float> around(-4.0f, 12.0f), size(0.05f, 2.5f), angle(0.0f, 360.0f);
  int found = 0;
  for (int i = 0; i < 80; ++i) {
    const Vector3 at = machine->TransformPoint({around(rng), around(rng), around(rng)});
    const Quaternion turn = Quaternion::Euler(angle(rng), angle(rng), angle(rng));
    const Vector3 half(size(rng), size(rng), size(rng));
    const float radius = size(rng);
    for (const Query& query : queries) {
      SCOPED_TRACE(testing::Message() << "probe " << i << " mask " << query.mask);
      auto box = Physics::OverlapBox(at, half, turn, query.mask, query.q);
      found += int(box.size());
      btBoxShape boxShape(btVector3(half.x, half.y, half.z));
      Expect(box, boxShape, Pose(at, turn), query.mask, query.q);
      btSphereShape sphere(radius);
      Expect(Physics::OverlapSphere(at, radius, query.mask, query.q), sphere, Pose(at, Quaternion::identity),
             query.mask, query.q);
    }
  }
  // Guards against a run in which both sides agree only because they found nothing. The total
  // covers box probes alone and counts a collider again for each probe and query that finds it.
  EXPECT_GT(found, 200);  // most probes reach into the machine

  // A unit ghost on each side of a box on the machine's face: touching, a hair inside, a hair clear.
  for (float gap : {0.0f, -1e-3f, 1e-3f, 0.05f})
    for (const Vector3& side : {Vector3(0, 1, 0), Vector3(1, 0, 0), Vector3(0, 0, -1)}) {
      SCOPED_TRACE(testing::Message() << "gap " << gap << " side " << side.x << side.y << side.z);
      // Cell (7, 7, 0) is a corner of the grid, so +y, +x and -z all lead out of it and no
      // neighbouring part is in the way.
      const Vector3 cell = Vector3(7, 7, 0) + side * (1.0f + gap);
      const Vector3 at = machine->TransformPoint(cell);
      auto ours = Physics::OverlapBox(at, {0.45f, 0.45f, 0.45f}, machine->rotation());
      btBoxShape ghost(btVector3(0.45f, 0.45f, 0.45f));
      // The query above leaves out its mask and trigger mode, so the values given here have to
      // match its defaults.
      Expect(ours, ghost, Pose(at, machine->rotation()), Physics::DefaultRaycastLayers,
             QueryTriggerInteraction::UseGlobal);
    }
  // Bullet's capsule height is the distance between the end centres, here 3 + 3 = 6, without the
  // caps. The shape lies along Y, hence the turn from up to the machine's right.
  btCapsuleShape capsule(0.3f, 6.0f);
  const Vector3 mid = machine->TransformPoint({3.5f, 8.2f, 3.5f});
  Expect(Physics::OverlapCapsule(mid - machine->right() * 3.0f, mid + machine->right() * 3.0f, 0.3f), capsule,
         Pose(mid, Quaternion::FromToRotation(Vector3::up, machine->right())), Physics::DefaultRaycastLayers,
         QueryTriggerInteraction::UseGlobal);
}

// Parts that leave the machine, move inside it or join it are found where they are afterwards.
TEST_F(Overlaps, PartsThatLeftMovedAndJoinedAreFoundWhereTheyAre) {
  // Gathered before anything changes, while a child's position in the list still equals its number
  // from SetUp; part 3 is then the one at (0, 0, 3).
  std::vector<Transform*> parts;
  for (int i = 0; i < machine->childCount(); ++i) parts.push_back(machine->GetChild(i));
  Object::Destroy(parts[3]->gameObject());
  parts[40]->SetLocalPosition({3, 9, 3});
  auto* joined = GameObject::Create("joined");
  joined->transform()->SetParent(machine, false);
  joined->transform()->SetLocalPosition({3, -1, 3});
  joined->AddComponent<BoxCollider>();
  Step();
  // A half size of 0.3 stays inside one cell: around z = 3 it spans 2.7 to 3.3, while the
  // neighbouring unit boxes end at 2.5 and begin at 3.5.
  auto at = [&](const Vector3& cell) {
    return Physics::OverlapBox(machine->TransformPoint(cell), {0.3f, 0.3f, 0.3f}, machine->rotation(),
                               Physics::AllLayers, QueryTriggerInteraction::Collide);
  };
  EXPECT_TRUE(at({0, 0, 3}).empty());
  ASSERT_EQ(at({3, 9, 3}).size(), 1u);
  EXPECT_EQ(at({3, 9, 3})[0]->transform()->parent(), parts[40]);
  ASSERT_EQ(at({3, -1, 3}).size(), 1u);
  EXPECT_EQ(at({3, -1, 3})[0]->gameObject(), joined);
  // The last cell, (0, 5, 0), is where part 40 stood before it was moved.
  for (const Vector3& cell : {Vector3(0, 0, 3), Vector3(3, 9, 3), Vector3(3, -1, 3), Vector3(0, 5, 0)}) {
    btBoxShape probe(btVector3(0.3f, 0.3f, 0.3f));
    const Vector3 p = machine->TransformPoint(cell);
    Expect(at(cell), probe, Pose(p, machine->rotation()), Physics::AllLayers, QueryTriggerInteraction::Collide);
  }
}
