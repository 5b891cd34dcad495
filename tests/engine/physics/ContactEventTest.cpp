#include "tests/engine/physics/PhysicsFixture.h"

using namespace engine;
using physics_test::PhysicsTest;

namespace {

// Keeps a running count of what is inside, as a sensor or a ladder would.
class Inside : public Behaviour {
  TINKER_COMPONENT(Inside)
 public:
  void OnTriggerEnter(Collider&) override {
    ++enter;
    ++triggers;
  }
  void OnTriggerStay(Collider&) override { ++triggerStay; }
  void OnTriggerExit(Collider&) override {
    ++exit;
    --triggers;
  }
  void OnCollisionEnter(const Collision&) override {
    ++hitEnter;
    ++touching;
  }
  void OnCollisionStay(const Collision&) override { ++hitStay; }
  void OnCollisionExit(const Collision&) override {
    ++hitExit;
    --touching;
  }
  int enter = 0, exit = 0, triggers = 0, triggerStay = 0;
  int hitEnter = 0, hitExit = 0, touching = 0, hitStay = 0;
};

GameObject* Zone(const Vector3& pos) {
  auto* go = GameObject::Create("zone");
  go->transform()->SetPosition(pos);
  auto* box = go->AddComponent<BoxCollider>();
  box->SetSize({4, 4, 4});
  box->SetIsTrigger(true);
  return go;
}

GameObject* FloatingBall(const Vector3& pos) {
  auto* ball = GameObject::Create("ball");
  ball->transform()->SetPosition(pos);
  ball->AddComponent<SphereCollider>()->SetRadius(0.5f);
  ball->AddComponent<Rigidbody>()->SetUseGravity(false);
  return ball;
}

}  // namespace

// A trigger's count must not keep what left the world without moving out: a disabled, deactivated
// or destroyed collider leaves, and the trigger is told once.
TEST_F(PhysicsTest, TriggerIsToldWhenAColliderInsideGoesAway) {
  enum class How { DisableCollider, DeactivateObject, DestroyObject, DestroyCollider };
  for (How how : {How::DisableCollider, How::DeactivateObject, How::DestroyObject, How::DestroyCollider}) {
    SCOPED_TRACE(static_cast<int>(how));
    auto* zone = Zone({0, 0, 0});
    auto* count = zone->AddComponent<Inside>();
    auto* ball = FloatingBall({0, 0, 0});
    auto* other = FloatingBall({1, 0, 0});
    Step(3);
    ASSERT_EQ(count->triggers, 2);
    switch (how) {
      case How::DisableCollider:
        ball->GetComponent<Collider>()->SetEnabled(false);
        break;
      case How::DeactivateObject:
        ball->SetActive(false);
        break;
      case How::DestroyObject:
        Object::Destroy(ball);
        break;
      case How::DestroyCollider:
        Object::Destroy(ball->GetComponent<Collider>());
        break;
    }
    Step(3);
    EXPECT_EQ(count->exit, 1);
    EXPECT_EQ(count->triggers, 1);
    EXPECT_EQ(count->enter, 2);
    if (how == How::DisableCollider || how == How::DeactivateObject) {
      // Back in the world inside the zone: it enters again.
      ball->GetComponent<Collider>()->SetEnabled(true);
      ball->SetActive(true);
      Step(3);
      EXPECT_EQ(count->enter, 3);
      EXPECT_EQ(count->triggers, 2);
    }
    Object::DestroyImmediate(zone);
    Object::DestroyImmediate(other);
    if (how == How::DisableCollider || how == How::DeactivateObject) Object::DestroyImmediate(ball);
  }
}

TEST_F(PhysicsTest, BodyInsideIsToldWhenTheTriggerGoesAway) {
  auto* zone = Zone({0, 0, 0});
  auto* ball = FloatingBall({0, 0, 0});
  auto* count = ball->AddComponent<Inside>();
  Step(3);
  ASSERT_EQ(count->triggers, 1);
  zone->SetActive(false);
  Step(1);
  EXPECT_EQ(count->exit, 1);
  EXPECT_EQ(count->triggers, 0);
  Step(3);
  EXPECT_EQ(count->exit, 1);
}

