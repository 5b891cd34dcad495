#include <gtest/gtest.h>

#include <vector>

#include "engine/core/FrameClock.h"
#include "engine/core/Time.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {

// Readings of a steady clock, one a frame, and the frame time each stands for.
TEST(FrameClockTable, TheFirstFrameIsNominalAndLaterOnesAreTheRealGaps) {
  struct Case {
    double now, frame;
  };
  const std::vector<Case> cases = {
      {100.000001, FrameClock::kFirstFrame},  // set up a microsecond before the first frame
      {100.025001, 0.025},
      {100.050001, 0.025},
      {100.040001, 0.0},  // a clock that steps back
      {100.140001, 0.1},
      {100.140001, 0.0},
  };
  FrameClock clock;
  for (const Case& c : cases) EXPECT_NEAR(clock.Tick(c.now), c.frame, 1e-9) << c.now;
}

class FrameClockInEngine : public testing_support::TestWorld {};

// A windowed loop feeds the clock's frames to the engine: no frame's unscaled time is so short
// that a frame rate or an unscaled time-out read from it goes wild.
TEST_F(FrameClockInEngine, TheFirstWindowedFrameHasARealisticUnscaledTime) {
  FrameClock clock;
  double now = 5.0;
  Step(1, clock.Tick(now + 1e-6));
  EXPECT_NEAR(Time::unscaledDeltaTime(), FrameClock::kFirstFrame, 1e-6);
  for (int i = 0; i < 3; ++i) {
    now += 0.025;
    Step(1, clock.Tick(now));
    EXPECT_NEAR(Time::unscaledDeltaTime(), 0.025, 1e-4);
  }
}

}  // namespace
