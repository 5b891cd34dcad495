/*
 * Checks jet engine parts in a small propulsion world: how long the flame gets, how a wired input
 * drives it, how it pushes a body, and how its settings pass through save records. Ready makes a
 * jet and steps once before handing it over, and FlameAfter lets time pass before reading the
 * flame's z scale. The record test calls PartSaveRegistry directly with hand-filled records, so no
 * save file is involved.
 */
#include <gtest/gtest.h>

#include "engine/physics/Rigidbody.h"
#include "game/construction/MultiBlock.h"
#include "game/persistence/PartSaveRegistry.h"
#include "game/persistence/SaveRecords.h"
#include "game/propulsion/JetEngine.h"
#include "tests/game/propulsion/PropulsionFixture.h"

using namespace engine;
using namespace game;

namespace {

class Thruster : public propulsion_testing::PropulsionWorld {
 protected:
  JetEngine* Ready(const Vector3& at = Vector3::zero) {
    auto* jet = Make<JetEngine>("blocks/jetengine", at);
    Step();
    return jet;
  }
  float FlameAfter(JetEngine* jet, double seconds) {
    StepSeconds(seconds);
    return jet->FlameEffect->transform()->localScale().z;
  }
};

TEST_F(Thruster, TheFlameFollowsTheThrustAndNeverOutgrowsItsHeight) {
  struct Case {
    const char* name;
    float speed;
    float length;
  };
  // The expected length is 0.5 * (0.4 + 0.0375 * speed), with the bracket capped at 1. Speed 16
  // gives exactly 1, so 0.5; speed 40 would give 1.9 and stays at 0.5; speed -8 gives 0.1, so
  // 0.05.
  for (const Case& c : {Case{"small thrust: 40 % and a little", 1, 0.5f * (0.4f + 0.0375f)},
                        Case{"at the slider top: full length", 16, 0.5f}, Case{"beyond the top: still full", 40, 0.5f},
                        Case{"backwards on the driving input: shortened", -8, 0.05f}}) {
    JetEngine* jet = Ready();
    jet->SetIsOn(true);
    jet->currentSpeed(c.speed);
    // Six seconds let the flame settle, since the tolerance is a mere 0.001.
    EXPECT_NEAR(FlameAfter(jet, 6), c.length, 1e-3f) << c.name;
  }
  JetEngine* wired = Ready();
  wired->maxSpeed(4);
  wired->SetInputConnected(true);
  wired->SetOn(true);
  EXPECT_EQ(wired->currentSpeed(), 4.f) << "a wired input runs it at its maximum";
  EXPECT_NEAR(FlameAfter(wired, 6), 0.5f * (0.4f + 0.0375f * 4.f), 1e-3f);
  EXPECT_GT(wired->emissionColor().r, 0.5f) << "the nozzle glows while on";
  wired->SetOn(false);
  StepSeconds(3);
  EXPECT_LT(wired->emissionColor().r, 0.01f);
}

TEST_F(Thruster, SettingTheSameSpeedKeepsTheStateAndAReverseThrustPushesUp) {
  JetEngine* jet = Ready(Vector3(0, 40, 0));
  jet->SetIsOn(true);
  jet->SetCurrentSpeed(0);
  EXPECT_TRUE(jet->isOn()) << "the speed it already has switches nothing";
  // Not joined to a Root yet: it pushes the first body above it.
  Root* root = FreeRoot(Vector3(0, 40, 0));
  jet->transform()->SetParent(root->transform(), true);
  Step(3);
  root->rigidbody()->SetMass(7.f);
  root->rigidbody()->SetVelocity(Vector3::zero);
  jet->SetIsOn(true);
  jet->currentSpeed(-1);  // on, backwards: along its up axis
  StepSeconds(1);
  // One second of 10 m/s² upward against gravity leaves about 0.19 m/s; without thrust it would be
  // near -9.81.
  EXPECT_NEAR(root->rigidbody()->velocity().y, 10.f - 9.81f, 0.3f);
}

TEST_F(Thruster, OldAndNewRecordsRestoreAlikeAndAnUnreadableOneIsSkipped) {
  struct Case {
    const char* name;
    bool newer, older;
    float max, current;
  };
  for (const Case& c : {Case{"\"thruster\"", true, false, 7, 3}, Case{"only \"jetEngine\"", false, true, 7, 3},
                        Case{"both: the newer wins", true, true, 7, 3}, Case{"neither", false, false, 1, 0}}) {
    JetEngine* jet = Ready();
    MultiblockSave record;
    record.ItemType = ItemKind::JetEngine;
    if (c.newer) record.thruster = ThrusterSave{7, 3, true};
    // With both records present the older one holds 9 and 9, so reading the wrong one shows up
    // against the expected 7 and 3.
    if (c.older) record.jetEngine = ThrusterSave{c.newer ? 9.f : 7.f, c.newer ? 9.f : 3.f, true};
    // Restoring reports true even with neither record; the part then shows 1 and 0, and the log
    // line checked below is the sign of the skip.
    EXPECT_TRUE(PartSaveRegistry::RestorePart(*jet->MultiBlock, record)) << c.name;
    EXPECT_EQ(jet->maxSpeed(), c.max) << c.name;
    EXPECT_EQ(jet->currentSpeed(), c.current) << c.name;
  }
  EXPECT_TRUE(Logged("has no thruster record to restore; skipped"));

  JetEngine* jet = Ready();
  jet->maxSpeed(6);
  jet->currentSpeed(2);
  MultiblockSave saved;
  saved.ItemType = ItemKind::JetEngine;
  PartSaveRegistry::GatherPart(*jet->MultiBlock, saved);
  ASSERT_TRUE(saved.thruster);
  EXPECT_FALSE(saved.jetEngine) << "the older name is only read";
  EXPECT_EQ(saved.thruster->MaxForce, 6.f);
  EXPECT_EQ(saved.thruster->CurrentForce, 2.f);
}

}  // namespace