TEST_F(PhysicsTest, CollisionExitWhenTheSurfaceUnderABodyIsDestroyed) {
  auto* ground = Ground();
  auto* box = Box({0, 0.5f, 0}, Vector3::one, 1.0f);
  auto* count = box->AddComponent<Inside>();
  Step(10);
  ASSERT_EQ(count->touching, 1);
  Object::Destroy(ground);
  Step(1);
  EXPECT_EQ(count->hitExit, 1);
  EXPECT_EQ(count->touching, 0);
}

// A surface turned into a trigger (a suspension does this) ends the collision and starts a trigger contact.
TEST_F(PhysicsTest, SolidTurnedTriggerSwitchesTheKindOfContact) {
  auto* ground = Ground();
  auto* box = Box({0, 0.5f, 0}, Vector3::one, 1.0f);
  auto* count = box->AddComponent<Inside>();
  Step(10);
  ASSERT_EQ(count->touching, 1);
  ground->GetComponent<Collider>()->SetIsTrigger(true);
  Step(2);
  EXPECT_EQ(count->hitExit, 1);
  EXPECT_EQ(count->touching, 0);
  EXPECT_EQ(count->enter, 1);
  EXPECT_EQ(count->triggers, 1);
}

// Resting machines sleep; they should cost no callbacks while nothing happens.
TEST_F(PhysicsTest, SleepingBodyGetsNoStayEvents) {
  Ground();
  auto* box = Box({0, 0.5f, 0}, Vector3::one, 1.0f);
  auto* count = box->AddComponent<Inside>();
  Step(10);
  ASSERT_EQ(count->touching, 1);
  ASSERT_GT(count->hitStay, 0);
  Body(box)->Sleep();
  Step(1);
  ASSERT_TRUE(Body(box)->IsSleeping());
  const int stays = count->hitStay;
  Step(10);
  EXPECT_TRUE(Body(box)->IsSleeping());
  EXPECT_EQ(count->hitStay, stays);
  EXPECT_EQ(count->hitExit, 0);
  Body(box)->WakeUp();
  Step(2);
  EXPECT_GT(count->hitStay, stays);
  EXPECT_EQ(count->hitEnter, 1);  // waking does not enter again
}

namespace {
// Switches off another collider from inside a callback, as game code may.
class DisableOnEnter : public Behaviour {
  TINKER_COMPONENT(DisableOnEnter)
 public:
  Collider* victim = nullptr;
  void OnTriggerEnter(Collider&) override {
    if (victim) victim->SetEnabled(false);
    victim = nullptr;
  }
};
}  // namespace

TEST_F(PhysicsTest, ColliderSwitchedOffByACallbackGetsNoLaterEventsThatStep) {
  auto* zone = Zone({0, 0, 0});
  auto* count = zone->AddComponent<Inside>();
  auto* first = FloatingBall({0, 0, 0});
  auto* second = FloatingBall({1, 0, 0});
  first->AddComponent<DisableOnEnter>()->victim = second->GetComponent<Collider>();
  Step(3);
  // Whatever order the two arrive in, the count ends with the one still there.
  EXPECT_EQ(count->triggers, 1);
  EXPECT_EQ(count->enter - count->exit, 1);
}

namespace {
// Keeps the last stay it was told of, with its points.
class LastStay : public Behaviour {
  TINKER_COMPONENT(LastStay)
 public:
  void OnCollisionStay(const Collision& c) override {
    ++stays;
    last = c;
  }
  int stays = 0;
  Collision last;
};
// Takes only the start of a contact; the rest of the calls stay the defaults.
class EnterOnly : public Behaviour {
  TINKER_COMPONENT(EnterOnly)
 public:
  void OnCollisionEnter(const Collision&) override { ++enters; }
  int enters = 0;
};
}  // namespace

