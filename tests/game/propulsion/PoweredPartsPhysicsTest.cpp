/*
 * Puts engines, thrusters, hover engines and tank tracks into a live physics world, runs it for a
 * set time and compares the speeds, positions and joint settings that come out with the numbers
 * set on the parts. An engine drives what is in its own lists, bearings in one test and tracks in
 * the others, so it can stand away from the machine it powers. The tests check results after
 * stepping, as forces and joint drives show in the bodies only once physics has run. Several
 * checks build on the motion the steps before them left, so their order matters.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "game/construction/Block.h"
#include "game/construction/BuildController.h"
#include "game/construction/MultiBlock.h"
#include "game/construction/Root.h"
#include "game/persistence/SaveRecords.h"
#include "game/propulsion/Engine.h"
#include "game/propulsion/HoverEngine.h"
#include "game/propulsion/JetEngine.h"
#include "game/propulsion/TankTrack.h"
#include "game/propulsion/TankTrackScript.h"
#include "tests/game/construction/Hanging.h"
#include "tests/game/propulsion/PropulsionFixture.h"

using namespace engine;
using namespace game;

namespace {

class PoweredParts : public propulsion_testing::PropulsionWorld {
 protected:
  // The body's spin about world x, in rad/s.
  static float SpinX(Root* r) { return r->rigidbody()->angularVelocity().x; }
};

TEST_F(PoweredParts, AnEngineTurnsBearingsOnOppositeFacesOppositeWaysUntilAFaceIsReversed) {
  // As rebuilt from a save: the faces keep their saved direction, +1.
  game::LevelSaveService::Instance().isLoading = true;
  Root* carrierRoot = FreeRoot(Vector3(0, 5, 0));
  // A kinematic carrier is not moved by the motors' reaction, so the wheels' spin about world x
  // comes from the bearings alone.
  carrierRoot->rigidbody()->SetIsKinematic(true);
  MultiBlock* carrierPart = Part("blocks/block", Vector3(0, 5, 0));
  ASSERT_TRUE(carrierPart->SetRoot(carrierRoot, true));
  Block* carrier = carrierPart->Blocks()[0].get();
  Bearing* left = construction_testing::PlaceBearing(*carrier, Vector3::left);
  Bearing* right = construction_testing::PlaceBearing(*carrier, Vector3::right);
  Root* leftWheel = construction_testing::HangOnBearing(*left, *Part("blocks/block", Vector3(-1, 5, 0)));
  Root* rightWheel = construction_testing::HangOnBearing(*right, *Part("blocks/block", Vector3(1, 5, 0)));
  ASSERT_TRUE(leftWheel && rightWheel);
  auto* engine = Make<game::Engine>("blocks/engine", Vector3(0, 9, 0));
  ASSERT_NE(engine, nullptr);
  // The engine hangs in the air at y = 9, attached to nothing; this list is its only link to the
  // wheels.
  engine->Bearings = {left, right};
  Step();
  ASSERT_EQ(carrier->GetMultiplierBySide(Side::Left), 1);

  // The bearings sit on the -x and +x faces, so one engine speed of 8 shows up as -8 rad/s on the
  // left wheel and +8 on the right, both measured about world x.
  engine->SetIsOn(true);
  engine->SetCurrentSpeed(8);
  StepSeconds(2);
  EXPECT_NEAR(SpinX(leftWheel), -8.f, 0.2f);
  EXPECT_NEAR(SpinX(rightWheel), 8.f, 0.2f);

  // Only the left face is flipped, and while the engine runs: its wheel has to go from -8 through
  // 0 to +8, while the right one stays at +8.
  carrier->ToggleMultiplier(Side::Left);
  StepSeconds(2);
  EXPECT_NEAR(SpinX(leftWheel), 8.f, 0.2f);
  EXPECT_NEAR(SpinX(rightWheel), 8.f, 0.2f);

  // Switching off also resets the stored speed to 0, so the damper is checked as well: a drive
  // that still had damping would brake the wheels towards that 0. With a damper of 0 they keep
  // more than 3 of their 8 rad/s after half a second.
  engine->SetIsOn(false);
  EXPECT_EQ(engine->currentSpeed(), 0.f);
  StepSeconds(0.5);
  for (Root* wheel : {leftWheel, rightWheel}) {
    EXPECT_EQ(wheel->configurableJoint()->angularXDrive().positionDamper, 0.f) << "the free preset";
    EXPECT_GT(SpinX(wheel), 3.f) << "left to coast, not held at the speed 0";
  }
}

TEST_F(PoweredParts, AThrusterPushesAlongItsDownAxisWithSeventyTimesItsSpeedAndStopsAtZero) {
  Root* root = FreeRoot(Vector3(0, 50, 0));
  // Its up axis points down: the thrust lifts.
  auto* jet = Make<JetEngine>("blocks/jetengine", Vector3(0, 50, 0), Quaternion::Euler(180, 0, 0));
  ASSERT_NE(jet, nullptr);
  ASSERT_TRUE(jet->MultiBlock->SetRoot(root, true));
  Step(3);
  Rigidbody* body = root->rigidbody();
  // The mass is fixed to make the sum simple: 70 x 5 = 350 N on 10 kg gives 35 m/s² up, less 9.81
  // of gravity leaves 25.19. Over one second the gain in speed equals that acceleration, and 2 %
  // of it, about 0.5, is allowed.
  body->SetMass(10.f);
  body->SetVelocity(Vector3::zero);
  EXPECT_FALSE(jet->isOn());
  jet->SetCurrentSpeed(5);
  EXPECT_TRUE(jet->isOn()) << "a speed above 0 switches it on";
  const float v0 = body->velocity().y;
  StepSeconds(1);
  const float a = body->velocity().y - v0;
  EXPECT_NEAR(a, 35.f - 9.81f, (35.f - 9.81f) * 0.02f);
  StepSeconds(2);
  // At speed 5 the expected flame length is 0.5 x (0.4 + 0.1875) = 0.294. It is read after three
  // seconds of thrust, to give the flame time to reach it.
  EXPECT_NEAR(jet->FlameEffect->transform()->localScale().z, 0.5f * (0.4f + 0.0375f * 5.f), 0.01f);

  jet->SetCurrentSpeed(0);
  EXPECT_FALSE(jet->isOn());
  const float before = body->velocity().y;
  StepSeconds(1);
  EXPECT_NEAR(body->velocity().y - before, -9.81f, 0.2f) << "only gravity once it is off";
  StepSeconds(3);
  EXPECT_LT(jet->FlameEffect->transform()->localScale().z, 0.01f) << "the flame shrinks away";
}

TEST_F(PoweredParts, HoverEnginesHoldAMachineAboveTheGroundUntilSwitchedOffAndFlyOnWhenFreed) {
  Floor();
  Root* machine = FreeRoot(Vector3(0, 3, 0));
  for (float x : {0.f, 1.f}) ASSERT_TRUE(Part("blocks/tube", Vector3(x, 3, 0))->SetRoot(machine, true));
  std::vector<HoverEngine*> hovers;
  for (float x : {0.f, 1.f})
    for (float z : {-1.f, 1.f}) {
      // The pad faces the ground along its forward axis.
      auto* hover = Make<HoverEngine>("blocks/hoverengine", Vector3(x, 2, z), Quaternion::Euler(90, 0, 0));
      ASSERT_NE(hover, nullptr);
      Block* above = nullptr;
      // GetNearestBlock gives a part's closest block however far off it is, so the 0.1 limit keeps
      // only the block right above the pad. The root check leaves out the hover engines' own
      // parts.
      for (MultiBlock* part : FindObjectsOfType<MultiBlock>())
        if (part->Root() == machine)
          if (Block* b = part->GetNearestBlock(Vector3(x, 3, z));
              b && Vector3::Distance(b->transform()->position(), Vector3(x, 3, z)) < 0.1f)
            above = b;
      ASSERT_NE(above, nullptr);
      ASSERT_NE(placer.AttachHoverEngine(hover->multiBlock(), hover->gameObject(), above), nullptr);
      EXPECT_EQ(hover->rigidbody.get(), hover->multiBlock()->Root()->rigidbody()) << "Init took its own body";
      hovers.push_back(hover);
    }
  Step();  // their first frame: at rest
  for (HoverEngine* h : hovers) {
    h->SetInputConnected(true);
    h->SetOn(true);
  }
  // The extremes are taken over every pad in each of the 500 steps, so a single dip or jump on the
  // way to a steady height fails the test too.
  float low = 100.f, high = -100.f;
  for (int i = 0; i < 500; ++i) {
    Step();
    for (HoverEngine* h : hovers) {
      low = std::min(low, h->transform()->position().y);
      high = std::max(high, h->transform()->position().y);
    }
  }
  EXPECT_GE(low, 1.5f) << "never down on the ground (the pads' bottom is 0.5 below)";
  EXPECT_LE(high, 4.f);

  for (HoverEngine* h : hovers) h->SetOn(false);
  StepSeconds(3);
  EXPECT_LT(hovers[0]->transform()->position().y, 1.f) << "switched off, it falls";

  for (HoverEngine* h : hovers) h->SetOn(true);
  StepSeconds(3);
  // Deleting the parts they hang on frees them: they float on by themselves.
  auto* build = GameObject::Create("BuildController")->AddComponent<BuildController>();
  // The parts are gathered before the first one is destroyed, so the search and the root
  // comparison run on an intact machine.
  std::vector<MultiBlock*> parts;
  for (MultiBlock* part : FindObjectsOfType<MultiBlock>())
    if (part->Root() == machine) parts.push_back(part);
  for (MultiBlock* part : parts) build->DestroyGameObject(part);
  for (HoverEngine* h : hovers) {
    EXPECT_EQ(h->multiBlock()->Root()->connectedToRoot(), nullptr);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(h->configurableJoint->motion(i), ConfigurableJointMotion::Free);
  }
  StepSeconds(3);
  for (HoverEngine* h : hovers) EXPECT_GT(h->transform()->position().y, 1.5f);
}

// A chassis of three blocks along z with a track on each side, as the placement tool hangs them.
class Tank : public propulsion_testing::PropulsionWorld {
 protected:
  // Each track's forward axis points out of its side, which makes the two mirror images. tracks[0]
  // is the one at +x and tracks[1] the one at -x; the tests rely on this order when they reverse
  // one side.
  void Build(const char* trackPath) {
    Floor();
    chassis = FreeRoot(Vector3(0, 1.3f, 0));
    MultiBlock* tube = Part("blocks/tube", Vector3(0, 1.3f, 0));
    ASSERT_TRUE(tube->SetRoot(chassis, true));
    Block* middle = tube->GetNearestBlock(Vector3(0, 1.3f, 0));
    for (float side : {1.f, -1.f}) {
      auto* track = Make<TankTrack>(trackPath, Vector3(side, 1.3f, 0), Quaternion::LookRotation(Vector3(side, 0, 0)));
      ASSERT_NE(track, nullptr);
      ASSERT_NE(placer.AttachTankTrack(track->GetComponent<MultiBlock>(), track->gameObject(), middle), nullptr);
      tracks.push_back(track);
    }
    engine = Make<game::Engine>("blocks/engine", Vector3(30, 0.5f, 30));
    engine->tankTracks = {tracks[0], tracks[1]};
    Step();
  }
  // Returns the signed way along world z, so the product of two runs tells whether they went in
  // opposite directions.
  float RunZ(float seconds) {
    const float z = chassis->transform()->position().z;
    StepSeconds(seconds);
    return chassis->transform()->position().z - z;
  }
  Root* chassis = nullptr;
  std::vector<TankTrack*> tracks;
  game::Engine* engine = nullptr;
};

TEST_F(Tank, AJointDrivenTankDrivesOnItsWheelsAndAReversedTrackTurnsTheOtherWay) {
  Build("blocks/tank_track");
  for (TankTrack* t : tracks) {
    ASSERT_EQ(t->wheels.size(), 4u);
    for (auto& joint : t->wheels) {
      EXPECT_EQ(joint->connectedBody(), t->rigidbody.get());
      EXPECT_EQ(joint->angularYMotion(), ConfigurableJointMotion::Free) << "a track on a side turns its wheels about y";
    }
  }
  StepSeconds(1);  // settles on its wheels
  engine->SetIsOn(true);
  engine->SetCurrentSpeed(5);
  EXPECT_LT(std::fabs(RunZ(2)), 1.f) << "the two sides fight while both turn the same way round";
  // Because the tracks are mirrored, equal directions push the chassis opposite ways. Turning one
  // from 1 to -1 makes both sides push the same way.
  tracks[1]->script()->Inverse();
  EXPECT_EQ(tracks[1]->rotationDirection, -1.f) << "the connect tool's reverse reaches the driven wheels";
  const float forward = RunZ(3);
  EXPECT_GE(std::fabs(forward), 3.f);
  for (TankTrack* t : tracks) t->script()->Inverse();
  // This second is left out of the measurement, so the tank can lose its old speed before the run
  // back is taken.
  StepSeconds(1);
  const float back = RunZ(3);
  EXPECT_LT(forward * back, 0.f) << "reversed, it drives back";
}

TEST_F(Tank, AWheelColliderTrackWiredToAnEngineDrivesAndItsReverseReversesIt) {
  Build("blocks/tank_track_wheels");
  StepSeconds(1);
  for (TankTrack* t : tracks) EXPECT_TRUE(t->wheels.empty()) << "its wheels are colliders on its own body";
  engine->SetIsOn(true);
  engine->SetCurrentSpeed(5);
  // One side is reversed before the first run, since mirrored tracks would otherwise work against
  // each other.
  tracks[1]->script()->Inverse();
  const float forward = RunZ(3);
  EXPECT_GE(std::fabs(forward), 1.f);
  EXPECT_EQ(tracks[0]->script()->driveSpeed, 5.f) << "the engine gives the speed";
  for (TankTrack* t : tracks) t->script()->Inverse();
  // Reversed, the tracks push the other way: the tank slows from its run and drives back.
  const float before = chassis->rigidbody()->velocity().z;
  // The change in velocity is compared, not the velocity itself, which may still point the old
  // way. After a run towards +z, for example, the change must be negative, and the next three
  // seconds cover less ground because the old speed has to be lost first.
  StepSeconds(1);
  const float back = RunZ(3);
  EXPECT_LT(forward * (chassis->rigidbody()->velocity().z - before), 0.f);
  EXPECT_LT(std::fabs(back), std::fabs(forward));

  // The engine stays switched on here: speed 0 is a command to stand still, unlike switching off,
  // which lets the bearings' wheels coast.
  engine->SetCurrentSpeed(0);
  StepSeconds(2);
  EXPECT_LT(chassis->rigidbody()->velocity().magnitude(), 0.2f) << "at speed 0 the track brakes";
}

}  // namespace
