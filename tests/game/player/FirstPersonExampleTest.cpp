/*
 * Drives the touch-controlled example player through queued kit presses and axes, or through
 * direct calls, then steps the world and reads back its state. The fixture sets up kit controls,
 * link and player in that order, and the tests reach the player through example. Queued input
 * takes effect in a later step, so a press needs a Step before its result is read.
 */
#include "engine/input/ControlsKit.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Rigidbody.h"
#include "game/player/FirstPersonExample.h"
#include "tests/game/player/FirstPersonFixture.h"

using namespace engine;
using namespace game;
using game::Examples::FirstPersonExample;

namespace {

class TouchExample : public fp_testing::FirstPersonWorld {
 protected:
  void SetUp() override {
    FirstPersonWorld::SetUp();
    Floor();
    ControlsKit& kit = ControlsKit::Current();
    for (const char* b : {"jumpBtn", "fireBtn", "Action"}) kit.Add(b, KitControlType::Button);
    kit.Add("Touchpad", KitControlType::Touchpad);
    kit.Add("Joystick", KitControlType::Joystick);
    // Hooked up before the player exists, so a registration made at any moment from its creation
    // on is caught.
    FirstPersonLinks::setPlayerTransform = [this](Transform* t) { registered = t; };
    GameObject* go = Instantiate(FirstPersonContent::kExample, Vector3(0.f, 0.05f, 0.f));
    ASSERT_NE(go, nullptr);
    example = go->GetComponent<FirstPersonExample>();
    StepSeconds(0.3);
  }
  // A shot already marked for destruction no longer counts, even if its body can still be found.
  int Shots() const {
    int n = 0;
    for (Rigidbody* rb : FindObjectsOfType<Rigidbody>())
      if (rb->gameObject()->name() == "TestShot" && !rb->gameObject()->IsPendingDestroy()) ++n;
    return n;
  }
  // Returns the last match in search order, or null without shots. The cube check relies on the
  // newest body being listed last.
  GameObject* LastShot() const {
    GameObject* last = nullptr;
    for (Rigidbody* rb : FindObjectsOfType<Rigidbody>())
      if (rb->gameObject()->name() == "TestShot") last = rb->gameObject();
    return last;
  }

