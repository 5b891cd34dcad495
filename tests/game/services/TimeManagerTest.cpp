/*
 * Tests the game clock against a local time server, along with the helpers that turn clock texts
 * into seconds and back. A new clock holds the minimum time until it settles, either on the
 * server's Date header or, after a failure or timeout, on the device clock, and from then on it
 * ticks. Tests that need another clock destroy the old object and run a frame first, because the
 * first clock keeps the shared instance.
 */
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "game/services/ClockTimeUtility.h"
#include "tests/game/services/ServicesFixture.h"

namespace services_test {

using engine::PlayerPrefs;
using game::TimeManager;

class TimeManagerTest : public ServicesWorld {};

TEST_F(TimeManagerTest, UnsettledUntilTheAnswerThenServerTimeInTheLocalZoneTicking) {
  auto* clock = MakeClock();
  EXPECT_FALSE(clock->sync);
  EXPECT_TRUE(clock->currentDateTime().IsMin());
  // Settle, then look at the time as it was set, before the ticker's first second.
  ASSERT_TRUE(StepUntil([&] { return clock->sync; }));
  // The ticker adds its first second at once: 22:47:08 local became 22:47:09 in the same call.
  EXPECT_EQ(clock->currentDateTime(), At(2026, 12, 25, 22, 47, 9));
  EXPECT_EQ(clock->currentYear(), 2026);
  EXPECT_EQ(clock->currentMonth(), 12);
  EXPECT_EQ(clock->currentDayInMonth(), 25);
  StepSeconds(1.0);
  EXPECT_EQ(clock->currentDateTime(), At(2026, 12, 25, 22, 47, 10));
}

TEST_F(TimeManagerTest, WithoutNetworkItSettlesOnTheDeviceClockInTheFirstFrame) {
  engine::Device::SetInternetReachability(engine::NetworkReachability::NotReachable);
  // The device runs an hour ahead of the server's date, so the result tells which source was used:
  // 23:47 local comes from the device, while 22:47 would be the server's.
  engine::DeviceClock::SetFake(kChristmasEvening + 3600.0, 2 * 3600);
  auto* clock = MakeClock();
  Step();
  EXPECT_TRUE(clock->sync);
  // The device time (23:47:08 local) and its first tick.
  EXPECT_EQ(clock->currentDateTime(), At(2026, 12, 25, 23, 47, 9));
  EXPECT_EQ(timeHits, 0);
  // It keeps ticking after a fallback, so intervals on this clock still pass.
  StepSeconds(2.0);
  EXPECT_EQ(clock->currentDateTime(), At(2026, 12, 25, 23, 47, 11));
}

TEST_F(TimeManagerTest, FailuresFallBackToTheDeviceClock) {
  struct Case {
    const char* name;
    int status;
    const char* date;
  };
  // Each case breaks one thing only: an error status with a readable date, then a good status with
  // a date that cannot be parsed.
  for (const Case& c :
       {Case{"error status", 500, "Fri, 25 Dec 2026 20:47:08 GMT"}, Case{"unreadable date", 200, "yesterday"}}) {
    SCOPED_TRACE(c.name);
    timeStatus = c.status;
    SetDate(c.date);
    // A day behind the server, so 24 December can come only from the fallback.
    engine::DeviceClock::SetFake(kChristmasEvening - 86400.0, 2 * 3600);
    auto* clock = MakeClock();
    ASSERT_TRUE(StepUntil([&] { return clock->sync; }));
    EXPECT_EQ(clock->currentDateTime().Date(), At(2026, 12, 24, 0, 0, 0));
    engine::Object::Destroy(clock->gameObject());
    Step();
  }
}

TEST_F(TimeManagerTest, ASlowAnswerFallsBackJustAfterFiveRealSecondsEvenWhilePaused) {
  // At scale 0 game time stands still, so settling in that round shows that the timeout counts
  // real time.
  for (float scale : {1.f, 0.f}) {
    SCOPED_TRACE(scale);
    hold = true;
    engine::DeviceClock::SetFake(kChristmasEvening, 2 * 3600);
    engine::Time::SetTimeScale(scale);
    auto* clock = MakeClock();
    double elapsed = 0.0;
    // The limit of 6 s makes a clock that never settles fail the checks below instead of looping
    // forever.
    while (!clock->sync && elapsed < 6.0) {
      Step();
      elapsed += frameDelta;
    }
    EXPECT_TRUE(clock->sync);
    EXPECT_GT(elapsed, TimeManager::kTimeout);
    EXPECT_LT(elapsed, TimeManager::kTimeout + 0.1);
    EXPECT_EQ(clock->currentDateTime(), At(2026, 12, 25, 22, 47, 9));
    // The late answer changes nothing.
    engine::DeviceClock::SetFake(kChristmasEvening + 600.0, 2 * 3600);
    // Lets the held answer go out. The device clock now reads 22:57:08 local, so a clock that
    // settled on it again would break the 22:50 bound below.
    hold = false;
    StepUntil([&] { return false; }, 0.05);
    EXPECT_LT(clock->currentDateTime(), At(2026, 12, 25, 22, 50, 0));
    engine::Object::Destroy(clock->gameObject());
    Step();
  }
  // The scale is global and the loop leaves it at 0, which would freeze game time for later tests.
  engine::Time::SetTimeScale(1.f);
}

TEST_F(TimeManagerTest, TheCooldownEndIsStoredAndReadBackAsATimeOfToday) {
  auto* clock = SettledClock();
  clock->SetCurrentDateTime(At(2026, 12, 25, 23, 55, 0));
  // 600 s after 23:55:00 is 00:05:00 on the next day, so the end falls on another date than the
  // present one.
  clock->UpdateLastTime(600);
  EXPECT_EQ(clock->lastTime, At(2026, 12, 26, 0, 5, 0));
  EXPECT_EQ(clock->lastTimeDate, At(2026, 12, 26, 0, 0, 0));
  EXPECT_EQ(PlayerPrefs::GetString("LastTime"), "12:05:00 AM");
  EXPECT_EQ(PlayerPrefs::GetString("LastTimeDate"), "12/26/2026");

  // A restart: the time of day on the device's date, and the stored date.
  engine::Object::Destroy(clock->gameObject());
  Step();
  auto* again = MakeClock();
  Step();
  // Only the time of day is stored in LastTime, and it is put on the device's date, 25 December.
  // The true date of the end, the 26th, survives in lastTimeDate alone, so the two have to be read
  // together.
  EXPECT_EQ(again->lastTime, At(2026, 12, 25, 0, 5, 0));
  EXPECT_EQ(again->lastTimeDate, At(2026, 12, 26, 0, 0, 0));
}

TEST_F(TimeManagerTest, UnreadableStoredTimesCountAsUnknown) {
  // The first text is no time at all, and the second has neither a valid month nor a valid day.
  // Both become the minimum time, and the clock still settles.
  PlayerPrefs::SetString("LastTime", "noon-ish");
  PlayerPrefs::SetString("LastTimeDate", "13/40/2026");
  auto* clock = MakeClock();
  Step();
  EXPECT_TRUE(clock->lastTime.IsMin());
  EXPECT_TRUE(clock->lastTimeDate.IsMin());
  EXPECT_TRUE(StepUntil([&] { return clock->sync; }));
}

TEST_F(TimeManagerTest, ASecondClockGivesWayToTheFirst) {
  auto* first = MakeClock();
  auto* second = MakeClock();
  EXPECT_EQ(TimeManager::instance.get(), first);
  ASSERT_TRUE(StepUntil([&] { return first->sync; }));
  EXPECT_EQ(engine::GameObject::Find("time_manager"), first->gameObject());
  // A single request shows that the second clock never asked the server for itself.
  EXPECT_EQ(timeHits, 1);
  (void)second;
}

TEST(ClockTimeUtilityTest, DifferencesAndClockTexts) {
  using game::ClockTimeUtility;
  // A value of -1 on either side means unknown and comes back as -1. Two known values are simply
  // subtracted, so the result can be negative, as with 50 and 60.
  EXPECT_EQ(ClockTimeUtility::Difference(5, -1), -1);
  EXPECT_EQ(ClockTimeUtility::Difference(-1, 5), -1);
  EXPECT_EQ(ClockTimeUtility::Difference(50, 60), -10);
  // 01:00:10 is 3610 s and 00:59:00 is 3540 s, which leaves 70.
  EXPECT_EQ(ClockTimeUtility::Difference(std::string("01:00:10"), std::string("00:59:00")), 70);
  EXPECT_EQ(ClockTimeUtility::Difference(std::string(""), std::string("00:59:00")), -1);
  // 1:02:03 is 3723 s, and the flag adds twelve hours, or 43200 s, as for an afternoon time.
  EXPECT_EQ(ClockTimeUtility::ClockToSeconds("1:02:03", true), 13 * 3600 + 123);
  EXPECT_EQ(ClockTimeUtility::SecondsToClock(3723), "01:02:03");
  // The zero goes in front of the whole number, sign included, when the value is below 10.
  EXPECT_EQ(ClockTimeUtility::TwoDigits(-3), "0-3");
  EXPECT_EQ(ClockTimeUtility::TwoDigits(12), "12");
}

}  // namespace services_test
