/*
 * Covers the rewarded-video button with its ten-minute cooldown, and the link that pays once for a
 * video. Watch() sends the button the advert events in their order, and Available() refreshes it
 * and reads the outcome. The ticker is stopped, so the cooldown moves only when a test sets the
 * time. Rewards are read from the gears count and reports from the analytics journal.
 */
#include <gtest/gtest.h>

#include "engine/platform/Platform.h"
#include "engine/ui/UIFactory.h"
#include "game/items/GearsManager.h"
#include "game/services/Analytics.h"
#include "game/services/RewardButtonScript.h"
#include "game/services/RewardYouTube.h"
#include "tests/game/services/ServicesFixture.h"

namespace services_test {

using engine::AdEventKind;
using engine::AdFormat;
using engine::PlayerPrefs;
using engine::ScriptedAdService;
using game::RewardButtonScript;

class RewardButtonTest : public ServicesWorld {
 protected:
  void SetUp() override {
    ServicesWorld::SetUp();
    clock = SettledClock();
    clock->StopRoutine(clock->tickRoutine);
    engine::GameObject::Create("Analytics")->AddComponent<game::Analytics>();
    engine::GameObject::Create("Gears")->AddComponent<game::GearsManager>();
    // The button needs a reachable connection, and that answer is false until a first check has
    // succeeded.
    Check();
  }
  RewardButtonScript* MakeButton() {
    auto* canvas = engine::UIFactory::CreateCanvas("Canvas");
    auto* b = engine::UIFactory::CreateButton("RewardVideo", canvas->transform(), "Video");
    auto* r = b->gameObject()->AddComponent<RewardButtonScript>();
    r->timerText = engine::UIFactory::CreateText("Timer", b->transform(), "");
    // Tests use rewardedAd and the label right after this call, so the button gets a frame to
    // start up.
    Step();
    return r;
  }
  void SetClock(int y, int mo, int d, int h, int mi, int s) { clock->SetCurrentDateTime(At(y, mo, d, h, mi, s)); }
  // Refresh() comes first because the button's state follows the clock and the connection only
  // when it is recomputed. False means that at least one of the three signs is off, not that all
  // are.
  bool Available(RewardButtonScript* r) {
    r->Refresh();
    return r->isAllow && r->button->interactable() && r->buttonLabel->gameObject()->activeSelf();
  }
  std::string Timer(RewardButtonScript* r) { return r->timerText->text(); }
  // The player watches a loaded video to its end.
  void Watch(RewardButtonScript* r, bool closeInSameFrame = true) {
    // Keeps hold of this advert, since the button can replace rewardedAd with a newly requested
    // one, and the remaining events belong to the video being watched.
    auto ad = r->rewardedAd;
    ScriptedAdService::Emit(ad, AdEventKind::Loaded);
    r->ShowBearingsRewardedVideo("MainMenu");
    ScriptedAdService::Emit(ad, AdEventKind::Opening);
    ScriptedAdService::Emit(ad, AdEventKind::EarnedReward);
    if (closeInSameFrame) ScriptedAdService::Emit(ad, AdEventKind::Closed);
    Step();
  }
  game::TimeManager* clock = nullptr;
};

TEST_F(RewardButtonTest, WithoutAnEarlierRewardItIsAvailableWhileReachable) {
  SetClock(2026, 12, 25, 12, 0, 0);
  auto* r = MakeButton();
  EXPECT_TRUE(Available(r));
  EXPECT_EQ(Timer(r), "");
  checkStatus = 500;
  // The button goes by the cached answer, so the server's new status counts only after another
  // check.
  Check();
  EXPECT_FALSE(Available(r));
}

TEST_F(RewardButtonTest, ARewardPaysOnceAndStartsTheCooldown) {
  SetClock(2026, 12, 25, 12, 0, 0);
  auto* r = MakeButton();
  const int before = game::GearsManager::GetGearsQuantity();
  Watch(r);
  EXPECT_EQ(game::GearsManager::GetGearsQuantity(), before + 1);
  // A close in the same frame as the reward: the watch reports "canceled", the reward is still paid.
  auto watches = Lines("engine", "video_ads_watch");
  ASSERT_EQ(watches.size(), 1u);
  EXPECT_EQ(watches[0]["params"]["result"], "canceled");
  EXPECT_EQ(watches[0]["params"]["placement"], "MainMenu");
  EXPECT_EQ(Lines("engine", "video_ads_started")[0]["params"]["result"], "start");
  EXPECT_EQ(Lines("engine", "video_ads_available")[0]["params"]["result"], "succes");
  // Further frames must not pay the same reward again.
  Step(3);
  EXPECT_EQ(game::GearsManager::GetGearsQuantity(), before + 1);

  // The cooldown runs 600 s from 12:00:00 to 12:10:00. At 12:04:30 there are 330 s left, shown as
  // 5:30, and at 12:08:55 there are 65 s, shown as 1:05. The end itself already counts as
  // available.
  SetClock(2026, 12, 25, 12, 4, 30);
  EXPECT_FALSE(Available(r));
  EXPECT_EQ(Timer(r), "5:30");
  SetClock(2026, 12, 25, 12, 8, 55);
  EXPECT_FALSE(Available(r));
  EXPECT_EQ(Timer(r), "1:05");
  SetClock(2026, 12, 25, 12, 10, 0);
  EXPECT_TRUE(Available(r));
  EXPECT_EQ(Timer(r), "");
}

TEST_F(RewardButtonTest, TheCooldownCountsOnlyOnTheDateItEnds) {
  SetClock(2026, 12, 25, 23, 55, 0);
  auto* r = MakeButton();
  Watch(r);
  EXPECT_TRUE(Available(r));  // 23:55:00, the end is on the next date
  // The end is 23:55:00 plus 600 s, which is 00:05:00 on 26 December. Once the date matches, the
  // remaining 300 s block the button, which was free five minutes earlier.
  SetClock(2026, 12, 26, 0, 0, 0);
  EXPECT_FALSE(Available(r));
  EXPECT_EQ(Timer(r), "5:00");
  SetClock(2026, 12, 26, 0, 5, 0);
  EXPECT_TRUE(Available(r));
}

TEST_F(RewardButtonTest, ARestartOnALaterDateIsAvailable) {
  SetClock(2026, 12, 25, 12, 0, 0);
  auto* r = MakeButton();
  Watch(r);
  // Replacing the clock acts as a restart, because a new one reads the cooldown's end from the
  // preferences.
  engine::Object::Destroy(clock->gameObject());
  Step();
  // The next day, a minute into the stored time of day.
  SetDate("Sat, 26 Dec 2026 10:01:00 GMT");
  // 10:01:00 GMT is 12:01:00 local time. By time of day alone the stored end of 12:10:00 would
  // still be ahead, but its date is 25 December, so it no longer holds the button back.
  clock = SettledClock();
  EXPECT_EQ(clock->currentDateTime().Date(), At(2026, 12, 26, 0, 0, 0));
  EXPECT_TRUE(Available(r));
}

TEST_F(RewardButtonTest, AShowWithNothingLoadedOnlyAsksForANewVideo) {
  auto* r = MakeButton();
  auto first = r->rewardedAd;
  r->ShowBearingsRewardedVideo("MainMenu");
  EXPECT_NE(r->rewardedAd, first);
  EXPECT_EQ(r->placement, "app_start");
  // rfind with position 0 can match only at the start, so this counts the recorded calls that
  // begin with "show".
  EXPECT_EQ(std::count_if(adService->calls.begin(), adService->calls.end(),
                          [](const std::string& c) { return c.rfind("show", 0) == 0; }),
            0);
}

TEST_F(RewardButtonTest, TimerTexts) {
  auto* r = MakeButton();
  // Minutes are not padded but seconds are: 65 is 1 times 60 plus 5, giving 1:05. A fraction is
  // kept, as in 247.5, and zero or less gives an empty text.
  for (auto [seconds, text] : {std::pair{65.f, "1:05"}, std::pair{0.f, ""}, std::pair{-3.f, ""},
                               std::pair{247.5f, "4:07.5"}, std::pair{600.f, "10:00"}}) {
    r->ShowTimer(seconds);
    EXPECT_EQ(Timer(r), text) << seconds;
  }
}

TEST_F(RewardButtonTest, AVideoLinkPaysTheFirstTimeOnly) {
  auto* b = engine::UIFactory::CreateButton("Link", engine::UIFactory::CreateCanvas("C")->transform(), "Link");
  auto* link = b->gameObject()->AddComponent<game::RewardYouTube>();
  link->buttonTutorial = b;
  link->linkID = 3;
  link->link = "https://example.com/video";
  link->reward = 5;
  link->textQuantity = engine::UIFactory::CreateText("Quantity", b->transform(), "");
  Step();
  EXPECT_EQ(link->textQuantity->text(), "5");
  const int before = game::GearsManager::GetGearsQuantity();

  // A click during the tutorial pays nothing and does not use up the reward, as the payment below
  // shows.
  PlayerPrefs::SetInt("Tutorial", 1);
  link->WatchVideo();
  EXPECT_EQ(game::GearsManager::GetGearsQuantity(), before);
  PlayerPrefs::SetInt("Tutorial", 0);

  link->WatchVideo();
  link->WatchVideo();
  EXPECT_EQ(game::GearsManager::GetGearsQuantity(), before + 5);
  // The claim is stored under "YouTube" followed by linkID, so each link ID has its own record.
  EXPECT_EQ(PlayerPrefs::GetInt("YouTube3"), 1);
  EXPECT_EQ(link->textQuantity->text(), "0");
  EXPECT_EQ(engine::Browser::lastURL(), "https://example.com/video");
  auto events = Lines("engine", "YouTube");
  // Three clicks leave two events, because the one during the tutorial is not reported.
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0]["params"].dump(), R"({"3":"REWARDED"})");
  EXPECT_EQ(events[1]["params"].dump(), R"({"3":"NOT REWARDED"})");
}

}  // namespace services_test