// A contact that nobody listened to for a while is told in full to whoever starts listening, on
// either side: the other side, the points where the box rests, normals pointing at the listener.
TEST_F(PhysicsTest, ContactNobodyHeardIsToldWholeToALaterListener) {
  auto* ground = Ground();
  auto* box = Box({0, 0.5f, 0}, Vector3::one, 1.0f);
  box->AddComponent<EnterOnly>();
  Step(10);
  struct Case {
    const char* name;
    GameObject* listener;
    GameObject* other;
    float normalY;
  };
  for (const Case& k : {Case{"on the box", box, ground, 1.0f}, Case{"on the ground", ground, box, -1.0f}}) {
    SCOPED_TRACE(k.name);
    auto* stay = k.listener->AddComponent<LastStay>();
    Body(box)->WakeUp();
    Step(2);
    ASSERT_GT(stay->stays, 0);
    const Collision& c = stay->last;
    EXPECT_EQ(c.collider.get(), k.other->GetComponent<Collider>());
    EXPECT_EQ(c.gameObject.get(), k.other);
    EXPECT_EQ(c.rigidbody.get(), k.other == box ? Body(box) : nullptr);
    ASSERT_GT(c.contactCount(), 0);
    for (const ContactPoint& p : c.contacts) {
      EXPECT_NEAR(p.point.y, 0.0f, 0.03f);
      EXPECT_NEAR(p.normal.y, k.normalY, 1e-3f);
      EXPECT_EQ(p.thisCollider.get(), k.listener->GetComponent<Collider>());
      EXPECT_EQ(p.otherCollider.get(), k.other->GetComponent<Collider>());
    }
    Object::Destroy(stay);
    Step(1);
  }
  EXPECT_EQ(box->GetComponent<EnterOnly>()->enters, 1);
}

// A listener switched off misses the calls, and gets them again once switched back on.
TEST_F(PhysicsTest, ListenerSwitchedBackOnHearsTheContactAgain) {
  Ground();
  auto* box = Box({0, 0.5f, 0}, Vector3::one, 1.0f);
  auto* stay = box->AddComponent<LastStay>();
  Step(10);
  ASSERT_GT(stay->stays, 0);
  stay->SetEnabled(false);
  const int before = stay->stays;
  Body(box)->WakeUp();
  Step(3);
  EXPECT_EQ(stay->stays, before);
  stay->SetEnabled(true);
  Body(box)->WakeUp();
  Step(3);
  EXPECT_GT(stay->stays, before);
  EXPECT_GT(stay->last.contactCount(), 0);
}

// Static colliders sleep between steps, so a resting body beside them costs nothing; one that is
// made or moved against a sleeping body still starts a contact with it.
TEST_F(PhysicsTest, StaticColliderMadeOrMovedAgainstASleepingBodyTouchesIt) {
  enum class How { Made, Moved };
  for (How how : {How::Made, How::Moved}) {
    SCOPED_TRACE(static_cast<int>(how));
    auto* ground = Ground(0.0f);
    auto* box = Box({0, 0.5f, 0}, Vector3::one, 1.0f);
    auto* count = box->AddComponent<Inside>();
    Step(10);
    Body(box)->Sleep();
    Step(1);
    ASSERT_TRUE(Body(box)->IsSleeping());
    ASSERT_EQ(count->hitEnter, 1);
    GameObject* wall = nullptr;
    if (how == How::Made) {
      wall = Box({0.9f, 0.5f, 0}, Vector3::one);
    } else {
      wall = Box({5, 0.5f, 0}, Vector3::one);
      Step(2);
      ASSERT_EQ(count->hitEnter, 1);
      wall->transform()->SetPosition({0.9f, 0.5f, 0});
    }
    Step(2);
    EXPECT_EQ(count->hitEnter, 2);
    EXPECT_EQ(count->touching, 2);
    Object::Destroy(wall);
    Object::Destroy(box);
    Object::Destroy(ground);
    Step(1);
  }
}
