/*
 * Exercises the cached reachability check, where IsConnected answers at once from the last result
 * and may start a new check, and Connect starts one with an optional callback. The server's status
 * code decides each outcome, and the hit counters show which requests went out. The age of the
 * cached answer depends on the game clock, so that clock is settled, stopped and then set by hand.
 */
#include <gtest/gtest.h>

#include "tests/game/services/ServicesFixture.h"

namespace services_test {

using game::InternetConnection;

class InternetConnectionTest : public ServicesWorld {
 protected:
  void SetUp() override {
    ServicesWorld::SetUp();
    clock = SettledClock();
    // The test moves the clock by hand.
    clock->StopRoutine(clock->tickRoutine);
    clock->SetCurrentDateTime(At(2026, 12, 25, 12, 0, 0));
  }
  void SetClock(int h, int m, int s) { clock->SetCurrentDateTime(At(2026, 12, 25, h, m, s)); }
  game::TimeManager* clock = nullptr;
};

TEST_F(InternetConnectionTest, FirstCallAnswersFalseAndChecksThenTheCacheAnswers) {
  EXPECT_FALSE(InternetConnection::IsConnected());
  EXPECT_TRUE(InternetConnection::checking());
  ASSERT_TRUE(StepUntil([] { return !InternetConnection::checking(); }));
  EXPECT_EQ(checkHits, 1);
  // Two seconds are within the ten-second limit, so this call starts nothing.
  SetClock(12, 0, 2);
  EXPECT_TRUE(InternetConnection::IsConnected());
  EXPECT_FALSE(InternetConnection::checking());
}

TEST_F(InternetConnectionTest, ARecheckStartsOnlyPastTenSecondsOrAfterMidnight) {
  struct Case {
    const char* name;
    int checkAt[3];
    int callAt[3];
    bool starts;
  };
  // The limit itself is still fresh: 10 s starts nothing, 11 s does. SetClock keeps the date at 25
  // December, so in the last case the time jumps back, from 86398 s into the day to 3 s.
  const Case cases[] = {
      {"10 s later", {12, 0, 0}, {12, 0, 10}, false},
      {"11 s later", {12, 0, 0}, {12, 0, 11}, true},
      {"over midnight", {23, 59, 58}, {0, 0, 3}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetClock(c.checkAt[0], c.checkAt[1], c.checkAt[2]);
    Check();
    ASSERT_TRUE(InternetConnection::connected());
    SetClock(c.callAt[0], c.callAt[1], c.callAt[2]);
    // The server fails from here on, so a recheck shows up as a lost connection, while without one
    // the earlier success remains.
    checkStatus = 503;
    // The old answer stands while the new check runs.
    EXPECT_TRUE(InternetConnection::IsConnected());
    EXPECT_EQ(InternetConnection::checking(), c.starts);
    StepUntil([] { return !InternetConnection::checking(); });
    EXPECT_EQ(InternetConnection::connected(), !c.starts);
    checkStatus = 200;
  }
}

// The time requests add up as 1 from settling in SetUp, 2 after the first success and 3 after the
// return.
TEST_F(InternetConnectionTest, AReturnAfterAnOutageResyncsTheClockOnce) {
  Check();
  ASSERT_TRUE(StepUntil([&] { return timeHits == 2; }));  // the first success asks for the time
  checkStatus = 500;
  Check();
  EXPECT_FALSE(InternetConnection::connected());
  checkStatus = 200;
  Check();
  Check();
  EXPECT_TRUE(InternetConnection::connected());
  ASSERT_TRUE(StepUntil([&] { return timeHits == 3; }));
  // The condition never holds, so this runs to its limit and gives a surplus request time to be
  // counted.
  StepUntil([] { return false; }, 0.1);
  EXPECT_EQ(timeHits, 3);
}

TEST_F(InternetConnectionTest, ACallbackGivenWhileACheckRunsNeverRuns) {
  int first = 0, second = 0;
  InternetConnection::Connect([&] { ++first; });
  InternetConnection::Connect([&] { ++second; });
  ASSERT_TRUE(StepUntil([] { return !InternetConnection::checking(); }));
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 0);
  EXPECT_EQ(checkHits, 1);
  // A failed check runs no callback.
  checkStatus = 404;
  InternetConnection::Connect([&] { ++second; });
  ASSERT_TRUE(StepUntil([] { return !InternetConnection::checking(); }));
  EXPECT_EQ(second, 0);
}

}  // namespace services_test
