/*
 * Drives one offline player through a small test scene and checks movement, jumping, crouching,
 * respawning and the return to the title. Each test loads the player with LoadWalk, places it with
 * Put, feeds keys or on-screen controls, and advances time with Step or StepSeconds before reading
 * the controller's state. Input is only queued, so checks on it come after at least one step. Some
 * tests write controller fields directly to isolate a single rule. The frame length is shared
 * fixture state, and a test that changes it sets it back.
 */
#include <memory>

#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/scene/SceneRegistry.h"
#include "game/construction/BuildController.h"
#include "game/world/MapsManager.h"
#include "tests/game/player/PlayerFixture.h"

using namespace engine;
using namespace game;

namespace {

class PlayerWalk : public player_testing::PlayerScene {
 protected:
  // Drops the player from 3 units up and returns the frame on which it touched the ground.
  int DropAndCountFramesToLanding(PlayerController* p) {
    Put(p, Vector3(0, 4, 0), 0.0);
    // Frames are counted from 1, as in the loop of the jump test, so the returned number can be
    // used there directly as a frame index.
    for (int f = 1; f < 200; ++f) {
      Step();
      if (p->wasGrounded) return f;
    }
    // A player that never lands within 199 frames gives -1, which also fails the caller's check
    // for more than 15 frames.
    return -1;
  }
};

TEST_F(PlayerWalk, StartsOnTheSpawnPointReleasedInTheFirstFrameAndWalksForwardAtItsSpeed) {
  PlayerController* p = LoadWalk();
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(p->init) << "offline the body is released in the first frame";
  EXPECT_FALSE(p->rigidbody()->isKinematic());
  StepSeconds(1.0);
  EXPECT_TRUE(p->isGrounded());
  EXPECT_NEAR(p->transform()->position().x, 0.f, 0.05f);
  EXPECT_NEAR(p->transform()->position().z, 0.f, 0.05f);

  Key(KeyCode::W, true);
  StepSeconds(2.0);
  const Vector3 v = p->rigidbody()->velocity();
  // Walking is a force working against drag, not a speed that is set, so the check allows a window
  // around maxSpeed.
  EXPECT_GT(v.z, 0.8f * p->maxSpeed) << "walking reaches about the top speed";
  EXPECT_LT(v.z, 1.4f * p->maxSpeed);
  EXPECT_NEAR(v.x, 0.f, 0.2f);
  EXPECT_NEAR(p->speed, Horizontal(v), 0.5f);
  EXPECT_GT(p->multiplayerAnimator()->GetFloat("Forward"), 0.1f);
  Key(KeyCode::W, false);
  StepSeconds(2.0);
  EXPECT_LT(Horizontal(p->rigidbody()->velocity()), 0.3f) << "drag stops the player on the ground";
  EXPECT_EQ(CountLogs(LogType::Error), 0);
}

TEST_F(PlayerWalk, JumpPressedJustBeforeLandingIsPerformedButNotWhenPressedTooEarly) {
  PlayerController* p = LoadWalk();
  ASSERT_NE(p, nullptr);
  StepSeconds(0.5);
  // The landing frame is measured once and then serves as the clock for both presses. This relies
  // on the same drop taking the same number of frames each time.
  const int landing = DropAndCountFramesToLanding(p);
  ASSERT_GT(landing, 15) << "the drop is long enough for both presses";
  StepSeconds(0.5);

  struct Case {
    double before;
    bool jumps;
  };
  for (Case c : {Case{0.05, true}, Case{0.2, false}}) {
    SCOPED_TRACE(c.before);
    Put(p, Vector3(0, 4, 0), 0.0);
    // Adding 0.5 before the cast rounds to the nearest frame. With frames of 0.02 s, 0.05 s gives
    // 2.5 + 0.5 = 3 frames before landing, and 0.2 s gives 10.5, cut to 10. A landing after frame
    // 15 keeps both presses inside the drop.
    const int pressAt = landing - static_cast<int>(c.before / frameDelta + 0.5);
    float maxUp = 0.f;
    for (int f = 1; f < landing + 15; ++f) {
      if (f == pressAt) p->Jump();
      Step();
      // Upward speed counts only in the 14 frames after the expected landing, so the result
      // reflects what happened once the player was down.
      if (f > landing) maxUp = std::max(maxUp, p->rigidbody()->velocity().y);
    }
    if (c.jumps)
      EXPECT_GT(maxUp, 2.f) << "the jump is carried out on landing";
    else
      EXPECT_LT(maxUp, 0.5f) << "the request ran out before landing";
    // Lets a jump end before the next case places the player again.
    StepSeconds(1.5);
  }
}

TEST_F(PlayerWalk, AirborneForceIsHalfTheGroundForceAndSidewaysInputKeepsForwardDirection) {
  PlayerController* p = LoadWalk();
  ASSERT_NE(p, nullptr);
  auto& stick = ControlsKit::Current().Add("Joystick", KitControlType::Joystick);
  stick.horizontalAxisName = "Horizontal";
  stick.verticalAxisName = "Vertical";
  // The stick vector has length 1 (0.36 + 0.64), so it is a full deflection in a slanted
  // direction.
  ControlsKit::QueueAxes("Joystick", Vector2(0.6f, 0.8f));
  // High in the air, with no ground contact and no friction: only the walking force acts sideways.
  auto push = [&](bool jumping) {
    Put(p, Vector3(0, 30, 0), 0.0);
    // The two runs differ only in this flag, so after a single step the ratio of their sideways
    // speeds is the ratio of the forces.
    p->isJumping = jumping;
    p->wasGrounded = false;
    Step();
    return Horizontal(p->rigidbody()->velocity());
  };
  const float full = push(false);
  const float half = push(true);
  // Stops before the division below if the walking force did nothing.
  ASSERT_GT(full, 0.1f);
  EXPECT_NEAR(half / full, 0.5f, 0.05f);

  ControlsKit::QueueAxes("Joystick", Vector2(1.f, 0.f));
  Step(2);
  EXPECT_FLOAT_EQ(p->moveDirection.x, 1.f);
  EXPECT_FLOAT_EQ(p->moveDirection.y, 1.f) << "the sign of a zero forward input is +1";
}

TEST_F(PlayerWalk, JoystickOfTheOnScreenKitMovesThePlayerAndActionReleasePlaces) {
  PlayerController* p = LoadWalk();
  ASSERT_NE(p, nullptr);
  ASSERT_TRUE(p->buildController);
  StepSeconds(0.5);
  auto& stick = ControlsKit::Current().Add("Joystick", KitControlType::Joystick);
  stick.horizontalAxisName = "Horizontal";
  stick.verticalAxisName = "Vertical";
  ControlsKit::Current().Add("Action", KitControlType::Button);
  ControlsKit::QueueAxes("Joystick", Vector2(-1.f, 0.f));
  StepSeconds(1.0);
  EXPECT_LT(p->transform()->position().x, -1.f) << "the stick walks the player to the left";
  // Press and release are checked apart, because a placement made on press would let the release
  // check pass as well.
  ControlsKit::QueuePress("Action");
  Step(2);
  EXPECT_FALSE(p->buildController->placeRequested);
  ControlsKit::QueueRelease("Action");
  Step(2);
  // Without a scene bootstrap the request stays pending.
  EXPECT_TRUE(p->buildController->placeRequested) << "the Action control places on release";
}

TEST_F(PlayerWalk, CrouchIsIgnoredInTheAirAndStandingUpIsRefusedUnderTheLowCeiling) {
  PlayerController* p = LoadWalk();
  ASSERT_NE(p, nullptr);
  Put(p, Vector3(0, 25, 0), 0.0);
  Key(KeyCode::C, true);
  Step();
  Key(KeyCode::C, false);
  StepSeconds(0.3);
  EXPECT_TRUE(p->crouchRequested);
  EXPECT_FALSE(p->isCrouched) << "no crouching while airborne";
  // The request outlives the fall, so it is dropped here to keep the landing from crouching the
  // player before the ground case begins.
  p->crouchRequested = false;
  // A free fall of 25 units takes about 2.3 s (the root of 50 / 9.81), so 3 s leaves time to land
  // despite drag.
  StepSeconds(3.0);
  ASSERT_TRUE(p->isGrounded());

  Put(p, Vector3(-6, 1, 0.5f));
  Key(KeyCode::C, true);
  Step();
  Key(KeyCode::C, false);
  StepSeconds(0.5);
  ASSERT_TRUE(p->isCrouched);
  EXPECT_LE(p->collider->localScale().y, 0.5f);
  EXPECT_TRUE(p->multiplayerAnimator()->GetBool("Crouch"));
  // Crouched walk in under the ceiling.
  Key(KeyCode::W, true);
  // The frame limit ends the walk if the player gets stuck, and the position check below then
  // reports it.
  for (int i = 0; i < 300 && p->transform()->position().z < 4.f; ++i) Step();
  Key(KeyCode::W, false);
  StepSeconds(1.0);
  ASSERT_GT(p->transform()->position().z, 3.f);
  // Confirms that the ceiling really is overhead, so that the refusal below has the intended
  // cause.
  ASSERT_FALSE(p->canStand());
  p->Jump();  // crouched, jump asks to stand up
  StepSeconds(0.5);
  // The refused request is used up, not kept waiting.
  EXPECT_FALSE(p->crouchRequested);
  EXPECT_TRUE(p->isCrouched) << "standing up is refused under the ceiling";
  EXPECT_LE(p->collider->localScale().y, 0.5f);

  Put(p, Vector3(-6, 1, 0.5f), 0.5);
  EXPECT_FALSE(p->isCrouched) << "in the open the player stands up again";
  EXPECT_GE(p->collider->localScale().y, 1.f);
}

TEST_F(PlayerWalk, FallingBelowTheWorldOrIntoTheBorderRespawnsAtTheSpawnPointBehindTheFlash) {
  PlayerController* p = LoadWalk();
  ASSERT_NE(p, nullptr);
  StepSeconds(0.5);
  GameObject* spawn = GameObject::FindWithTag("SpawnPoint");
  ASSERT_NE(spawn, nullptr);
  spawn->transform()->SetPosition(Vector3(3, 1, -3));  // cached spawn points follow their object

  // The first place is far below the ground, the second at normal height inside the border, so
  // each of the two triggers is tried alone.
  for (Vector3 at : {Vector3(40, -36, 0), Vector3(20, 1, 0)}) {
    SCOPED_TRACE(at.y);
    // Flashes are compared with a count taken in each round, so the first respawn doesn't affect
    // the second check.
    const int before = flashes;
    // A view direction unlike the expected one, so the angle read later must come from the
    // respawn.
    p->playerLook()->angleOfSight = Vector3(20, 10, 0);
    Put(p, at, 0.0);
    Step(3);
    EXPECT_EQ(flashes, before + 1);
    EXPECT_LT(Vector3::Distance(p->transform()->position(), Vector3(3, 1, -3)), 0.6f);
    EXPECT_EQ(p->playerLook()->angleOfSight, Vector3(0, 90, 0));
    StepSeconds(0.5);
  }

  // Without an active spawn point the fallback position is used.
  spawn->SetActive(false);
  // With the object inactive and the cached pointer cleared, neither the cache nor a search can
  // supply a point. No frame runs before the exact comparison, so gravity can't move the player
  // off the fallback.
  p->spawnPoint = nullptr;
  p->Respawn();
  EXPECT_EQ(p->transform()->position(), Vector3(5029.f, 40.51f, -847.f));
}

TEST_F(PlayerWalk, PendingCrouchSurvivesPlainRespawnButNotRespawnAtAPosition) {
  PlayerController* p = LoadWalk();
  ASSERT_NE(p, nullptr);
  // No frame is stepped in this test, so only the two forms of Respawn can change the flag.
  p->crouchRequested = true;
  p->Respawn();
  EXPECT_TRUE(p->crouchRequested);
  p->Respawn(Vector3(2, 1, 2));
  EXPECT_FALSE(p->crouchRequested);
  EXPECT_EQ(p->transform()->position(), Vector3(2, 1, 2));
}

TEST_F(PlayerWalk, RunningIgnoresTheStickAndShiftReleaseRestoresTheWalkingSpeed) {
  PlayerController* p = LoadWalk();
  ASSERT_NE(p, nullptr);
  StepSeconds(0.5);
  Key(KeyCode::LeftShift, true);
  Key(KeyCode::D, true);
  StepSeconds(1.0);
  EXPECT_TRUE(p->isRunning);
  EXPECT_FLOAT_EQ(p->maxSpeed, p->baseSpeed * 1.5f);
  EXPECT_GT(p->rigidbody()->velocity().z, 5.f) << "running goes forward";
  // D is held for the whole second, so the missing sideways speed means the input was ignored.
  EXPECT_NEAR(p->rigidbody()->velocity().x, 0.f, 0.3f) << "the sideways key is ignored";
  Key(KeyCode::LeftShift, false);
  Key(KeyCode::D, false);
  Step();
  EXPECT_FALSE(p->isRunning);
  EXPECT_FLOAT_EQ(p->maxSpeed, p->baseSpeed);
}

TEST_F(PlayerWalk, ExtraGravityDoesNotDependOnTheFrameRate) {
  PlayerController* p = LoadWalk();
  ASSERT_NE(p, nullptr);
  p->gravityMultipier = 2.f;
  float fallen[2];
  int i = 0;
  // The same 0.8 s is run as 80 short frames and then as 20 long ones. A pull applied per frame
  // without regard to its length would make the distances differ widely.
  for (double dt : {1.0 / 100.0, 1.0 / 25.0}) {
    Put(p, Vector3(0, 30, 0), 0.0);
    frameDelta = dt;
    StepSeconds(0.8);
    fallen[i++] = 30.f - p->transform()->position().y;
    // Restored inside the loop, so the next Put runs with the normal frame length.
    frameDelta = 0.02;
  }
  EXPECT_NEAR(fallen[0], fallen[1], 0.15f * fallen[0]);
  // 0.64 is 0.8 squared. The plain fall is 0.5 * 9.81 * 0.64, about 3.14 units, and the bound is
  // twice that, about 6.28.
  EXPECT_GT(fallen[0], 0.5f * 2.f * 9.81f * 0.64f) << "more than twice the plain fall, despite the air drag";
}

TEST_F(PlayerWalk, IsntMobileFollowsThePlatformThePlayerAndItsForcedTouchLayout) {
  EXPECT_FALSE(PlayerController::isntMobile()) << "false on desktop before the player exists";
  PlayerController* p = LoadWalk();
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(PlayerController::isntMobile());
  p->forceMobileInput = true;
  EXPECT_FALSE(PlayerController::isntMobile());
  // The forced layout is taken back first, so the platform alone decides the last check.
  p->forceMobileInput = false;
  Platform::SetPlatform(RuntimePlatform::Phone);
  EXPECT_FALSE(PlayerController::isntMobile()) << "never on a phone";
}

TEST_F(PlayerWalk, DestroyedInTheWorldReturnsToTheTitleButAnUnloadDoesNot) {
  // The registered scene callback can outlive this test body. Its own shared pointer keeps the
  // counter alive, where a captured reference to a local would dangle.
  auto titles = std::make_shared<int>(0);
  SceneRegistry::Register("Menu", 0, [titles] { ++*titles; });
  const int& toTitle = *titles;
  GameObject::Create("MapsManager")->AddComponent<MapsManager>();
  LoadWalk();
  SceneManager::LoadScene("test_walk");
  StepSeconds(1.0);
  EXPECT_EQ(toTitle, 0) << "a scene unload is no death";
  // The reload replaced the player that LoadWalk returned, so the new one is fetched from the
  // static instance.
  PlayerController* p = PlayerController::Instance.get();
  ASSERT_NE(p, nullptr);
  Object::Destroy(p->gameObject());
  StepSeconds(1.0);
  EXPECT_EQ(toTitle, 1) << "the maps list takes the game to the title";
  EXPECT_EQ(SceneManager::GetActiveScene().name, "Menu");
}

}  // namespace
