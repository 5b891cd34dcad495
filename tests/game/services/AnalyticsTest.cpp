/*
 * Checks what Analytics stores in PlayerPrefs and which events reach the engine, plugin and social
 * journals. Run plays one launch by creating a clock and an Analytics component and destroying
 * them after the start event, while the preferences carry the session and day counts on to the
 * next launch. The remaining tests log events directly and compare the serialised parameters, so
 * the order of the keys counts as well as their values.
 */
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "game/services/Analytics.h"
#include "game/services/FacebookManager.h"
#include "tests/game/services/ServicesFixture.h"

namespace services_test {

using engine::PlayerPrefs;
using game::Analytics;
using game::FacebookManager;

class AnalyticsTest : public ServicesWorld {
 protected:
  // One run of the game: the title's clock and analytics, until the start event is written.
  nlohmann::ordered_json Run() {
    // The journal keeps the events of earlier runs, so the wait below is for one more than were
    // there before, and back() then picks the event of this run.
    const size_t before = Lines("engine", "start_analytics").size();
    auto* clock = MakeClock();
    auto* analytics = engine::GameObject::Create("Analytics")->AddComponent<Analytics>();
    EXPECT_TRUE(StepUntil([&] { return Lines("engine", "start_analytics").size() > before; }));
    engine::Object::Destroy(clock->gameObject());
    engine::Object::Destroy(analytics->gameObject());
    // Gives the world a frame after the two Destroy calls, before another Run creates a new clock
    // and Analytics.
    Step();
    return Lines("engine", "start_analytics").back()["params"];
  }
};

TEST_F(AnalyticsTest, EachRunCountsItsSessionAndEachNewDayOnce) {
  auto first = Run();
  EXPECT_EQ(first.dump(), R"({"days":1,"sessions":1,"version":"0.1.0"})");
  EXPECT_EQ(PlayerPrefs::GetString("LastVisit"), "12/25/2026");
  auto sameDay = Run();
  EXPECT_EQ(sameDay["days"], 1);
  EXPECT_EQ(sameDay["sessions"], 2);
  // The date moves between runs, so the next launch sees another day. Sessions go 1, 2, 3 while
  // days go 1, 1, 2.
  SetDate("Sat, 26 Dec 2026 09:00:00 GMT");
  auto nextDay = Run();
  EXPECT_EQ(nextDay["days"], 2);
  EXPECT_EQ(nextDay["sessions"], 3);
  EXPECT_EQ(PlayerPrefs::GetString("LastVisit"), "12/26/2026");
}

TEST_F(AnalyticsTest, AnUnreadableLastVisitCountsAsAbsent) {
  // This names the clock's own day, 25 December, but in another format. Read correctly it would
  // leave the count at 4; as an absent date it makes a new day, 4 + 1 = 5, and the key is
  // rewritten in the stored format.
  PlayerPrefs::SetString("LastVisit", "25.12.2026");
  PlayerPrefs::SetInt("DaysPlayed", 4);
  EXPECT_EQ(Run()["days"], 5);
  EXPECT_EQ(PlayerPrefs::GetString("LastVisit"), "12/25/2026");
}

TEST_F(AnalyticsTest, ParametersKeepTheirOrderAndDefaultsFillShortForms) {
  auto* analytics = engine::GameObject::Create("Analytics")->AddComponent<Analytics>();
  analytics->LogEvent("Rate", "Android");
  analytics->LogEvent("Opened");
  // The four arguments land in level_name, level_count, level_diff and time; the other fields take
  // their defaults, 0 or NO_VALUE.
  analytics->LevelFinish("forest", 2, "offline", 61);
  analytics->VideoAdsWatch("rewarded", "MainMenu", "watched", false);
  auto lines = Lines("engine");
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0]["params"].dump(), R"({"Android":"NO_VALUE"})");
  EXPECT_EQ(lines[1]["params"].dump(), R"({"NO_PARAMETER":"NO_VALUE"})");
  EXPECT_EQ(lines[2]["event"], "level_end");
  EXPECT_EQ(lines[2]["params"].dump(),
            R"({"level_number":0,"level_name":"forest","level_count":2,"level_diff":"offline","level_loop":0,)"
            R"("level_random":0,"result":"NO_VALUE","time":61,"progress":0})");
  EXPECT_EQ(lines[3]["params"].dump(),
            R"({"ad_type":"rewarded","placement":"MainMenu","result":"watched","connection":"False"})");
  // The plug-in buffers until a level event sends its batch, which came with level_end.
  EXPECT_EQ(Lines("plugin").size(), 3u);
  // Four events were logged: the first three went out with level_end, and the advert event logged
  // after it is the one still waiting.
  EXPECT_EQ(engine::AnalyticsPlugin::Buffered(), 1);
  // Quiet unless asked.
  EXPECT_FALSE(Logged("Analytics - Screen"));
  analytics->debug = true;
  analytics->LogEvent("Rate", "Android");
  EXPECT_TRUE(Logged("Analytics - Screen --> Rate\nAndroid NO_VALUE\n"));
}

TEST_F(AnalyticsTest, AnEventBeforeTheSocialServiceIsReadyReachesItWithinHalfASecond) {
  auto* analytics = engine::GameObject::Create("Analytics")->AddComponent<Analytics>();
  engine::GameObject::Create("FacebookManager")->AddComponent<FacebookManager>();
  analytics->LogEvent("Rate", "Android");
  double t = 0.0;
  // The 3 second limit ends the loop if the event never arrives, and the assertion after it fails
  // before element 0 of an empty list is read.
  while (Lines("social", "Rate").empty() && t < 3.0) {
    Step();
    t += frameDelta;
  }
  ASSERT_FALSE(Lines("social", "Rate").empty());
  EXPECT_GE(t, engine::SocialService::readyDelay - frameDelta);
  // The event may just miss the moment of readiness and wait one full retry interval. A frame is
  // allowed on both bounds because t moves in whole frames.
  EXPECT_LE(t, engine::SocialService::readyDelay + FacebookManager::kRetrySeconds + frameDelta);
  EXPECT_EQ(Lines("social", "activate_app").size(), 1u);
  EXPECT_EQ(Lines("social", "Rate")[0]["params"].dump(), R"({"Android":"NO_VALUE"})");
}

}  // namespace services_test
