/*
 * Tests what the physics world reports to game code: rays, sweeps and overlap checks first, then
 * trigger and collision callbacks, layer filtering and surface materials. The query tests place
 * boxes at round coordinates and ask straight away without stepping, so expected distances follow
 * from box centres and half sizes. The later tests step the simulation and read the outcome from
 * transforms, velocities or a Counter component attached to the objects involved.
 */
#include "tests/engine/physics/PhysicsFixture.h"

using namespace engine;
using physics_test::PhysicsTest;

namespace {

// Tallies the callbacks its object receives, so a test can step many times and check afterwards
// that an event came exactly once.
class Counter : public Behaviour {
  TINKER_COMPONENT(Counter)
 public:
  void OnTriggerEnter(Collider&) override { ++enter; }
  void OnTriggerStay(Collider&) override { ++stay; }
  void OnTriggerExit(Collider&) override { ++exit; }
  void OnCollisionEnter(const Collision& c) override {
    ++hitEnter;
    // Kept past the callback so the test can look at the contact after stepping; a later enter
    // replaces it.
    last = c;
  }
  void OnCollisionExit(const Collision&) override { ++hitExit; }
  int enter = 0, stay = 0, exit = 0, hitEnter = 0, hitExit = 0;
  Collision last;
};

}  // namespace

// Along the ray stand, in order, the layer 2 box at z = 1, the trigger at 2, the near wall at 5
// and the far wall at 9. Each query changes the mask or trigger mode, so a different box becomes
// the nearest one accepted.
TEST_F(PhysicsTest, RaycastFindsNearestNonTriggerWithMasks) {
  auto* trigger = Box({0, 0, 2}, {4, 4, 0.2f}, 0, "trigger");
  trigger->GetComponent<BoxCollider>()->SetIsTrigger(true);
  auto* nearWall = Box({0, 0, 5}, {4, 4, 1}, 0, "near");
  nearWall->SetLayer(8);
  Box({0, 0, 9}, {4, 4, 1}, 0, "far");
  auto* ignored = Box({0, 0, 1}, {4, 4, 0.2f}, 0, "ignore");
  ignored->SetLayer(2);

  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vector3::forward, hit, 100, Physics::DefaultRaycastLayers,
                               QueryTriggerInteraction::Ignore));
  EXPECT_EQ(hit.collider->gameObject(), nearWall);
  // The wall is 1 thick and centred at 5, so its front face is at 4.5. The normal points back
  // toward the ray's origin.
  EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
  EXPECT_NEAR(hit.point.z, 4.5f, 1e-3f);
  EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
  EXPECT_EQ(hit.transform(), nearWall->transform());

  // Triggers count when asked; the "Ignore Raycast" layer only with a mask that names it.
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vector3::forward, hit, 100, Physics::DefaultRaycastLayers,
                               QueryTriggerInteraction::Collide));
  EXPECT_EQ(hit.collider->gameObject(), trigger);
  ASSERT_TRUE(
      Physics::Raycast({0, 0, 0}, Vector3::forward, hit, 100, Physics::AllLayers, QueryTriggerInteraction::Ignore));
  EXPECT_EQ(hit.collider->gameObject(), ignored);
  // Taking layer 8 out of the mask lets the ray pass through the near wall.
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vector3::forward, hit, 100, ~(1 << 8) & Physics::DefaultRaycastLayers,
                               QueryTriggerInteraction::Ignore));
  EXPECT_EQ(hit.collider->gameObject()->name(), "far");
  // The ray ends at 4, half a unit before the near wall, and the two boxes in front of it are
  // filtered out.
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, Vector3::forward, 4.0f, Physics::DefaultRaycastLayers,
                                QueryTriggerInteraction::Ignore));

  auto all =
      Physics::RaycastAll({0, 0, 0}, Vector3::forward, 100, Physics::AllLayers, QueryTriggerInteraction::Collide);
  ASSERT_EQ(all.size(), 4u);
  // Results must come nearest first, at about 0.9, 1.9, 4.5 and 8.5.
  for (size_t i = 1; i < all.size(); ++i) EXPECT_LT(all[i - 1].distance, all[i].distance);

  // A linecast is limited by its end point: z = 6 lies beyond the face at 4.5, and z = 4 falls
  // short of it.
  EXPECT_TRUE(
      Physics::Linecast({0, 0, 0}, {0, 0, 6}, hit, Physics::DefaultRaycastLayers, QueryTriggerInteraction::Ignore));
  EXPECT_FALSE(Physics::Linecast({0, 0, 0}, {0, 0, 4}, Physics::DefaultRaycastLayers, QueryTriggerInteraction::Ignore));
}

