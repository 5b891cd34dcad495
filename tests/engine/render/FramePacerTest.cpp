#include <gtest/gtest.h>

#include "engine/render/FramePacer.h"

using namespace engine;

namespace {

TEST(FramePacer, IntervalFollowsVerticalSyncThenTheTargetRate) {
  struct Case {
    int vSync, target;
    double refresh, interval;
  };
  const Case cases[] = {
      {1, 60, 60, 1.0 / 60}, {2, 60, 60, 2.0 / 60}, {1, 30, 144, 1.0 / 144},  // vertical sync wins
      {1, -1, 0, 1.0 / 60},                                                   // unknown refresh: 60 Hz
      {0, 30, 60, 1.0 / 30}, {0, 0, 60, 0.0},       {0, -1, 60, 0.0},         // no limit at all
  };
  for (const auto& c : cases)
    EXPECT_DOUBLE_EQ(FramePacer::Interval(c.vSync, c.target, c.refresh), c.interval) << c.vSync << " " << c.target;
}

TEST(FramePacer, FastFramesWaitForTheirSlotAndLateOnesDoNotPileUp) {
  FramePacer pacer;
  const double tick = 0.02;
  double now = 0.0;
  // Frames that take 5 ms are held to one every 20 ms.
  double wait = pacer.WaitAfter(now, tick);
  EXPECT_NEAR(wait, tick, 1e-9);
  for (int i = 0; i < 5; ++i) {
    now += wait + 0.005;
    wait = pacer.WaitAfter(now, tick);
    EXPECT_NEAR(wait, 0.015, 1e-9);
  }
  // One frame of 100 ms: no burst of short frames afterwards to make up for it.
  now += wait + 0.1;
  EXPECT_NEAR(pacer.WaitAfter(now, tick), tick, 1e-9);
  // No limit: never waits.
  EXPECT_EQ(pacer.WaitAfter(now + 1.0, 0.0), 0.0);
}

}  // namespace
