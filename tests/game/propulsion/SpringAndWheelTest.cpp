/*
 * Checks two small propulsion scripts in a stepped world: a spring that stretches itself to a
 * target's point, and a wheel script that turns a Rigidbody. Each test builds its objects, steps
 * the world so that the scripts run, then reads the transform or body they changed.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "game/propulsion/PhysicWheel.h"
#include "game/propulsion/SpringScript.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using namespace game;

namespace {

class SpringAndWheel : public testing_support::TestWorld {
 protected:
  // The spring hangs under a mount so that it has a parent whose up axis it can fall back on when
  // no target is set.
  SpringScript* Spring(const Vector3& at) {
    GameObject* parent = GameObject::Create("Mount");
    parent->transform()->SetPosition(at);
    GameObject* spring = GameObject::Create("Spring");
    spring->transform()->SetParent(parent->transform(), false);
    return spring->AddComponent<SpringScript>();
  }
};

TEST_F(SpringAndWheel, ASpringSpansToItsTargetsPointOrStandsAtUnitLength) {
  struct Case {
    const char* name;
    bool target;
    Vector3 point;
    float length;
  };
  for (const Case& c : {Case{"no target: along the parent's up axis", false, Vector3::zero, 1.f},
                        Case{"a target point 3 above", true, Vector3(0, 3, 0), 3.f},
                        Case{"a point on the spring itself: flat", true, Vector3::zero, 0.f}}) {
    SpringScript* s = Spring(Vector3(0, 10, 0));
    if (c.target) {
      GameObject* t = GameObject::Create("Target");
      t->transform()->SetPosition(Vector3(0, 10, 0));
      s->target = t->transform();
      s->position = c.point;
    }
    Step(3);
    EXPECT_NEAR(s->distance, c.length, 1e-4f) << c.name;
    EXPECT_NEAR(s->transform()->localScale().y, c.length, 1e-4f) << c.name;
    EXPECT_EQ(s->transform()->localScale().x, 1.f);
  }
  // The target lies 2 to the side (22 - 20), so the length must be 2 and the spring's up axis must
  // swing from +y to +x.
  SpringScript* sideways = Spring(Vector3(20, 0, 0));
  GameObject* t = GameObject::Create("Target");
  t->transform()->SetPosition(Vector3(22, 0, 0));
  sideways->target = t->transform();
  Step(3);
  EXPECT_NEAR(sideways->distance, 2.f, 1e-4f);
  EXPECT_NEAR(Vector3::Dot(sideways->transform()->up(), Vector3::right), 1.f, 0.02f) << "it turns to the point";
}

TEST_F(SpringAndWheel, APhysicsWheelSpinsAlikeWhateverItsMass) {
  for (float mass : {0.5f, 20.f}) {
    GameObject* go = GameObject::Create("Wheel");
    auto* body = go->AddComponent<Rigidbody>();
    body->SetMass(mass);
    // Gravity and angular drag are off so that the script alone decides the spin.
    body->SetUseGravity(false);
    body->SetAngularDrag(0.f);
    go->transform()->SetRotation(Quaternion::Euler(0, 0, 90));  // its local x points up
    // The speed is given in the wheel's own axes: with local x turned up, 2 about x is read back
    // as 2 about world y, for 0.5 kg as for 20 kg.
    go->AddComponent<PhysicWheel>()->speed = Vector3(2, 0, 0);
    StepSeconds(1);
    EXPECT_NEAR(body->angularVelocity().y, 2.f, 0.1f) << mass;
  }
  GameObject* still = GameObject::Create("Still");
  auto* body = still->AddComponent<Rigidbody>();
  body->SetUseGravity(false);
  still->AddComponent<PhysicWheel>();
  StepSeconds(1);
  EXPECT_EQ(body->angularVelocity(), Vector3::zero);
}

}  // namespace
