/*
 * Tests the cameras of a seated driver, from the switching between views to the motion of the
 * follow camera. The scene tests load the driving scene first, and most then put the player in a
 * seat held still by a kinematic body, so that measured motion comes from the cameras. They change
 * state through direct calls, key presses or queued on-screen buttons, step the simulation and
 * read back the rig's index, the active cameras and their transforms. The angle clamping is
 * checked alone, without a scene.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Time.h"
#include "game/construction/BuildController.h"
#include "tests/game/propulsion/VehicleFixture.h"

using engine::GameObject;
using engine::KeyCode;
using engine::Quaternion;
using engine::Vector3;
using game::RyCameraController;
using RT = game::RyCameraController::RotationType;

namespace {

class CameraRig : public vehicle_testing::VehicleScene {
 protected:
  // A seat on a kinematic block at `at`, entered by the local player.
  game::DriverSeat* EnterSeat(const Vector3& at) {
    // The root is kinematic so that gravity and contacts can't move the seat; the camera distances
    // measured later rely on that.
    game::Root* root = game::Root::Create(at, Quaternion::identity);
    root->rigidbody()->SetIsKinematic(true);
    game::MultiBlock* m = Part("blocks/driverseat", at);
    EXPECT_TRUE(m->SetRoot(root, true));
    auto* seat = m->GetComponent<game::DriverSeat>();
    game::CarController::Enter(seat);
    // One frame runs before returning, so callers see the rig and cameras after they have reacted
    // to the entry.
    Step();
    return seat;
  }
};

TEST(CameraRigMath, ClampAngleWrapsOnceThenClamps) {
  struct Case {
    float angle, min, max, expected;
  };
  // One full turn at most is added or taken away before the clamp: -400 becomes -40 and 370
  // becomes 10, both within range, while 30 needs no turn and is cut to 20. The last case shows
  // the limit: -730 becomes -370 and stays there, where repeated wrapping would give -10.
  for (const Case& c : {Case{-400.f, -65.f, 65.f, -40.f}, Case{370.f, 0.f, 80.f, 10.f}, Case{30.f, -20.f, 20.f, 20.f},
                        Case{-730.f, -400.f, 400.f, -370.f}})
    EXPECT_FLOAT_EQ(RyCameraController::ClampAngle(c.angle, c.min, c.max), c.expected) << c.angle;
}

TEST_F(CameraRig, EnteringStartsInTheFollowCameraAndChangeCameraCycles) {
  game::PlayerController* p = LoadDriving();
  game::DriverSeat* seat = EnterSeat({10.f, 1.f, -10.f});
  EXPECT_EQ(rig->driverSeat.get(), seat);
  EXPECT_EQ(rig->index, 0);
  EXPECT_TRUE(followCamera->gameObject()->activeSelf());
  EXPECT_FALSE(p->camera->enabled()) << "the player's own camera is off at index 0";
  EXPECT_EQ(rig->transform()->parent(), seat->transform()) << "the rig rides at the seat";
  EXPECT_EQ(rig->FPCamera->localPosition(), seat->FPCAmeraPos);

  rig->ChangeCamera();
  EXPECT_EQ(rig->index, 1);
  EXPECT_FALSE(followCamera->gameObject()->activeSelf());
  EXPECT_TRUE(p->camera->enabled()) << "first person: the player's own camera";
  rig->ChangeCamera();
  EXPECT_EQ(rig->index, 0) << "from the last back to the follow camera";
  EXPECT_TRUE(followCamera->gameObject()->activeSelf());

  engine::ControlsKit::Current().Add("ChangeCamera", engine::KitControlType::Button);
  engine::ControlsKit::QueuePress("ChangeCamera");
  Step();
  EXPECT_EQ(rig->index, 1) << "the on-screen button while seated";
  engine::ControlsKit::QueueRelease("ChangeCamera");
  Step();

  Key(KeyCode::E, true);
  Step();
  Key(KeyCode::E, false);
  Step();
  EXPECT_EQ(p->transform()->parent(), nullptr) << "E leaves the vehicle";
  // Index 0 also stands for the rig at rest, so the index alone doesn't tell whether the follow
  // camera is on: here it is off and the player's own camera draws.
  EXPECT_EQ(rig->index, 0);
  EXPECT_FALSE(followCamera->gameObject()->activeSelf());
  EXPECT_TRUE(p->camera->enabled());
  EXPECT_TRUE(walking->activeSelf());
}

TEST_F(CameraRig, WithoutAFollowCameraNothingSwitchesAndAnEmptyListSelectsZero) {
  GameObject* go = GameObject::Create("Rig");
  auto* r = go->AddComponent<RyCameraController>();
  // An index other than 0 or 1 shows that the call left it alone, rather than resetting it or
  // accepting the new value.
  r->index = 3;
  r->SetCameraTo(1);
  EXPECT_EQ(r->index, 3);
  LoadDriving();
  rig->cameras.clear();
  rig->index = 0;
  rig->ChangeCamera();
  EXPECT_EQ(rig->index, 0);
  Step(2);  // nothing to step
}

TEST_F(CameraRig, EveryRotationTypeRunsAndTheBehavioursTheirOwnWay) {
  LoadDriving();
  game::DriverSeat* seat = EnterSeat({10.f, 1.f, -10.f});
  (void)seat;
  // A second rig with one camera per type, seated like the scene's.
  GameObject* rigObject = GameObject::Create("EightRig");
  rigObject->transform()->SetPosition({0.f, 5.f, 0.f});
  // Kept inactive while it is filled in, because the rig sets up its cameras on activation and has
  // to find the complete list then.
  rigObject->SetActive(false);
  auto* r = rigObject->AddComponent<RyCameraController>();
  r->cameraController = followCamera;
  r->driverSeat = seat;
  r->ajustTheLayers = true;
  std::vector<engine::Camera*> cams;
  for (int k = 0; k < 8; ++k) {
    GameObject* c = GameObject::Create("Cam" + std::to_string(k));
    c->transform()->SetParent(rigObject->transform(), false);
    c->transform()->SetLocalPosition({0.f, 1.f, -6.f});
    cams.push_back(c->AddComponent<engine::Camera>());
    // The cast relies on the rotation types being numbered from 0 to 7, which also makes each
    // camera's index equal to its type's number.
    r->cameras.push_back({cams.back(), static_cast<RT>(k)});
  }
  // A ninth entry with no camera, at index 8, checks that setup reports the gap and that the rig
  // can still stand on it.
  r->cameras.push_back({nullptr, RT::Stop});
  logs.clear();
  rigObject->SetActive(true);
  EXPECT_TRUE(Logged("There is no camera associated with the index 8"));
  EXPECT_EQ(rigObject->layer(), 2) << "layer adjustment";
  ASSERT_TRUE(r->followAnchors[2]);
  EXPECT_EQ(r->followAnchors[2]->name(), "positionFollowPlayerCamera2");
  ASSERT_TRUE(r->straightStopAnchors[5]);
  EXPECT_EQ(r->straightStopAnchors[5]->transform()->parent(), rigObject->transform());
  // The camera starts about 6.1 from the rig (1 up, 6 back), yet the stored distance is 5.
  EXPECT_EQ(r->orbitDistances[3], 5.f);

  for (int k = 0; k < 8; ++k) {
    EXPECT_EQ(r->index, k);
    engine::Transform* ct = cams[k]->transform();
    const Vector3 before = ct->position();
    StepSeconds(1.0);
    const Vector3 toRig = (rigObject->transform()->position() - ct->position()).normalized();
    switch (static_cast<RT>(k)) {
      case RT::LookAtThePlayer:
      case RT::FollowPlayer:
        EXPECT_GT(Vector3::Dot(ct->forward(), toRig), 0.99f) << k << " looks at the rig";
        break;
      case RT::Stop:
        EXPECT_EQ(ct->position(), before);
        break;
      case RT::Orbital:
        EXPECT_NEAR(Vector3::Distance(ct->position(), rigObject->transform()->position()), 5.f, 1.f)
            << "orbits at the least distance";
        break;
      // The remaining types have no position checked; they only have to run for a second.
      default:
        break;
    }
    r->ChangeCamera();
  }
  EXPECT_EQ(r->index, 8);
  StepSeconds(0.2);  // an entry without a camera: nothing steps
  r->ChangeCamera();
  EXPECT_EQ(r->index, 0);
}

TEST_F(CameraRig, TheFollowCameraTrailsTheSeatAndSwingsBackAfterASecond) {
  LoadDriving();
  engine::PlayerPrefs::SetFloat("Sensivity", 10.f);
  game::DriverSeat* seat = EnterSeat({10.f, 1.f, -10.f});
  engine::Transform* cam = followCamera->transform();
  const Vector3 center = seat->transform()->TransformPoint(seat->center);
  EXPECT_LT(Vector3::Distance(cam->position(), center), 0.05f) << "snapped to the seat";
  EXPECT_NEAR(followCamera->targetRotation.x, 15.f, 0.01f) << "15 below the seat's pitch";

  followCamera->gameObject()->SetActive(false);
  followCamera->gameObject()->SetActive(true);  // re-reads the sensitivity
  EXPECT_FLOAT_EQ(followCamera->sensitivity, 1.f);

  // Moving the root carries the seat 5 units along z in one jump, which leaves the camera a known
  // gap to close.
  seat->multiblock()->Root()->transform()->SetPosition({10.f, 1.f, -5.f});
  const Vector3 target = seat->transform()->TransformPoint(seat->center);
  const float gap = Vector3::Distance(cam->position(), target);
  StepSeconds(0.1);
  // The share of the gap closed so far: with 2 of 5 units left it is 0.6.
  const float covered = 1.f - Vector3::Distance(cam->position(), target) / gap;
  EXPECT_GT(covered, 0.45f) << "smooth-damp over 0.1 s covers about 60 %";
  EXPECT_LT(covered, 0.75f);
  StepSeconds(1.0);
  EXPECT_LT(Vector3::Distance(cam->position(), target), 0.05f);

  followCamera->Rotate({30.f, 0.f});
  EXPECT_FLOAT_EQ(followCamera->targetRotation.y, 30.f);
  StepSeconds(0.9);
  EXPECT_FLOAT_EQ(followCamera->targetRotation.y, 30.f) << "held for a second";
  // 1.1 seconds after the turn, about 0.1 second of return at 90 degrees a second has taken some 9
  // degrees off the 30. The next half second could cover 45, more than what is left, so the angle
  // ends at 0 without passing it.
  StepSeconds(0.2);
  EXPECT_LT(followCamera->targetRotation.y, 30.f) << "then it swings back";
  StepSeconds(0.5);
  EXPECT_NEAR(followCamera->targetRotation.y, 0.f, 0.01f) << "90 a second";
  followCamera->gameObject()->SetActive(false);
  followCamera->Rotate({30.f, 0.f});
  EXPECT_NEAR(followCamera->targetRotation.y, 0.f, 0.01f) << "inactive: steering changes nothing";
}

}  // namespace