TEST_F(PhysicsTest, RaycastReportsBodyAndChildCollider) {
  auto* root = GameObject::Create("machine");
  root->AddComponent<Rigidbody>()->SetIsKinematic(true);
  GameObject* parts[2];
  for (int i = 0; i < 2; ++i) {
    parts[i] = GameObject::Create("part");
    parts[i]->transform()->SetParent(root->transform());
    parts[i]->transform()->SetLocalPosition({i * 3.0f, 0, 5});
    parts[i]->AddComponent<BoxCollider>();
  }
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({3, 0, 0}, Vector3::forward, hit));
  EXPECT_EQ(hit.collider->gameObject(), parts[1]);
  // The collider is the part that was struck, but the body and hit.transform() belong to the root
  // that carries the Rigidbody. For a wall without a body, hit.transform() is the wall's own
  // transform.
  EXPECT_EQ(hit.rigidbody.get(), root->GetComponent<Rigidbody>());
  EXPECT_EQ(hit.transform(), root->transform());
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vector3::forward, hit));
  EXPECT_EQ(hit.collider->gameObject(), parts[0]);
}

// The sweeps start inside a box reaching 1.5 each way, which must not count as a hit, while the
// overlap queries from the same place must report it.
TEST_F(PhysicsTest, SweepsSkipStartOverlapsAndHonourMasks) {
  auto* around = Box({0, 0, 0}, {3, 3, 3}, 0, "around");
  auto* wall = Box({0, 0, 6}, {4, 4, 1}, 0, "wall");
  RaycastHit hit;
  ASSERT_TRUE(Physics::SphereCast({0, 0, 0}, 0.5f, Vector3::forward, hit, 20));
  EXPECT_EQ(hit.collider->gameObject(), wall);
  // The distance is how far the sphere's centre travels: the wall's face at 5.5 less the radius of
  // 0.5. The hit point lies on the face itself.
  EXPECT_NEAR(hit.distance, 5.0f, 0.02f);
  EXPECT_NEAR(hit.point.z, 5.5f, 0.02f);
  ASSERT_TRUE(Physics::BoxCast({0, 0, 0}, {0.5f, 0.5f, 0.5f}, Vector3::forward, hit, Quaternion::identity, 20));
  EXPECT_EQ(hit.collider->gameObject(), wall);
  EXPECT_NEAR(hit.distance, 5.0f, 0.05f);
  // A sweep of 4 stops before the 5 needed to touch the wall.
  EXPECT_FALSE(Physics::SphereCast({0, 0, 0}, 0.5f, Vector3::forward, hit, 4.0f));
  wall->SetLayer(9);
  EXPECT_FALSE(Physics::SphereCast({0, 0, 0}, 0.5f, Vector3::forward, hit, 20, ~(1 << 9)));

  auto overlaps = Physics::OverlapSphere({0, 0, 0}, 1.0f);
  ASSERT_EQ(overlaps.size(), 1u);
  EXPECT_EQ(overlaps[0]->gameObject(), around);
  // The probe spans z from 1.3 to 5.7, so it reaches 0.2 into both the surrounding box, which ends
  // at 1.5, and the wall, which begins at 5.5. The mask on the next query leaves just the wall,
  // now on layer 9.
  EXPECT_EQ(Physics::OverlapBox({0, 0, 3.5f}, {2.2f, 2.2f, 2.2f}).size(), 2u);
  EXPECT_EQ(Physics::OverlapBox({0, 0, 3.5f}, {2.2f, 2.2f, 2.2f}, Quaternion::identity, 1 << 9).size(), 1u);
  EXPECT_TRUE(Physics::CheckSphere({0, 0, 6}, 0.2f, Physics::AllLayers));
  EXPECT_FALSE(Physics::CheckSphere({0, 10, 0}, 0.5f));
  around->GetComponent<BoxCollider>()->SetIsTrigger(true);
  EXPECT_TRUE(Physics::OverlapSphere({0, 0, 0}, 1.0f, Physics::AllLayers, QueryTriggerInteraction::Ignore).empty());
  EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 1.0f, Physics::AllLayers, QueryTriggerInteraction::Collide).size(), 1u);
  // A disabled collider is not found even by a query that accepts triggers.
  around->GetComponent<BoxCollider>()->SetEnabled(false);
  EXPECT_TRUE(Physics::OverlapSphere({0, 0, 0}, 1.0f, Physics::AllLayers, QueryTriggerInteraction::Collide).empty());
}

