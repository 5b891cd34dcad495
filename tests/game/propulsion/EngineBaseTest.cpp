/*
 * Tests the engine part without any network: how switching and writing the maximum move its speed,
 * and how speed drives smoke, sound, cylinders and glow. Fresh makes an engine and runs its
 * start-up step; the tests set state through its methods, let time pass where an effect follows
 * gradually, and read the result. Two numbers recur: a fresh engine has a maximum of 1, and its
 * slider top, pickSpeed, is 16.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/render/ParticleSystem.h"
#include "game/persistence/SaveRecords.h"
#include "game/propulsion/Engine.h"
#include "tests/game/propulsion/PropulsionFixture.h"

using namespace engine;
using namespace game;

namespace {

class EngineBase : public propulsion_testing::PropulsionWorld {
 protected:
  // The forced flag is set before the step, because start-up is when the engine acts on it.
  game::Engine* Fresh(bool forced = false) {
    auto* e = Make<game::Engine>("blocks/engine");
    e->forceActive = forced;
    Step();  // its start-up step
    return e;
  }
};

TEST_F(EngineBase, SpeedRulesOfWritingTheMaximumAndSwitching) {
  struct Case {
    const char* name;
    std::function<void(game::Engine&)> act;
    float current, max;
    bool on;
  };
  // The cases start from speed 0, maximum 1 and off. SetIsOn is used to put an engine in the on
  // state, while SetOn is the switching under test, whose effect on speed depends on a connected
  // input and on whether the engine already moves.
  const Case cases[] = {
      {"a maximum written while on moves the running speed",
       [](game::Engine& e) {
         e.SetIsOn(true);
         e.maxSpeed(10);
       },
       10, 10, true},
      {"a maximum written while off leaves it standing", [](game::Engine& e) { e.maxSpeed(10); }, 0, 10, false},
      {"switched on by a wired input at rest it runs at its maximum",
       [](game::Engine& e) {
         e.maxSpeed(6);
         e.SetInputConnected(true);
         e.SetOn(true);
       },
       6, 6, true},
      {"switched on by a wired input while moving it keeps its speed",
       [](game::Engine& e) {
         e.maxSpeed(6);
         e.SetInputConnected(true);
         e.currentSpeed(3);
         e.SetOn(true);
       },
       3, 6, true},
      {"switched on without an input it stays at rest",
       [](game::Engine& e) {
         e.maxSpeed(6);
         e.SetOn(true);
       },
       0, 6, true},
      {"switched off it stops at once, running backwards too",
       [](game::Engine& e) {
         e.SetIsOn(true);
         e.SetCurrentSpeed(-4);
         e.SetOn(false);
       },
       0, 1, false},
      {"the same speed again changes nothing", [](game::Engine& e) { e.SetCurrentSpeed(0); }, 0, 1, false},
  };
  // Takes a new engine for each case, so that speed and wiring do not carry over.
  for (const Case& c : cases) {
    game::Engine* e = Fresh();
    c.act(*e);
    EXPECT_EQ(e->currentSpeed(), c.current) << c.name;
    EXPECT_EQ(e->maxSpeed(), c.max) << c.name;
    EXPECT_EQ(e->isOn(), c.on) << c.name;
  }
}

TEST_F(EngineBase, AForcedPartStartsOnAtHalfItsSliderTop) {
  game::Engine* e = Fresh(true);
  EXPECT_TRUE(e->isOn());
  // Half of the slider top of 16, and not the maximum of 1 that an unforced engine starts with.
  EXPECT_EQ(e->currentSpeed(), 8.f);
  StepSeconds(0.1);
  EXPECT_NEAR(e->smokeRate(), 3.f, 1e-4f) << "8 of 16 gives half the smoke";
}

TEST_F(EngineBase, TheSoundSettlesWithTheSpeed) {
  struct Case {
    const char* name;
    bool on;
    float speed;
    float pitch, volume;
  };
  // Pitch is 0.5 plus |speed| / 16: 0 gives 0.5, 8 gives 1 and 16 gives 1.5. Volume divides by the
  // maximum instead, which is still 1 here, so a speed of 16 gives a volume of 16.
  const Case cases[] = {
      {"on at rest", true, 0, 0.5f, 0.f},
      {"on at the slider top backwards", true, -16, 1.5f, 16.f},
      {"on at half the top", true, 8, 1.f, 8.f},
      {"off", false, 0, 0.5f, 0.f},
  };
  for (const Case& c : cases) {
    game::Engine* e = Fresh();
    e->SetIsOn(c.on);
    e->SetCurrentSpeed(c.speed);
    // Pitch and volume approach their targets over time; a shorter wait would catch them on the
    // way.
    StepSeconds(6);
    EXPECT_NEAR(e->soundPitch, c.pitch, 0.01f) << c.name;
    EXPECT_NEAR(e->soundVolume, c.volume, 0.05f) << c.name << ": |speed| / maximum, not clamped";
    auto* source = e->GetComponent<AudioSource>();
    ASSERT_NE(source, nullptr);
    EXPECT_NEAR(source->pitch(), e->soundPitch, 1e-5f) << c.name;
  }
}

TEST_F(EngineBase, AZeroTopOrMaximumGivesNoNaN) {
  game::Engine* e = Fresh();
  // Both divisors become zero: the slider top for smoke and pitch, the maximum for volume. The
  // maximum is written while the engine is off, so it does not touch the speed.
  e->pickSpeed = 0;
  e->maxSpeed(0);
  e->SetIsOn(true);
  e->SetCurrentSpeed(5);
  StepSeconds(1);
  // A full ratio gives the whole smoke rate of 6 and a pitch of 0.5 + 1, whereas a zero maximum
  // makes the volume 0.
  EXPECT_EQ(e->smokeRate(), 6.f) << "a zero top counts as reached";
  EXPECT_NEAR(e->soundPitch, 1.5f, 0.01f);
  EXPECT_NEAR(e->soundVolume, 0.f, 1e-3f);
  EXPECT_FALSE(std::isnan(e->soundVolume));
}

TEST_F(EngineBase, TheCylindersPumpWithTheSpeedAndStandStillAtRest) {
  game::Engine* e = Fresh();
  ASSERT_FALSE(e->leftCylinders.empty());
  // The two banks move in opposition: left height is phase - 0.1 and right height is 0.2 - phase.
  // At phase 0.08 that makes -0.02 and 0.12.
  EXPECT_NEAR(e->leftCylinders[0]->localPosition().y, -0.1f, 1e-5f);
  EXPECT_NEAR(e->rightCylinders[0]->localPosition().y, 0.2f, 1e-5f);
  e->SetIsOn(true);
  e->SetCurrentSpeed(2);
  StepSeconds(0.4);  // the phase reaches 0.08
  EXPECT_NEAR(e->cylinderPhase, 0.08f, 1e-3f);
  // The engine stays on with speed zero, which separates what depends on speed (phase and smoke)
  // from the glow, which depends on the on state.
  e->SetCurrentSpeed(0);
  StepSeconds(1);
  EXPECT_NEAR(e->cylinderPhase, 0.08f, 1e-3f) << "at rest the phase stands still";
  EXPECT_NEAR(e->leftCylinders[0]->localPosition().y, 0.08f - 0.1f, 1e-3f);
  EXPECT_NEAR(e->rightCylinders[0]->localPosition().y, 0.2f - 0.08f, 1e-3f);
  EXPECT_EQ(e->smokeRate(), 0.f);
  EXPECT_GT(e->emissionColor().r, 1.9f) << "it glows while on";
}

TEST_F(EngineBase, ARestoreTakesBothSpeedsOnOrOffAndABrokenRecordChangesNothing) {
  // The record says on in both passes, so the pass with the engine off shows that this field is
  // not applied.
  for (bool on : {false, true}) {
    game::Engine* e = Fresh();
    e->SetIsOn(on);
    MultiblockSave record;
    record.Engine = EngineSave{10, 5, true};
    e->SetupFromSave(record);
    EXPECT_EQ(e->maxSpeed(), 10.f);
    EXPECT_EQ(e->currentSpeed(), 5.f);
    EXPECT_EQ(e->isOn(), on) << "the on state comes from the wires, not the record";
  }
  game::Engine* e = Fresh();
  // One record has a broken maximum, the other a broken current speed. Either one has to reject
  // the whole record, including its sound half, so the engine keeps 1 and 0.
  for (const EngineSave& bad : {EngineSave{std::nanf(""), 1, false}, EngineSave{1, 1e30f, false}}) {
    MultiblockSave record;
    record.Engine = bad;
    e->SetupFromSave(record);
    EXPECT_EQ(e->maxSpeed(), 1.f);
    EXPECT_EQ(e->currentSpeed(), 0.f);
  }
  // A record without an engine section is an error too. With the two broken records it makes three
  // logged errors, and the two good restores add none.
  e->SetupFromSave(MultiblockSave{});
  EXPECT_EQ(CountLogs(LogType::Error), 3);
}

}  // namespace
