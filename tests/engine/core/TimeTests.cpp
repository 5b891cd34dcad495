/*
 * Tests how frame time turns into fixed steps and clock values under a time scale, a cap of 1/3 s
 * a frame and a fixed step of 0.02 s. Time left over from one frame counts towards the next, so
 * ten frames of 0.05 s make 0.5 s and 25 steps.
 */
#include <gtest/gtest.h>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {

class FixedCounter : public Behaviour {
  TINKER_COMPONENT(FixedCounter)
 public:
  int fixed = 0;
  float fixedDelta = 0.0f;
  void FixedUpdate() override {
    ++fixed;
    fixedDelta = Time::deltaTime();
  }
};

class TimeSteps : public testing_support::TestWorld {};

struct StepCase {
  double frameTime;
  double timeScale;
  int frames;
  int expectedFixedSteps;
};

TEST_F(TimeSteps, FixedStepsOwedByScaledTime) {
  const StepCase cases[] = {
      {0.02, 1.0, 50, 50},                           // one a frame
      {0.01, 1.0, 50, 25},                           // every other frame
      {0.05, 1.0, 10, 25},                           // 2.5 a frame on average
      {1.0 / 60, 1.0, 60, 50}, {0.02, 0.5, 50, 25},  // half speed
      {0.02, 0.0, 50, 0},                            // paused: none at all
      {1.0, 1.0, 3, 50},                             // frame time capped at 1/3 s: 16 or 17 steps a frame
      {0.02, 2.0, 10, 20},
  };
  for (const auto& c : cases) {
    world = std::make_unique<Engine>();
    auto* counter = GameObject::Create("c")->AddComponent<FixedCounter>();
    Time::SetTimeScale(static_cast<float>(c.timeScale));
    Step(c.frames, c.frameTime);
    EXPECT_EQ(counter->fixed, c.expectedFixedSteps) << "frame " << c.frameTime << " scale " << c.timeScale;
    // With the scale at 0 no FixedUpdate runs, and fixedDelta would still hold its initial 0.
    if (counter->fixed > 0) {
      EXPECT_FLOAT_EQ(counter->fixedDelta, 0.02f) << "deltaTime inside FixedUpdate";
    }
  }
}

TEST_F(TimeSteps, DeltaTimeIsCappedAndScaled) {
  Time::SetTimeScale(0.5f);
  Step(1, 1.0);
  EXPECT_NEAR(Time::deltaTime(), 1.0 / 3.0 * 0.5, 1e-6);
  // The unscaled delta and the real time keep the full second; cap and scale apply to deltaTime
  // and time.
  EXPECT_NEAR(Time::unscaledDeltaTime(), 1.0, 1e-6);
  EXPECT_NEAR(Time::realtimeSinceStartup(), 1.0, 1e-6);
  EXPECT_EQ(Time::frameCount(), 1);
  Step(2, 0.1);
  // The capped frame gave 1/3 * 0.5 = 1/6 s, and two frames of 0.1 s at half speed add 0.05 s
  // each.
  EXPECT_NEAR(Time::time(), 1.0 / 6.0 + 0.1, 1e-6);
  EXPECT_EQ(Time::frameCount(), 3);
}

}  // namespace