// Both objects carry a Counter because both sides of a trigger pair must be told, whichever of
// them is the trigger.
TEST_F(PhysicsTest, TriggerEnterAndExitOnceAsBodyPasses) {
  auto* gate = Box({0, 0, 5}, {3, 3, 1}, 0, "gate");
  gate->GetComponent<BoxCollider>()->SetIsTrigger(true);
  auto* gateCounter = gate->AddComponent<Counter>();
  auto* ball = GameObject::Create("ball");
  ball->AddComponent<SphereCollider>()->SetRadius(0.5f);
  auto* rb = ball->AddComponent<Rigidbody>();
  rb->SetUseGravity(false);
  rb->SetVelocity({0, 0, 5});
  auto* ballCounter = ball->AddComponent<Counter>();
  // At 5 units a second the ball gets to about z = 10, well past the gate. It touches the gate
  // while its centre is between 4 and 6, about 0.4 seconds, which leaves time for several stay
  // callbacks.
  StepSeconds(2.0);
  EXPECT_GT(ball->transform()->position().z, 7.0f);
  EXPECT_EQ(gateCounter->enter, 1);
  EXPECT_EQ(gateCounter->exit, 1);
  EXPECT_GT(gateCounter->stay, 2);
  EXPECT_EQ(ballCounter->enter, 1);
  EXPECT_EQ(ballCounter->exit, 1);
  EXPECT_EQ(gateCounter->hitEnter, 0);
  EXPECT_NEAR(rb->velocity().z, 5.0f, 1e-3f);  // a trigger does not push
}

TEST_F(PhysicsTest, TriggerOnChildOfBodyFollowsIt) {
  auto* car = Box({0, 0, 0}, Vector3::one, 1.0f, "car");
  Body(car)->SetUseGravity(false);
  auto* sensor = GameObject::Create("sensor");
  sensor->transform()->SetParent(car->transform());
  sensor->transform()->SetLocalPosition({0, 0, 1});
  sensor->AddComponent<SphereCollider>()->SetIsTrigger(true);
  auto* counter = sensor->AddComponent<Counter>();
  Box({0, 0, 6}, {3, 3, 1}, 0, "wall");
  Body(car)->SetVelocity({0, 0, 5});
  StepSeconds(0.7);
  EXPECT_EQ(counter->enter, 1);
  // The sensor has no Rigidbody of its own, so its collider belongs to the one on its parent.
  EXPECT_EQ(sensor->GetComponent<Collider>()->attachedRigidbody(), Body(car));
}

TEST_F(PhysicsTest, CollisionCallbacksCarryOtherSideAndContacts) {
  auto* ground = Ground();
  ground->SetTag("Terrain");
  auto* box = Box({0, 2, 0}, Vector3::one, 1.0f);
  auto* counter = box->AddComponent<Counter>();
  StepSeconds(1.0);
  EXPECT_EQ(counter->hitEnter, 1);
  // Each side is told about the other: the box's Counter sees the ground, and the contact normal
  // points from the ground toward the box.
  EXPECT_EQ(counter->last.gameObject.get(), ground);
  EXPECT_TRUE(counter->last.gameObject->CompareTag("Terrain"));
  ASSERT_GT(counter->last.contactCount(), 0);
  EXPECT_NEAR(counter->last.GetContact(0).normal.y, 1.0f, 1e-3f);
  EXPECT_GT(counter->last.relativeVelocity.y, 2.0f);  // the ground comes up at the falling box
  // Throws the box upward so that the contact ends and the exit callback is due.
  Body(box)->SetVelocity({0, 5, 0});
  StepSeconds(0.3);
  EXPECT_EQ(counter->hitExit, 1);
}

