#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Camera.h"
#include "game/player/PlayerAudio.h"
#include "tests/game/player/PlayerFixture.h"

using namespace engine;
using namespace game;

namespace {

class PlayerLookAudio : public player_testing::PlayerScene {
 protected:
  int StepsPlayed() const {
    int n = 0;
    for (auto& r : AudioSystem::Current().played())
      if (r.clip.rfind("step", 0) == 0) ++n;
    return n;
  }
};

TEST_F(PlayerLookAudio, SetEulerFoldsPitchesAboveNinetyIntoNegativeAngles) {
  PlayerController* p = LoadWalk();
  ASSERT_NE(p, nullptr);
  PlayerLook* look = p->playerLook();
  struct Case {
    float in, out;
  };
  for (Case c : {Case{350, -10}, Case{90, 90}, Case{10, 10}, Case{270, -90}, Case{-20, -20}}) {
    look->SetEuler(Vector3(c.in, 45, 0));
    EXPECT_FLOAT_EQ(look->angleOfSight.x, c.out) << c.in;
    EXPECT_FLOAT_EQ(look->angleOfSight.y, 45);
  }
}

TEST_F(PlayerLookAudio, RotateTurnsViewAndToolSwayThatClampsAndDecays) {
  PlayerController* p = LoadWalk();
  ASSERT_NE(p, nullptr);
  PlayerLook* look = p->playerLook();
  look->SetEuler(Vector3::zero);
  look->toolsAngleOfSight = Vector2::zero;
  look->Rotate(10, 0);
  EXPECT_FLOAT_EQ(look->angleOfSight.y, 0.5f);
  EXPECT_FLOAT_EQ(look->toolsAngleOfSight.y, 0.1f);
  StepSeconds(1.0);
  EXPECT_NEAR(look->toolsAngleOfSight.y, 0.f, 1e-3f) << "the yaw sway returns to rest";
  EXPECT_NEAR(p->body->localEulerAngles().y, 0.5f, 1e-3f) << "the body turns with the yaw";

  for (int i = 0; i < 200; ++i) look->Rotate(0, 20);  // a long upward movement
  Step();
  EXPECT_FLOAT_EQ(look->angleOfSight.x, -90.f);
  EXPECT_FLOAT_EQ(look->toolsAngleOfSight.x, -9.f) << "the tools stay tilted";
  StepSeconds(0.5);
  EXPECT_FLOAT_EQ(look->toolsAngleOfSight.x, -9.f);
  EXPECT_NEAR(Quaternion::Angle(look->camera->localRotation(), Quaternion::Euler(-90, 0, 0)), 0.f, 0.1f);

  for (int i = 0; i < 100; ++i) look->Rotate(100, 0);  // turning on the spot
  Step();
  EXPECT_GT(look->angleOfSight.y, 360.f) << "the yaw is not wrapped";
}

TEST_F(PlayerLookAudio, MouseLooksWhileTheCursorIsLockedUnlessTheMiddleButtonIsHeld) {
  PlayerController* p = LoadWalk();
  ASSERT_NE(p, nullptr);
  ASSERT_EQ(Cursor::lockState(), CursorLockMode::Locked) << "desktop locks the cursor at start";
  PlayerLook* look = p->playerLook();
  const float yaw = look->angleOfSight.y;
  InputEvent e;
  e.type = InputEvent::Type::MouseMotion;
  e.delta = Vector2(5, 0);
  InputSystem::Current().Queue(e);
  Step();
  EXPECT_GT(look->angleOfSight.y, yaw);
  const float turned = look->angleOfSight.y;
  Key(KeyCode::Mouse2, true);
  Step();
  InputSystem::Current().Queue(e);
  Step();
  EXPECT_FLOAT_EQ(look->angleOfSight.y, turned) << "the middle button freezes the look";
}

TEST_F(PlayerLookAudio, RemoteCopyCameraStaysOffAndLocalListenerIsPlain) {
  PlayerController* p = LoadWalk();
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(p->camera->enabled());
  EXPECT_EQ(p->camera->gameObject()->tag(), "MainCamera");
  p->playerLook()->SetCameraActive(false);
  EXPECT_FALSE(p->camera->enabled());
  EXPECT_FALSE(p->camera->GetComponent<AudioListener>()->enabled());
  EXPECT_FLOAT_EQ(p->playerAudio->audioSource()->spatialBlend, 0.f);
  EXPECT_EQ(PlayerAudio::Instance.get(), p->playerAudio.get());
}

TEST_F(PlayerLookAudio, FootstepsArePausedForAFifthOfASecondAndNeverRepeatAClip) {
  PlayerController* p = LoadWalk();
  ASSERT_NE(p, nullptr);
  PlayerAudio* audio = p->playerAudio.get();
  ASSERT_NE(audio, nullptr);
  audio->debug = true;
  AudioSystem::Current().ClearRecord();
  audio->playerController = nullptr;  // before the player registers, speed does not gate
  audio->Footstep();
  StepSeconds(0.1);
  audio->Footstep();
  EXPECT_EQ(StepsPlayed(), 1) << "0.1 s apart: one footstep";
  EXPECT_TRUE(Logged("Blocked footstep"));
  StepSeconds(0.3);
  audio->Footstep();
  ASSERT_EQ(StepsPlayed(), 2) << "0.3 s apart: two";
  std::vector<std::string> clips;
  for (auto& r : AudioSystem::Current().played())
    if (r.clip.rfind("step", 0) == 0) clips.push_back(r.clip);
  EXPECT_NE(clips[0], clips[1]);

  audio->playerController = p;
  StepSeconds(0.5);
  p->speed = 0.f;
  audio->Footstep();
  EXPECT_EQ(StepsPlayed(), 2) << "standing still makes no footstep";
}

TEST_F(PlayerLookAudio, WalkingAvatarFiresFootstepsAndPlayIgnoresIndexesOutsideTheList) {
  PlayerController* p = LoadWalk();
  ASSERT_NE(p, nullptr);
  AudioSystem::Current().ClearRecord();
  Key(KeyCode::W, true);
  StepSeconds(3.0);
  EXPECT_GE(StepsPlayed(), 2) << "the walk cycle's events sound footsteps";
  const size_t before = AudioSystem::Current().played().size();
  p->playerAudio->Play(-1);
  p->playerAudio->Play(static_cast<int>(p->playerAudio->sounds.size()));
  EXPECT_EQ(AudioSystem::Current().played().size(), before);
}

}  // namespace

