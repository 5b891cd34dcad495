/*
 * Drives the advert code against a scripted ad service and checks two traces: the calls recorded
 * in adService and the video_ads_ events in the journal. MakeAds builds a manager, Emit plays the
 * service's callbacks, and Step gives the manager the frame in which it reports them. Banner shows
 * are the exception, reported without a frame. The shower tests let simulated seconds pass and
 * read its shown counter, first on its own and then inside a room hosted by a server in the same
 * process.
 */
#include <gtest/gtest.h>

#include <thread>

#include "engine/net/Network.h"
#include "engine/platform/Localization.h"
#include "game/services/AdsManager.h"
#include "game/services/AdsShower.h"
#include "game/services/Analytics.h"
#include "game/shell/Fade.h"
#include "tests/game/services/ServicesFixture.h"
#include "tests/net/RoomFixture.h"

namespace services_test {

using engine::AdEventKind;
using engine::AdFormat;
using engine::ScriptedAdService;
using game::AdsManager;

class AdsManagerTest : public ServicesWorld {
 protected:
  void SetUp() override {
    ServicesWorld::SetUp();
    // The manager's reports are read back as analytics events, so the Analytics component has to
    // exist before a test makes a manager.
    engine::GameObject::Create("Analytics")->AddComponent<game::Analytics>();
  }
  AdsManager* MakeAds(bool testAds = false) {
    auto* go = engine::GameObject::Create("AdsManager");
    // The object stays inactive while the keys are filled in, because activating it is what starts
    // the manager. Added to an active object, the manager would start with its keys still unset.
    go->SetActive(false);
    auto* ads = go->AddComponent<AdsManager>();
    ads->_appKey = "app";
    ads->_bannerKey = "banner-unit";
    ads->_interstitialKey = "interstitial-unit";
    ads->_rewardedKey = "rewarded-unit";
    ads->_testAds = testAds;
    go->SetActive(true);
    return ads;
  }
  // The advert events in the journal, as "event ad_type placement result".
  std::vector<std::string> AdEvents() {
    std::vector<std::string> out;
    for (auto& l : Lines("engine")) {
      const std::string e = l["event"];
      // With a start position of 0, rfind can match only at the beginning, so this keeps the
      // events whose name starts with the prefix and drops the rest.
      if (e.rfind("video_ads_", 0) != 0) continue;
      auto& p = l["params"];
      out.push_back(e + " " + std::string(p["ad_type"]) + " " + std::string(p["placement"]) + " " +
                    std::string(p["result"]));
    }
    return out;
  }
};

TEST_F(AdsManagerTest, InitLoadsAHiddenBannerAndAnInterstitial) {
  // No Step follows: the service is initialised and both loads are requested while MakeAds
  // activates the object. The order of the calls is checked too, with the banner hidden right
  // after its load.
  MakeAds();
  EXPECT_EQ(adService->appId, "app");
  EXPECT_EQ(adService->initializeCalls, 1);
  EXPECT_EQ(adService->calls, (std::vector<std::string>{"load banner banner-unit", "hide banner banner-unit",
                                                        "load interstitial interstitial-unit"}));
  // A second manager gives way before it touches the service.
  MakeAds();
  Step();
  EXPECT_EQ(adService->initializeCalls, 1);
}

TEST_F(AdsManagerTest, TestAdsReplaceTheThreeUnitsButNotTheAppId) {
  AdsManager* ads = MakeAds(true);
  EXPECT_EQ(adService->appId, "app");
  // The unit getters answer with the service's test units although the three keys were set, so the
  // flag wins over the keys.
  EXPECT_EQ(ads->BannerUnit(), engine::AdService::TestUnit(AdFormat::Banner));
  EXPECT_EQ(ads->InterstitialUnit(), engine::AdService::TestUnit(AdFormat::Interstitial));
  EXPECT_EQ(ads->RewardedKey(), engine::AdService::TestUnit(AdFormat::Rewarded));
}

TEST_F(AdsManagerTest, CallbacksFromTheServiceThreadAreSentNextFrameLatestOnly) {
  MakeAds();
  auto banner = adService->Latest(AdFormat::Banner);
  std::thread service([&] {
    ScriptedAdService::Emit(banner, AdEventKind::Loaded);
    ScriptedAdService::Emit(banner, AdEventKind::Opening);
  });
  // Joining first means both callbacks have surely run, so the empty journal below shows that they
  // are being held for the next frame and not that they are late.
  service.join();
  EXPECT_TRUE(AdEvents().empty());
  Step();
  EXPECT_EQ(AdEvents(), (std::vector<std::string>{"video_ads_available banner app_start succes",
                                                  "video_ads_watch banner app_start clicked"}));
  std::thread again([&] {
    // Both callbacks arrive before a frame passes, so LeftApplication replaces Closed. The journal
    // grows from 2 events to 3, not 4, and the second frame of Step(2) would expose a Closed that
    // was merely delayed.
    ScriptedAdService::Emit(banner, AdEventKind::Closed);
    ScriptedAdService::Emit(banner, AdEventKind::LeftApplication);
  });
  again.join();
  Step(2);
  EXPECT_EQ(AdEvents().size(), 3u);
  EXPECT_EQ(AdEvents().back(), "video_ads_watch banner app_start left_the_game");
}

TEST_F(AdsManagerTest, BannerShowsWithItsPlacementAndReportsAtOnce) {
  AdsManager* ads = MakeAds();
  ads->ShowBanner("MainMenu");
  EXPECT_TRUE(adService->Latest(AdFormat::Banner)->visible());
  // Read without a Step, unlike the service's callbacks. The placement given to ShowBanner takes
  // the place of app_start.
  EXPECT_EQ(AdEvents(), (std::vector<std::string>{"video_ads_watch banner MainMenu watched"}));
  ads->HideBanner();
  EXPECT_FALSE(adService->Latest(AdFormat::Banner)->visible());
  EXPECT_TRUE(Logged("Show Banner"));
  EXPECT_TRUE(Logged("hide banner"));
}

TEST_F(AdsManagerTest, AnInterstitialShowsOnlyWhenLoadedAndIsReplacedEitherWay) {
  AdsManager* ads = MakeAds();
  auto first = adService->Latest(AdFormat::Interstitial);
  // Nothing has loaded yet, so no advert is shown. The call still releases the first interstitial
  // and requests a new one, which is why Latest returns a different object below.
  ads->ShowInterstitial("to_menu");
  EXPECT_EQ(adService->calls.back(), "load interstitial interstitial-unit");
  EXPECT_TRUE(first->released());
  EXPECT_EQ(std::count(adService->calls.begin(), adService->calls.end(), "show interstitial interstitial-unit"), 0);

  auto second = adService->Latest(AdFormat::Interstitial);
  ScriptedAdService::Emit(second, AdEventKind::Loaded);
  // Readiness is already visible before the frame that reports the load.
  EXPECT_TRUE(ads->InterstitalIsReady());
  // The load is still unreported when this call changes the placement, so the first event below
  // reads "available interstitial delayed" and not "to_menu".
  ads->ShowInterstitial("delayed");
  EXPECT_EQ(std::count(adService->calls.begin(), adService->calls.end(), "show interstitial interstitial-unit"), 1);
  // The one on screen was released at once but still reports until it closes.
  ScriptedAdService::Emit(second, AdEventKind::Opening);
  Step();
  ScriptedAdService::Emit(second, AdEventKind::Closed);
  Step();
  // An Opening after Closed adds nothing: the journal keeps the three events from before it.
  ScriptedAdService::Emit(second, AdEventKind::Opening);
  Step();
  EXPECT_EQ(AdEvents(), (std::vector<std::string>{"video_ads_available interstitial delayed succes",
                                                  "video_ads_watch interstitial delayed watched",
                                                  "video_ads_watch interstitial delayed canceled"}));
}

TEST_F(AdsManagerTest, TheShowerCountsDownThenShowsOfflineAndNeverInTheTutorial) {
  AdsManager* ads = MakeAds();
  (void)ads;
  auto* box = engine::GameObject::Create("Notice");
  box->AddComponent<engine::CanvasGroup>();
  auto* fade = box->AddComponent<game::Fade>();
  auto* text = engine::GameObject::Create("Text")->AddComponent<engine::Text>();
  auto* shower = engine::GameObject::Create("AdsShower")->AddComponent<game::AdsShower>();
  // With _error at 0 the test counts on a show 10 seconds after the start.
  shower->_delay = 10.f;
  shower->_error = 0.f;
  shower->notificationText = text;
  shower->notificationFade = fade;
  // At 7.5 of 10 seconds 2.5 remain and the text says 3, so the countdown rounds up. At 10.1
  // seconds the advert has been shown and the text still holds its last number, 1.
  StepSeconds(7.5);
  EXPECT_EQ(text->text(), engine::Localization::Get("adsnotification") + " 3");
  StepSeconds(2.6);
  EXPECT_EQ(text->text(), engine::Localization::Get("adsnotification") + " 1");
  EXPECT_EQ(shower->shown, 1);
  EXPECT_EQ(Lines("engine", "ShowAds").size(), 1u);
  EXPECT_EQ(Lines("engine", "ShowAds")[0]["params"].dump(), R"({"Delay":"NO_VALUE"})");

  // Set before the second shower exists, so its whole life falls under the tutorial. The 25
  // seconds would have room for two 10 second delays.
  engine::PlayerPrefs::SetInt("Tutorial", 1);
  auto* tutorial = engine::GameObject::Create("AdsShower")->AddComponent<game::AdsShower>();
  tutorial->_delay = 10.f;
  tutorial->_error = 0.f;
  StepSeconds(25.0);
  EXPECT_EQ(tutorial->shown, 0);
}

// In a room the shower waits cycle after cycle and shows nothing.
class AdsShowerRoomTest : public net_testing::RoomFixture {
 protected:
  void SetUp() override {
    RoomFixture::SetUp();
    engine::PlayerPrefs::Open(data / "preferences.sqlite");
  }
  void TearDown() override {
    // The preferences are closed before the base fixture is torn down. The folder holding their
    // file is a member, so it outlives this method.
    engine::PlayerPrefs::Close();
    RoomFixture::TearDown();
  }
  testing_support::TempFolder data;
};

TEST_F(AdsShowerRoomTest, NeverShowsInARoom) {
  StartServer();
  engine::NetworkClient& client = engine::Network::Install(*world);
  client.SetClock([this] { return now; });
  client.SetNickName("ann");
  client.Connect(net->NewTransport(), "", server->port());
  // Each round moves the clock and then serves the client and the server in turn, since nothing
  // else drives them here. The limit of 20 rounds turns a failed connection into a failed
  // assertion below instead of an endless loop.
  for (int i = 0; i < 20 && !client.IsConnected(); ++i) {
    Pump();
    client.Service();
    server->Service();
  }
  // Requested after the connection loop has ended, as the room is made through that connection.
  client.CreateRoom("room");
  for (int i = 0; i < 20 && !client.InRoom(); ++i) {
    Pump();
    client.Service();
    server->Service();
  }
  ASSERT_TRUE(engine::Network::InRoom());
  auto* shower = engine::GameObject::Create("AdsShower")->AddComponent<game::AdsShower>();
  shower->_delay = 5.f;
  shower->_error = 0.f;
  // Long enough for six delays of 5 seconds, so a show that was only postponed would still be
  // caught.
  StepSeconds(30.0);
  EXPECT_EQ(shower->shown, 0);
}

}  // namespace services_test
