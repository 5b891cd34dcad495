/*
 * Measures the impulse ForcePushTool gives to whatever the view meets, or to the pusher on a miss.
 * Push charges the HUD slider by holding the action, then releases it together with the place
 * action that asks for a Use. The bodies float, so a velocity read a step later is the impulse
 * divided by the mass.
 */
#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/construction/Root.h"
#include "game/tools/ForcePushTool.h"
#include "tests/game/tools/GrabFixture.h"

using namespace engine;
using namespace game;

namespace {

// A local player who floats (no gravity, no input) so that a push shows as its speed alone.
class ForcePush : public tools_testing::GrabWorld {
 protected:
  // GrabWorld installs an inactive player as the local one; it is replaced here, before the tool
  // is equipped, by an active player with a body that can show recoil. The pusher stands well away
  // from the aimed lines, so it does not get in the way of a push.
  void SetUp() override {
    GrabWorld::SetUp();
    GameObject* go = GameObject::Create("Pusher");
    go->transform()->SetPosition(Vector3(20, 10, 0));
    pusherBody = go->AddComponent<Rigidbody>();
    pusherBody->SetMass(2.f);
    pusherBody->SetUseGravity(false);
    pusher = go->AddComponent<PlayerController>();
    pusher->gravityMultipier = 0.f;
    pusher->buildController = build;
    PlayerController::Instance = pusher;
    tool = Equip<ForcePushTool>(ItemKind::tool);
    tool->cameraTransform = camera;
  }
  // A push with the fill reached by holding the action for `seconds`.
  void Push(double seconds) {
    ControlsKit::QueuePress("Action");
    StepSeconds(seconds);
    // Only queued: the Step inside Tap delivers the release in the same frame as the place action,
    // while the slider still carries the charge.
    ControlsKit::QueueRelease("Action");
    Tap();
  }
  static Rigidbody* Floating(GameObject* go, float mass) {
    // A Root already has its body, a plain object gets one here.
    auto* body = go->GetComponent<Rigidbody>();
    if (!body) body = go->AddComponent<Rigidbody>();
    body->SetMass(mass);
    body->SetUseGravity(false);
    return body;
  }

  Rigidbody* pusherBody = nullptr;
  PlayerController* pusher = nullptr;
  std::shared_ptr<ForcePushTool> tool;
};

TEST_F(ForcePush, AFullChargeGivesAnImpulseOfTwentyAlongTheView) {
  struct Case {
    const char* what;
    float mass;
    bool root;
  };
  for (const Case& c : {Case{"a free Root of mass 2", 2.f, true}, Case{"a plain body of mass 4", 4.f, false}}) {
    SCOPED_TRACE(c.what);
    GameObject* target;
    if (c.root) {
      Root* crate = Machine(Vector3(0, 4, 0), c.mass);
      target = crate->gameObject();
    } else {
      target = GameObject::Create("Crate");
      target->transform()->SetPosition(Vector3(0, 4, 0));
      target->AddComponent<BoxCollider>();
    }
    Rigidbody* body = Floating(target, c.mass);
    Aim(Vector3(0, 4, -3), Vector3(0, 4, 0));
    // Longer than the second a full charge takes, so the fill is held at 1 and the impulse does
    // not depend on the exact frame count.
    Push(1.2);
    Step();
    // 20 / 2 = 10 for the Root and 20 / 4 = 5 for the plain body: an impulse, not a fixed change
    // of speed.
    EXPECT_NEAR(body->velocity().z, 20.f / c.mass, 0.05f);
    EXPECT_NEAR(pusherBody->velocity().magnitude(), 0.f, 1e-3f) << "a hit does not push the pusher back";
    // Both cases use the same spot; a target left behind would stand in the way of the next one's
    // push.
    Object::DestroyImmediate(target);
  }
}

TEST_F(ForcePush, AMissThrowsThePusherBackAndTheGroundStopsThePush) {
  Aim(Vector3(0, 4, -3), Vector3(0, 14, -3));
  Push(1.2);
  Step();
  // The player's own walking damping takes a few percent within the step.
  EXPECT_NEAR(pusherBody->velocity().y, -20.f / 2.f, 0.4f) << "backwards along the view: impulse -20";
  EXPECT_NEAR(pusherBody->velocity().z, 0.f, 1e-3f);

  // Without gravity the pusher would coast on with the recoil of the first half and spoil the
  // final check for zero speed.
  pusherBody->SetVelocity(Vector3::zero);
  Step();
  // The ground's part and the ground itself: nothing moves, nobody is pushed back.
  Aim(Vector3(0, 0.5f, -3), Vector3(0, 0.5f, 0));
  Push(1.2);
  Aim(Vector3(6, 2, 0), Vector3(6, -2, 0));
  Push(1.2);
  Step();
  // One reading serves both pushes: recoil from the first would point along -z and from the second
  // upwards, so they could not cancel out.
  EXPECT_NEAR(pusherBody->velocity().magnitude(), 0.f, 1e-3f);
  EXPECT_TRUE(block);
}

TEST_F(ForcePush, AnotherPlayerIsPushedThroughTheirController) {
  GameObject* other = GameObject::Create("OtherPlayer");
  other->transform()->SetPosition(Vector3(0, 4, 0));
  // Gives the aim something to hit; the other player has no other collider.
  other->AddComponent<CapsuleCollider>();
  Rigidbody* body = Floating(other, 1.f);
  other->AddComponent<PlayerController>()->gravityMultipier = 0.f;
  Aim(Vector3(0, 4, -3), Vector3(0, 4, 0));
  Push(1.2);
  Step();
  EXPECT_NEAR(body->velocity().z, 20.f, 0.8f) << "less the player's own damping";
}

TEST_F(ForcePush, ATapPushesAlmostNothing) {
  Root* crate = Machine(Vector3(0, 4, 0), 1.f);
  Rigidbody* body = Floating(crate->gameObject(), 1.f);
  Aim(Vector3(0, 4, -3), Vector3(0, 4, 0));
  Push(0.02);
  Step();
  // With a mass of 1 the speed equals the impulse, so the bounds place it above zero but under a
  // twentieth of the full 20.
  EXPECT_GT(body->velocity().z, 0.f);
  EXPECT_LT(body->velocity().z, 1.f);
}

}  // namespace
