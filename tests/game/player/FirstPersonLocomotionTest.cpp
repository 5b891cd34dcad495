/*
 * Checks the controller's movement in numbers: walk, run and crouch speeds, jumps, falls, ladders
 * and pushed bodies. The tests place a player, drive it by queued keys or by writing the input
 * fields, and compare speed or position after a known time. Fields are written with updateType
 * OFF, since the input manager's own reads would overwrite them. Tests with several cases either
 * make a new player for each or move the same one back to a start.
 */
#include <any>
#include <vector>

#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/player/Ladder.h"
#include "game/player/MotionMath.h"
#include "tests/game/player/FirstPersonFixture.h"

using namespace engine;
using namespace game::BriskFPController;

namespace {

class FirstPersonLocomotion : public fp_testing::FirstPersonWorld {
 protected:
  void SetUp() override {
    FirstPersonWorld::SetUp();
    Floor();
  }
};

TEST(MotionMath, DeadZoneRoundingAndAxisScaling) {
  // Magnitudes below the threshold become 0; one that equals it is kept.
  EXPECT_EQ(MotionMath::DeadZone(0.00005f, 0.0001f), 0.f);
  EXPECT_EQ(MotionMath::DeadZone(-0.0001f, 0.0001f), -0.0001f);
  EXPECT_EQ(MotionMath::DeadZone(0.5f, 0.0001f), 0.5f);
  // The expected values follow 1 + (factor - 1) * |axis|: 0.7 at half deflection loses half of 0.3
  // and gives 0.85, and a full negative axis gives the bare factor.
  EXPECT_FLOAT_EQ(MotionMath::ScaleByAxis(0.6f, -1.f), 0.6f);
  EXPECT_FLOAT_EQ(MotionMath::ScaleByAxis(0.7f, 0.f), 1.f);
  EXPECT_FLOAT_EQ(MotionMath::ScaleByAxis(0.7f, 0.5f), 0.85f);
  EXPECT_DOUBLE_EQ(MotionMath::RoundToDigits(0.0125, 3), 0.012);  // half to even
  EXPECT_DOUBLE_EQ(MotionMath::RoundToDigits(0.0135, 3), 0.014);
  EXPECT_FLOAT_EQ(MotionMath::RoundToDigits(1.23456f, 2), 1.23f);
}

TEST_F(FirstPersonLocomotion, FullInputFromRestGivesWalkSpeedInAnyDirection) {
  // Full deflection at once: the keys' axes ease in, so the values are set directly here.
  const Vector2 inputs[] = {{0.f, 1.f}, {0.f, -1.f}, {-1.f, 0.f}, {1.f, 0.f}};
  for (Vector2 in : inputs) {
    ASSERT_NE(Player({0.f, 0.05f, 0.f}), nullptr);
    ASSERT_TRUE(fp->isGrounded());
    // Keeps the manager from replacing the two values before the step uses them.
    input->updateType = UpdateType::OFF;
    input->moveHorizontal = in.x;
    input->moveVertical = in.y;
    Step();
    // One step from rest gives the plain walk speed in all four directions; the slower sideways
    // and backward speeds of the next test show up in steady walking.
    EXPECT_NEAR(HorizontalSpeed(), 4.25f, 0.02f) << in.x << "," << in.y;
    Object::Destroy(fp->gameObject());
    Step();
  }
}

TEST_F(FirstPersonLocomotion, SteadySpeedsByDirectionRunAndCrouch) {
  struct Case {
    const char* what;
    std::vector<KeyCode> keys;
    bool crouch;
    float speed;
  };
  // With 4.25 as walk speed, 2.55 is 0.6 of it, 2.975 is 0.7 and 1.9125 is 0.45. Running at 8.75
  // applies forwards and upright; the last two rows hold shift and stay at the slow speeds.
  const Case cases[] = {
      {"forwards", {KeyCode::W}, false, 4.25f},
      {"backwards", {KeyCode::S}, false, 2.55f},
      {"sideways", {KeyCode::D}, false, 2.975f},
      {"crouched", {KeyCode::W}, true, 1.9125f},
      {"running", {KeyCode::LeftShift, KeyCode::W}, false, 8.75f},
      {"no run backwards", {KeyCode::LeftShift, KeyCode::S}, false, 2.55f},
      {"no run crouched", {KeyCode::LeftShift, KeyCode::W}, true, 1.9125f},
  };
  for (const Case& c : cases) {
    ASSERT_NE(Player({0.f, 0.05f, 0.f}), nullptr);
    if (c.crouch) {
      Tap(KeyCode::C);
      Step(5);
      ASSERT_TRUE(fp->isCrouched()) << c.what;
    }
    for (KeyCode k : c.keys) Key(k, true);
    StepSeconds(1.0);
    EXPECT_NEAR(HorizontalSpeed(), c.speed, 0.03f) << c.what;
    EXPECT_EQ(fp->isRunning(), c.speed > 5.f) << c.what;
    for (KeyCode k : c.keys) Key(k, false);
    Step();
    // Removed before the next case, which places its player on the same spot.
    Object::Destroy(fp->gameObject());
    Step();
  }
}

TEST_F(FirstPersonLocomotion, JumpLeavesAtJumpForceFallsAtTwiceGravityAndIsNotSteered) {
  ASSERT_NE(Player(), nullptr);
  Key(KeyCode::Space, true);
  Step();
  Key(KeyCode::Space, false);
  // Allows five more steps for the jump to start, so a jump that never comes fails the ASSERT
  // instead of looping for ever.
  int guard = 0;
  while (!fp->isJumping() && guard++ < 5) Step();
  ASSERT_TRUE(fp->isJumping());
  EXPECT_FLOAT_EQ(fp->moveVelocity().y, 5.f);
  Key(KeyCode::W, true);  // air input does not steer
  Step();
  const float g = Physics::gravity().y * 2.f * Time::fixedDeltaTime();
  EXPECT_NEAR(fp->moveVelocity().y, 5.f + g, 1e-4f);
  // A second step shows that the pull is applied again and not once at take-off.
  const float before = fp->moveVelocity().y;
  Step();
  EXPECT_NEAR(fp->moveVelocity().y - before, g, 1e-4f) << "twice the engine gravity";
  EXPECT_LT(HorizontalSpeed(), 0.01f);
  StepSeconds(1.0);
  EXPECT_TRUE(fp->isGrounded());
  EXPECT_FALSE(fp->isJumping());
}

// Records the damage messages sent to the player object.
class DamageProbe : public Behaviour {
  TINKER_COMPONENT(DamageProbe)
 public:
  std::vector<int> received;
  void Awake() override {
    // any_cast throws unless the payload holds exactly an int.
    OnMessage("TakeDamage", [this](const std::any& a) { received.push_back(std::any_cast<int>(a)); });
  }
};

TEST_F(FirstPersonLocomotion, LongFallsSendTheDamageMessageByHeight) {
  // Short steps, so the height measured before the landing step is the whole fall.
  Time::SetFixedDeltaTime(0.002f);
  ASSERT_NE(Player(), nullptr);
  const float rest = fp->transform()->position().y;
  // Added after settling, so the short drop at creation leaves no entry.
  auto* probe = fp->gameObject()->AddComponent<DamageProbe>();
  struct Case {
    float height;
    std::vector<int> sent;
  };
  // A fall of 3 sends nothing; in the other two the whole height counts at 3.5 a unit: 4 gives 14
  // and 6 gives 21.
  const Case cases[] = {{3.f, {}}, {4.f, {14}}, {6.f, {21}}};
  for (const Case& c : cases) {
    probe->received.clear();
    fp->transform()->SetPosition({0.f, rest + c.height, 0.f});
    StepSeconds(1.5);
    ASSERT_TRUE(fp->isGrounded());
    EXPECT_EQ(probe->received, c.sent) << "fall of " << c.height;
  }
}

TEST_F(FirstPersonLocomotion, LandingFarBelowMovesThePlayerUpAndAFallWithoutEndDoesNot) {
  // Its top is at -80, so a player from -76 lands below the -70 limit.
  Floor({0.f, -80.5f, 0.f}, {20.f, 1.f, 20.f});
  ASSERT_NE(Player({0.f, -76.f, 0.f}), nullptr);
  StepSeconds(1.0);
  // The margin under 70 allows for the new fall that starts there.
  EXPECT_GT(fp->transform()->position().y, 60.f) << "landed below -70: placed at (0, 70, 0)";
  EXPECT_NEAR(fp->transform()->position().x, 0.f, 0.01f);

  Object::Destroy(fp->gameObject());
  Step();
  // x and z of 50 lie past both floors, whose edges are at 10 and 40, so no landing triggers the
  // move.
  ASSERT_NE(Player({50.f, -76.f, 50.f}), nullptr);  // nothing below
  StepSeconds(1.0);
  EXPECT_LT(fp->transform()->position().y, -76.f);
}

TEST_F(FirstPersonLocomotion, CrouchTogglesStandsUpOnJumpAndStaysDownUnderALowCeiling) {
  ASSERT_NE(Player(), nullptr);
  auto* cc = fp->gameObject()->GetComponent<CharacterController>();
  Tap(KeyCode::C);
  Step(3);
  EXPECT_TRUE(fp->isCrouched());
  EXPECT_FLOAT_EQ(cc->height(), fp->crouchHeight);
  const float y = fp->transform()->position().y;
  Tap(KeyCode::Space);
  Step(3);
  EXPECT_FALSE(fp->isCrouched()) << "jump while crouched stands up";
  EXPECT_FALSE(fp->isJumping());
  EXPECT_NEAR(fp->transform()->position().y, y, 0.02f);
  EXPECT_FLOAT_EQ(cc->height(), 1.8f);

  // A slab 1.5 m up: room for the crouched capsule, not for the standing one.
  GameObject* slab = GameObject::Create("LowCeiling");
  slab->transform()->SetPosition({6.f, 1.65f, 0.f});
  slab->AddComponent<BoxCollider>()->SetSize({3.f, 0.3f, 3.f});
  Tap(KeyCode::C);
  Step(3);
  ASSERT_TRUE(fp->isCrouched());
  fp->transform()->SetPosition({6.f, y, 0.f});
  Step(3);
  Tap(KeyCode::C);
  Step(3);
  EXPECT_TRUE(fp->isCrouched()) << "no room to stand";
  // A refused rise must not leave the toggle busy, or the later tap in the open could be ignored.
  EXPECT_FALSE(fp->crouchBusy());
  fp->transform()->SetPosition({0.f, y, 0.f});
  Step(3);
  Tap(KeyCode::C);
  Step(3);
  EXPECT_FALSE(fp->isCrouched());
}

TEST_F(FirstPersonLocomotion, LadderClimbsUpAndLookingDownReversesIt) {
  GameObject* go = GameObject::Create("Ladder");
  go->transform()->SetPosition({0.f, 2.5f, 1.f});
  go->AddComponent<BoxCollider>()->SetSize({1.2f, 5.f, 1.2f});
  go->AddComponent<Ladder>();
  // The wall the ladder leans on: in the air the climb also presses forward, against it.
  GameObject* wall = GameObject::Create("Wall");
  // The wall's face is at z = 1.7, just behind the ladder's box, which ends at 1.6.
  wall->transform()->SetPosition({0.f, 2.5f, 1.85f});
  wall->AddComponent<BoxCollider>()->SetSize({3.f, 5.f, 0.3f});
  // Starts inside the ladder's box, z 0.4 to 1.6, so climbing begins without a walk.
  ASSERT_NE(Player({0.f, 0.05f, 1.f}), nullptr);
  ASSERT_TRUE(fp->isClimbing());
  EXPECT_FALSE(fp->isFalling());
  input->updateType = UpdateType::OFF;  // the test sets the input values itself
  input->moveVertical = 1.f;
  // 4.25 * 0.8 is 3.4 a second, about 2 units in 0.6 s; the check asks for more than 1.
  StepSeconds(0.6);
  const float up = fp->transform()->position().y;
  EXPECT_GT(up, 1.f) << "climbing at 4.25 * 0.8 while looking level";

  input->lookVertical = -60.f;  // look down
  Step();
  // The field would go on turning the view in later steps, so it is cleared after one.
  input->lookVertical = 0.f;
  ASSERT_LE(fp->cameraTransform()->forward().y, -0.4f);
  StepSeconds(0.3);
  EXPECT_LT(fp->transform()->position().y, up - 0.3f) << "forward input climbs down while looking down";
  input->moveVertical = 0.f;
}

TEST_F(FirstPersonLocomotion, TimeScaleZeroMovesAndTurnsNothing) {
  ASSERT_NE(Player(), nullptr);
  const Vector3 at = fp->transform()->position();
  const Quaternion facing = fp->transform()->rotation();
  Time::SetTimeScale(0.f);
  Key(KeyCode::W, true);
  for (int i = 0; i < 20; ++i) {
    // New motion is queued for each step, so the exact equality below covers 20 frames of turning
    // as well as the held W.
    MouseMotion({30.f, 10.f});
    Step();
  }
  EXPECT_EQ(fp->transform()->position(), at);
  EXPECT_EQ(fp->transform()->rotation(), facing);
  EXPECT_EQ(fp->lookAngles(), Vector2::zero);
  Time::SetTimeScale(1.f);
}

TEST_F(FirstPersonLocomotion, WalkingPushesALooseBodyButNotAKinematicOne) {
  ASSERT_NE(Player(), nullptr);
  auto crate = [](Vector3 at, bool kinematic) {
    GameObject* go = GameObject::Create("Crate");
    go->transform()->SetPosition(at);
    go->AddComponent<BoxCollider>()->SetSize({0.8f, 0.8f, 0.8f});
    auto* rb = go->AddComponent<Rigidbody>();
    rb->SetIsKinematic(kinematic);
    return go;
  };
  GameObject* loose = crate({0.f, 0.4f, 1.5f}, false);
  GameObject* fixed = crate({4.f, 0.4f, 1.5f}, true);
  Step();
  Key(KeyCode::W, true);
  StepSeconds(1.0);
  Key(KeyCode::W, false);
  EXPECT_GT(loose->transform()->position().z, 1.7f);
  // Lines the player up with the kinematic crate at x = 4, which the first walk along x = 0 did
  // not touch.
  fp->transform()->SetPosition({4.f, 0.05f, 0.f});
  Step();
  Key(KeyCode::W, true);
  StepSeconds(1.0);
  EXPECT_NEAR(fixed->transform()->position().z, 1.5f, 1e-4f);
}

}  // namespace