  FirstPersonExample* example = nullptr;
  Transform* registered = nullptr;
};

TEST_F(TouchExample, RegistersItselfAsTheSavedPlayerAndLooksUninverted) {
  EXPECT_EQ(registered, example->transform());
  auto* manager = example->gameObject()->GetComponent<BriskFPController::BriskInputManager>();
  EXPECT_EQ(manager->invertLook, Vector2(1.f, 1.f));
  EXPECT_FALSE(example->isCrouchedDown());
}

TEST_F(TouchExample, HeldFireThrowsEveryFifteenHundredthsAndJumpsSwitchTheShape) {
  ControlsKit::QueuePress("fireBtn");
  std::vector<int> shotFrames;
  int before = 0;
  // 20 steps of 0.02 s are 0.4 s, far below a shot's 3.5 s, so none expires here and a higher
  // count means a new throw.
  for (int frame = 0; frame < 20; ++frame) {
    Step();
    const int now = Shots();
    if (now > before) shotFrames.push_back(frame);
    before = now;
  }
  // 8 frames of 0.02 s are the first sum above 0.15 s.
  EXPECT_EQ(shotFrames, (std::vector<int>{0, 8, 16}));
  ASSERT_NE(LastShot(), nullptr);
  EXPECT_NE(LastShot()->GetComponent<SphereCollider>(), nullptr) << "spheres before the first jump";
  EXPECT_NE(LastShot()->GetComponent<Rigidbody>(), nullptr);
  ControlsKit::QueueRelease("fireBtn");
  Step();

  example->Jumping();
  Step();
  EXPECT_TRUE(example->shotIsCube());
  // The three spheres are still alive after this second, so the next LastShot has older shots to
  // pass over.
  StepSeconds(1.0);
  ControlsKit::QueuePress("fireBtn");
  Step();
  ControlsKit::QueueRelease("fireBtn");
  EXPECT_NE(LastShot()->GetComponent<BoxCollider>(), nullptr) << "cubes after it";
  StepSeconds(3.6);
  EXPECT_EQ(Shots(), 0) << "each shot lasts 3.5 s";
}

TEST_F(TouchExample, SensitivityZeroStillTurnsAtATenthTimesTwoAndPitchStopsAtSixty) {
  const float yaw = example->transform()->eulerAngles().y;
  ControlsKit::QueueAxes("Touchpad", {1.f, 0.f});
  Step();
  // 0.1 * 2 * 10 makes 2 degrees for this step. DeltaAngle keeps the difference right if yaw
  // passes 360.
  EXPECT_NEAR(Mathf::DeltaAngle(yaw, example->transform()->eulerAngles().y), 0.2f * 10.f, 1e-3f);
  EXPECT_GT(example->toolAngleOffset.x, 0.f) << "the held model tilts at 0.5 * 4 before easing back";
  EXPECT_LT(example->toolAngleOffset.x, 0.5f * 4.f);

  // Large enough to run into the limit within three steps, so the exact value shows a clamp.
  ControlsKit::QueueAxes("Touchpad", {0.f, 100.f});
  Step(3);
  EXPECT_FLOAT_EQ(example->pitch(), 60.f);
  ControlsKit::QueueAxes("Touchpad", {0.f, -100.f});
  Step(3);
  EXPECT_FLOAT_EQ(example->pitch(), -60.f);
  ControlsKit::QueueAxes("Touchpad", {0.f, 0.f});
  Step();
}

TEST_F(TouchExample, JumpWhileCrouchedStandsUpAndCrouchInTheAirDoesNothing) {
  auto* cc = example->gameObject()->GetComponent<CharacterController>();
  example->Crouch();
  StepSeconds(1.0);
  EXPECT_TRUE(example->isCrouching());
  EXPECT_NEAR(cc->height(), 1.5f, 0.01f);
  const float y = example->transform()->position().y;
  example->Jumping();
  StepSeconds(1.0);
  EXPECT_FALSE(example->isCrouching());
  EXPECT_NEAR(cc->height(), 1.8f, 0.01f);
  EXPECT_NEAR(example->transform()->position().y, y, 0.02f) << "stood up, did not jump";

  example->Jumping();
  Step(3);
  EXPECT_GT(example->transform()->position().y, y + 0.05f);
  example->Crouch();
  Step();
  EXPECT_FALSE(example->isCrouching()) << "no crouch in the air";
  StepSeconds(1.5);
  EXPECT_TRUE(example->isLanded);
}

TEST_F(TouchExample, SpeedAboveSevenRunsOnItsOwnAndTheFallRespawnNeedsABootstrap) {
  example->SetSpeed(7.f);
  EXPECT_FALSE(example->autoRun());
  example->SetSpeed(10.f);
  EXPECT_TRUE(example->autoRun());
  const float z = example->transform()->position().z;
  StepSeconds(0.5);
  // Speed 10 for 0.5 s is 5 units along z.
  EXPECT_NEAR(example->transform()->position().z - z, 5.f, 0.3f) << "auto-run at full forward";
  example->SetSpeed(0.f);

  // Outside the 80 by 80 floor, whose edges are at 40, and below -30, so nothing stops the fall.
  example->transform()->SetPosition({100.f, -40.f, 100.f});
  Step(3);  // no bootstrap in this scene: nothing happens
  int asked = 0;
  // Reports success without moving the player, who stays below -30 and so triggers one request in
  // each of the two steps.
  FirstPersonLinks::respawnPlayer = [&] {
    ++asked;
    return true;
  };
  Step(2);
  EXPECT_EQ(asked, 2) << "asked every frame below -30";
  example->Respawn();
  EXPECT_EQ(example->transform()->position(), Vector3(5029.f, 39.f, -847.f));
  EXPECT_EQ(example->velocity(), Vector3::zero);
}

}  // namespace
