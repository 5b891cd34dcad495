/*
 * Exercises both kinds of tank track: one whose wheels are bodies on joints, and one driven by a
 * TankTrackScript with wheel colliders. Most tests hang a track on a fixed block through the
 * placement tool, because that call settles which side the track is on and how its wheels turn.
 * They then change speed, direction or the body's state, step the world and read the wheels.
 * Saving and deletion are checked on tracks hung the same way.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/construction/Block.h"
#include "game/construction/BuildController.h"
#include "game/construction/MultiBlock.h"
#include "game/persistence/LevelSaveService.h"
#include "game/propulsion/TankTrack.h"
#include "game/propulsion/TankTrackScript.h"
#include "tests/game/propulsion/PropulsionFixture.h"

using namespace engine;
using namespace game;

namespace {

class Tracks : public propulsion_testing::PropulsionWorld {
 protected:
  // A track hung on the side of a kinematic block, as the placement tool does it.
  TankTrack* Hung(const char* path, const Vector3& outward) {
    Root* carrier = FreeRoot(Vector3(x_, 5, 0));
    carrier->rigidbody()->SetIsKinematic(true);
    MultiBlock* block = Part("blocks/block", Vector3(x_, 5, 0));
    EXPECT_TRUE(block->SetRoot(carrier, true));
    auto* track = Make<TankTrack>(path, Vector3(x_, 5, 0) + outward, Quaternion::LookRotation(outward));
    EXPECT_NE(placer.AttachTankTrack(track->GetComponent<MultiBlock>(), track->gameObject(), block->Blocks()[0].get()),
              nullptr);
    x_ += 6.f;
    return track;
  }
  float x_ = -30.f;
};

TEST_F(Tracks, TheSideComesFromTheForwardAxisAndTiesGoToZ) {
  struct Case {
    Vector3 forward;
    Side side;
  };
  const float d = std::sqrt(0.5f);
  // An axis must be larger than the others to win. (d, 0, d) ties x with z and z decides, giving
  // Forward. (d, d, 0) ties x with y, so z decides again, and as it is not above zero the result
  // is Back.
  for (const Case& c :
       {Case{Vector3::right, Side::Right}, Case{Vector3::left, Side::Left}, Case{Vector3::up, Side::Up},
        Case{Vector3::down, Side::Bottom}, Case{Vector3::back, Side::Back}, Case{Vector3(d, 0, d), Side::Forward},
        Case{Vector3(-d, 0, -d), Side::Back}, Case{Vector3(d, d, 0), Side::Back}}) {
    // Looking straight up or down needs another up hint, since a direction parallel to the hint
    // leaves the rotation undefined. The diagonal case has y = 0.71, below 0.9, and keeps the
    // usual one.
    auto* track = Make<TankTrack>(
        "blocks/tank_track", Vector3::zero,
        Quaternion::LookRotation(c.forward, std::fabs(c.forward.y) > 0.9f ? Vector3::forward : Vector3::up));
    EXPECT_EQ(track->GetSideByPosition(), c.side) << c.forward.x << " " << c.forward.y << " " << c.forward.z;
  }
}

TEST_F(Tracks, AWheelsAxleFollowsTheSideAndSpeedZeroStopsEveryWheel) {
  // A track on top of the block frees its wheels about the joint's x axis, one on the side about y
  // with x locked.
  TankTrack* lying = Hung("blocks/tank_track", Vector3::up);
  ASSERT_EQ(lying->wheels.size(), 4u);
  for (auto& joint : lying->wheels) EXPECT_EQ(joint->angularXMotion(), ConfigurableJointMotion::Free);
  TankTrack* side = Hung("blocks/tank_track", Vector3::right);
  for (auto& joint : side->wheels) {
    EXPECT_EQ(joint->angularYMotion(), ConfigurableJointMotion::Free);
    EXPECT_EQ(joint->angularXMotion(), ConfigurableJointMotion::Locked);
  }
  side->SetSpeed(4);
  // The speed is put on all three axes; a locked axis cannot turn, so the same vector serves a
  // wheel in either mounting.
  EXPECT_EQ(side->wheels[2]->targetAngularVelocity(), Vector3(4, 4, 4));
  side->SetSpeed(0);
  for (auto& joint : side->wheels) EXPECT_EQ(joint->targetAngularVelocity(), Vector3::zero);
}

TEST_F(Tracks, ACopyWithoutWheelsMakesThemAndAWheellessTrackStaysFinite) {
  TankTrack* track = Hung("blocks/tank_track", Vector3::right);
  // As after a world load or on a copy whose placement message never made wheels.
  for (auto& joint : track->wheels) Object::Destroy(joint->gameObject());
  // Destroying the wheel objects does not shorten the list, so it is cleared too; one step must
  // then fill it with four new wheels.
  track->wheels.clear();
  Step();
  EXPECT_EQ(track->wheels.size(), 4u);

  TankTrack* bare = Hung("blocks/tank_track_wheels", Vector3::right);
  TankTrackScript* script = bare->script();
  // With no wheels in the list, an average over them would be 0 / 0. The track is driven all the
  // same, and neither the angle nor the texture offset may turn into a value that is not finite.
  script->wheels.clear();
  script->IsControlledByEngine = true;
  bare->SetSpeed(5);
  StepSeconds(0.5);
  EXPECT_TRUE(std::isfinite(script->angle));
  EXPECT_TRUE(std::isfinite(bare->trackMaterial->material()->mainTextureOffset().x));
}

TEST_F(Tracks, ReversingTwiceRestoresAndAHeldBodyKeepsItsSteerUntilReleased) {
  TankTrack* track = Hung("blocks/tank_track_wheels", Vector3::right);
  TankTrackScript* script = track->script();
  Rigidbody* body = track->rigidbody.get();
  // The script sets its steering on a free body, so the track is released and given a moment
  // before its start flag and angles are read.
  body->SetIsKinematic(false);
  StepSeconds(0.1);
  ASSERT_FALSE(script->waitingForStart);
  EXPECT_EQ(script->parentMuliblockGUID, track->GetComponent<MultiBlock>()->GUID);
  const float steer = script->wheels[0]->steerAngle();
  EXPECT_EQ(steer, 90.f) << "a track facing +x rolls across it";
  const float iconX = track->RotationIcon->transform()->localScale().x;
  // Reversing turns the steer half round, 90 + 180 = 270, flips the direction in both script and
  // track, and mirrors the icon by negating its x scale.
  script->Inverse();
  EXPECT_EQ(script->wheels[0]->steerAngle(), 270.f);
  EXPECT_EQ(script->rotationDirection, -1);
  EXPECT_EQ(track->rotationDirection, -1.f);
  EXPECT_EQ(track->RotationIcon->transform()->localScale().x, -iconX);
  // The second reversal must give exactly 90 again, not 450, so repeated use does not let the
  // angle grow.
  script->Inverse();
  EXPECT_EQ(script->wheels[0]->steerAngle(), steer);
  EXPECT_EQ(script->rotationDirection, 1);
  EXPECT_EQ(track->rotationDirection, 1.f);
  EXPECT_EQ(track->RotationIcon->transform()->localScale().x, iconX);

  body->SetIsKinematic(true);  // held by a tool
  StepSeconds(0.1);
  // 12 is an angle the script would not choose here, so finding it later proves that the script
  // left the wheels alone while the body was kinematic.
  for (auto& w : script->wheels) w->SetSteerAngle(12.f);
  StepSeconds(0.1);
  EXPECT_EQ(script->wheels[0]->steerAngle(), 12.f) << "unchanged while held";
  body->SetIsKinematic(false);
  StepSeconds(0.1);
  EXPECT_EQ(script->wheels[0]->steerAngle(), steer) << "set again once free";
}

TEST_F(Tracks, TheRootsSaveListsItsWheelColliderTrackWithItsDirectionAndWireEnd) {
  TankTrack* track = Hung("blocks/tank_track_wheels", Vector3::right);
  StepSeconds(0.1);
  // The track is reversed before saving so that the record has to hold -1, which a record that
  // merely kept the starting direction would not.
  track->script()->Inverse();
  Root* own = track->GetComponent<MultiBlock>()->Root();
  RootSave save = LevelSaveService::Instance().BuildRootContent(*own, false);
  ASSERT_EQ(save.tankTracks.size(), 1u);
  const TankTrackScriptSave& r = save.tankTracks[0];
  EXPECT_EQ(r.rotationDirection, -1);
  EXPECT_TRUE(r.IsControlledByEngine);
  // The record names the block by GUID, which is how the track can be matched to its block again.
  EXPECT_EQ(r.parentMuliblock, track->GetComponent<MultiBlock>()->GUID);
  ASSERT_TRUE(r.Connection);
  EXPECT_EQ(r.Connection->ItemType, ItemKind::tank_track);
}

TEST_F(Tracks, DeletingATrackTakesItsWheelsAlong) {
  TankTrack* track = Hung("blocks/tank_track", Vector3::right);
  // These references turn false once their object is destroyed, so they can still be tested after
  // the deletion, when plain pointers would dangle.
  std::vector<Ref<GameObject>> wheels;
  for (auto& joint : track->wheels) wheels.emplace_back(joint->gameObject());
  ASSERT_EQ(wheels.size(), 4u);
  auto* build = GameObject::Create("Build")->AddComponent<BuildController>();
  // Deletion starts from the collider of one of the track's blocks. The wheels are bodies of their
  // own, so they have to be removed together with the track explicitly.
  build->DestroyGameObject(track->GetComponent<MultiBlock>()->Blocks()[0]->GetComponent<Collider>());
  Step(2);
  for (auto& w : wheels) EXPECT_FALSE(w) << "no wheel is left rolling on its own";
}

}  // namespace