#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIFactory.h"
#include "game/player/TouchLook.h"

namespace {

class PlayerTouchLook : public player_testing::PlayerScene {
 protected:
  void Touch(InputEvent::Type type, Vector2 at, int finger) {
    InputEvent e;
    e.type = type;
    e.position = at;
    e.fingerId = finger;
    InputSystem::Current().Queue(e);
    Step();
  }
};

TEST_F(PlayerTouchLook, DraggingAFingerOverThePadTurnsTheView) {
  Screen::SetResolution(1280, 720);
  SceneManager::LoadScene("test_walk");
  Canvas* canvas = UIFactory::CreateCanvas("HUD");
  canvas->scaleMode = ScaleMode::ConstantPixelSize;
  Image* area = UIFactory::CreateImage("LookArea", canvas->transform(), Color(1, 1, 1, 0.01f));
  area->GetComponent<RectTransform>()->SetSizeDelta({600.f, 400.f});
  auto* pad = area->gameObject()->AddComponent<TouchLook>();
  Step(3);
  PlayerController* p = PlayerController::Instance.get();
  ASSERT_NE(p, nullptr);
  ASSERT_EQ(pad->multiplayerLook.get(), p->playerLook()) << "the look hands itself to the scene's pads";
  const float yaw = p->playerLook()->angleOfSight.y;
  Touch(InputEvent::Type::TouchDown, {640, 360}, 0);
  for (int i = 1; i <= 5; ++i) Touch(InputEvent::Type::TouchMove, {640.f + 20.f * i, 360}, 0);
  Touch(InputEvent::Type::TouchUp, {740, 360}, 0);
  EXPECT_GT(p->playerLook()->angleOfSight.y, yaw + 1.f) << "a drag to the right turns right";
}

TEST_F(PlayerTouchLook, TwoFingersZoomTheVehicleCameraOnlyWhenTheLastOneMoves) {
  GameObject* go = GameObject::Create("Pad");
  auto* pad = go->AddComponent<TouchLook>();
  pad->zoom = true;
  float zoom = 0.f;
  int rotations = 0;
  bool active = true;
  pad->cameraRotate = [&](float, float) { ++rotations; };
  pad->cameraActive = [&] { return active; };
  pad->cameraAddZoom = [&](float z) { zoom += z; };
  PointerEventData a, b;
  a.pointerId = 0;
  a.position = {100, 100};
  b.pointerId = 1;
  b.position = {200, 100};
  pad->OnPointerDown(a);
  pad->OnPointerDown(b);
  EXPECT_FLOAT_EQ(pad->pinchDistance, 100.f);
  a.position = {90, 100};
  a.delta = {-10, 0};
  pad->OnDrag(a);
  EXPECT_EQ(rotations, 0);
  EXPECT_FLOAT_EQ(zoom, 0.f) << "the first finger neither turns nor zooms";
  b.position = {240, 100};
  b.delta = {40, 0};
  pad->OnDrag(b);
  EXPECT_FLOAT_EQ(zoom, (100.f - 150.f) / 50.f) << "spreading lowers the zoom";
  active = false;
  pad->OnDrag(b);
  EXPECT_EQ(rotations, 1) << "an inactive camera is turned, not zoomed";
  pad->OnPointerUp(b);
  active = true;
  pad->OnDrag(a);
  EXPECT_EQ(rotations, 2) << "one finger only turns";
}

}  // namespace