TEST_F(PhysicsTest, LayerMatrixKeepsLayersApart) {
  Ground();
  auto* box = Box({0, 2, 0}, Vector3::one, 1.0f);
  box->SetLayer(10);
  Physics::IgnoreLayerCollision(0, 10);
  // Asked with the layers swapped, since ignoring a pair must hold in both orders.
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(10, 0));
  StepSeconds(1.0);
  // Resting on the ground would leave the centre at 0.5; a free fall of one second from 2 takes it
  // to about -2.9.
  EXPECT_LT(box->transform()->position().y, -1.0f);
}

TEST_F(PhysicsTest, MaterialsAverageBouncinessAndFriction) {
  auto* ground = Ground();
  // The ground has zero friction and bounciness, so whatever a pair shows is half of the other
  // object's value.
  ground->GetComponent<Collider>()->SetMaterial({0.0f, 0.0f, 0.0f});
  auto drop = [&](float x, float bounciness) {
    auto* ball = GameObject::Create("ball");
    ball->transform()->SetPosition({x, 2.5f, 0});
    auto* c = ball->AddComponent<SphereCollider>();
    c->SetMaterial({0.6f, 0.6f, bounciness});
    ball->AddComponent<Rigidbody>();
    return ball;
  };
  auto* dead = drop(0, 0.0f);
  auto* lively = drop(5, 1.0f);  // averages to 0.5 against the ground
  float peakDead = 0, peakLively = 0;
  bool bounced = false;
  for (int i = 0; i < 60; ++i) {
    Step(1);
    const float vy = Body(lively)->velocity().y;
    // The peak is recorded only after the ball has turned upward; otherwise its starting height of
    // 2.5 would win.
    if (vy > 0.1f) bounced = true;
    if (bounced) peakLively = std::max(peakLively, lively->transform()->position().y);
    // The fall of 2 takes about 0.64 seconds, or 32 steps of 0.02, so by step 40 the dead ball has
    // landed and its starting height no longer counts.
    if (i > 40) peakDead = std::max(peakDead, dead->transform()->position().y);
  }
  EXPECT_LT(peakDead, 0.52f);
  // Half the impact speed comes back: a quarter of the 2 m fall.
  EXPECT_NEAR(peakLively - 0.5f, 0.5f, 0.12f);

  // A box on frictionless ground keeps sliding; friction averages (0 + 0.6) / 2 = 0.3.
  auto* slider = Box({10, 0.5f, 0}, Vector3::one, 1.0f);
  slider->GetComponent<Collider>()->SetMaterial({0.6f, 0.6f, 0.0f});
  // Lets the box settle on the ground before it is pushed.
  StepSeconds(0.5);
  Body(slider)->SetVelocity({3, 0, 0});
  Step(10);
  // Ten steps of 0.02 make 0.2 seconds, so friction takes away about 0.59 and leaves roughly 2.41.
  const float expected = 3.0f - 0.3f * 9.81f * 0.2f;
  EXPECT_NEAR(Body(slider)->velocity().x, expected, 0.1f);
}

// The capsule covers the segment between its end centres plus the radius, in any direction.
TEST_F(PhysicsTest, CapsuleOverlapCoversItsSegmentAndRadius) {
  Box({0, 3, 0}, {1, 1, 1}, 0, "cube");
  // The cube spans 2.5 to 3.5 in y and -0.5 to 0.5 in x. In the two cases lying along X, the tip
  // reaches -0.8 + 0.5 = -0.3, inside the cube, or -1.2 + 0.5 = -0.7, short of it. The last case
  // has equal ends, so the segment has no direction and the query must act as a plain sphere,
  // whose lowest point is 4.5.
  const struct {
    Vector3 start, end;
    float radius;
    bool hit;
  } cases[] = {
      {{0, 0, 0}, {0, 2.2f, 0}, 0.5f, true},  // the top sphere reaches 2.7, into the cube's bottom at 2.5
      {{0, 0, 0}, {0, 1.8f, 0}, 0.5f, false},   {{-3, 3, 0}, {-0.8f, 3, 0}, 0.5f, true},  // lying along X
      {{-3, 3, 0}, {-1.2f, 3, 0}, 0.5f, false}, {{0, 5, 0}, {0, 5, 0}, 0.5f, false},      // a sphere above the cube
  };
  for (const auto& c : cases)
    EXPECT_EQ(Physics::CheckCapsule(c.start, c.end, c.radius), c.hit)
        << c.start.x << "," << c.start.y << " to " << c.end.x << "," << c.end.y;
}
