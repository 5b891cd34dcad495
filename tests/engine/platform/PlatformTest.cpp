/*
 * Checks the services around the game: data folder, free storage, opening links, sharing files,
 * analytics and simulated adverts. Each test gets a temporary data folder, and analytics is reset
 * before and after, because these services keep static state. Most checks read the effect back
 * from a file, the log or a getter. For adverts a recorder subscribes to the provider's events,
 * frames are stepped, and the order of the recorded calls is compared.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Engine.h"
#include "engine/platform/Adverts.h"
#include "engine/platform/Analytics.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Files.h"
#include "engine/platform/MainThread.h"
#include "engine/platform/Platform.h"
#include "tests/engine/platform/TempFolder.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {

class PlatformTest : public testing_support::TestWorld {
 protected:
  void SetUp() override {
    TestWorld::SetUp();
    DataFolder::Set(data.path());
    Analytics::Reset();
  }
  void TearDown() override {
    Analytics::Reset();
    DataFolder::Set("");
    TestWorld::TearDown();
  }
  testing_support::TempFolder data;
};

TEST_F(PlatformTest, DataFolderIsCreatedOnFirstUse) {
  const std::string nested = data / "deeper/tinker";
  DataFolder::Set(nested);
  // Setting the path creates nothing; the folder appears when Path is first asked for.
  EXPECT_FALSE(Files::IsFolder(nested));
  EXPECT_EQ(DataFolder::Path(), nested);
  EXPECT_TRUE(Files::IsFolder(nested));
  EXPECT_TRUE(Files::IsFolder(DataFolder::Sub("Blueprints")));
  EXPECT_GE(Device::FreeStorageMegabytes(), 0);
}

TEST_F(PlatformTest, FixedFreeStorageStandsInUntilCleared) {
  DataFolder::Set(data.path());
  const int64_t real = Device::FreeStorageMegabytes();
  Device::SetFreeStorageMegabytes(4);
  EXPECT_EQ(Device::FreeStorageMegabytes(), 4);
  Device::SetFreeStorageMegabytes(0);
  EXPECT_EQ(Device::FreeStorageMegabytes(), 0);
  // A negative value ends the override. Zero cannot do that, because a full disk is a valid value
  // to stand in.
  Device::SetFreeStorageMegabytes(-1);
  // Other processes may use the disk between the two readings, hence the tolerance of 64 MB.
  EXPECT_NEAR(double(Device::FreeStorageMegabytes()), double(real), 64.0);
}

TEST_F(PlatformTest, BrowserLogsAndNeverLaunchesHeadless) {
  EXPECT_FALSE(Browser::OpenURL("https://example.org/store"));
  EXPECT_EQ(Browser::lastURL(), "https://example.org/store");
  EXPECT_TRUE(Logged("https://example.org/store"));
  EXPECT_TRUE(Browser::IsOpenableURL("mailto:someone@example.org"));
  // Other schemes, text without a scheme and a line break inside an otherwise ordinary https
  // address are all refused.
  for (const char* bad : {"file:///etc/passwd", "javascript:alert(1)", "--help", "https://x\n.org", ""})
    EXPECT_FALSE(Browser::IsOpenableURL(bad)) << bad;
}

TEST_F(PlatformTest, ShareCopiesTheFileIntoShared) {
  const std::string src = data.Write("Blueprints/My car.txt", "blueprint|AAAA");
  const std::string copy = Share::ShareFile(src, "Look at this", "Share", "My car");
  ASSERT_FALSE(copy.empty());
  EXPECT_EQ(copy, data / "Shared/My car.txt");
  EXPECT_EQ(Files::ReadText(copy).value(), "blueprint|AAAA");
  EXPECT_TRUE(Logged("Look at this"));
  // A missing source is reported by an empty path, where a successful share returns the path of
  // the copy.
  EXPECT_TRUE(Share::ShareFile(data / "missing.txt", "x").empty());
}

TEST_F(PlatformTest, PlatformDefaultsToDesktop) {
  EXPECT_FALSE(Platform::isMobile());
  Platform::SetPlatform(RuntimePlatform::Phone);
  EXPECT_TRUE(Platform::isMobile());
  // The platform is static and outlives the fixture, so the default is put back.
  Platform::SetPlatform(RuntimePlatform::Desktop);
}

TEST_F(PlatformTest, AnalyticsReceiversWriteOneJsonLinePerEvent) {
  // Asking for a receiver by name is enough to register it, so both exist before the first event
  // goes out to all.
  Analytics::Receiver("first");
  Analytics::Receiver("second");
  Analytics::LogEventAll("level_start", {{"level", int64_t{3}}, {"map", "island"}, {"score", 2.5}, {"won", true}});
  // Switched off between the two events: the first receiver gets two lines, the second just one,
  // which the newline count below confirms.
  Analytics::Receiver("second").enabled = false;
  Analytics::LogEventAll("level_end");
  auto text = Files::ReadText(Analytics::Receiver("first").path());
  ASSERT_TRUE(text.has_value());
  std::istringstream lines(*text);
  std::string first, second;
  std::getline(lines, first);
  std::getline(lines, second);
  auto j = nlohmann::json::parse(first);
  EXPECT_EQ(j["event"], "level_start");
  EXPECT_EQ(j["params"]["level"], 3);
  EXPECT_EQ(j["params"]["map"], "island");
  EXPECT_EQ(j["params"]["won"], true);
  EXPECT_EQ(nlohmann::json::parse(second)["event"], "level_end");
  auto other = Files::ReadText(Analytics::Receiver("second").path()).value();
  EXPECT_EQ(std::count(other.begin(), other.end(), '\n'), 1);
  SocialEvents::LogAppEvent("start_analytics", 1.0);
  EXPECT_TRUE(Logged("[Social]: start_analytics"));
}

// Records advert callbacks in order of arrival, with two facts about them: whether all came on the
// main thread, and the frame of the first. Clearing calls leaves both facts in place, so they
// cover the whole test.
struct AdLog {
  std::vector<std::string> calls;
  bool allOnMain = true;
  int64_t firstFrame = -1;
  void Add(const std::string& what) {
    // Once a call comes from another thread this stays false.
    allOnMain = allOnMain && MainThread::IsMainThread();
    if (firstFrame < 0) firstFrame = Engine::Current().time().frameCount;
    calls.push_back(what);
  }
};

// Turns each event into one line of text so that tests can compare whole sequences. The log is
// captured by reference and must exist for as long as callbacks can arrive. The error text of
// failures is left out of the line.
void Listen(AdvertProvider& ads, AdLog& log) {
  ads.loaded.Subscribe([&](AdKind k, const std::string& p) { log.Add(Str("loaded ", AdKindName(k), " ", p)); });
  ads.failedToLoad.Subscribe(
      [&](AdKind k, const std::string& p, const std::string&) { log.Add(Str("nofill ", AdKindName(k), " ", p)); });
  ads.shown.Subscribe([&](AdKind k, const std::string& p) { log.Add(Str("shown ", AdKindName(k), " ", p)); });
  ads.failedToShow.Subscribe(
      [&](AdKind k, const std::string& p, const std::string&) { log.Add(Str("noshow ", AdKindName(k), " ", p)); });
  ads.closed.Subscribe([&](AdKind k, const std::string& p) { log.Add(Str("closed ", AdKindName(k), " ", p)); });
  ads.rewarded.Subscribe([&](const std::string& p) { log.Add(Str("rewarded ", p)); });
}

TEST_F(PlatformTest, SimulatedAdvertCallbacksComeInALaterFrameOnTheMainThread) {
  SimulatedAdvertProvider ads(1.0f, 0.1, 0.2);
  AdLog log;
  Listen(ads, log);
  const int64_t frame = world->time().frameCount;
  ads.Load(AdKind::RewardedVideo, "Reward");
  // Show answers a missing advert with a failure event, not a return value. The failure arrives
  // before the result of the earlier Load, whose delay is longer.
  ads.Show(AdKind::Interstitial, "Pause");  // not loaded
  EXPECT_TRUE(log.calls.empty());
  StepSeconds(0.2);
  EXPECT_GT(log.firstFrame, frame);
  EXPECT_EQ(log.calls, (std::vector<std::string>{"noshow interstitial Pause", "loaded rewarded video Reward"}));
  EXPECT_TRUE(ads.IsLoaded(AdKind::RewardedVideo, "Reward"));
  log.calls.clear();
  ads.Show(AdKind::RewardedVideo, "Reward");
  // Nothing may be reported from inside Show itself; callers can finish their own work before a
  // callback runs.
  EXPECT_TRUE(log.calls.empty());
  StepSeconds(0.5);
  EXPECT_EQ(log.calls, (std::vector<std::string>{"shown rewarded video Reward", "rewarded Reward",
                                                 "closed rewarded video Reward"}));
  // Showing uses the advert up, so it has to be loaded again before the next show.
  EXPECT_FALSE(ads.IsLoaded(AdKind::RewardedVideo, "Reward"));
  EXPECT_TRUE(log.allOnMain);
}

TEST_F(PlatformTest, SimulatedAdvertsWithoutFillFailAndDeadProvidersStaySilent) {
  // Declared outside the block so that it outlives the provider and can show whether a late
  // callback arrived.
  AdLog log;
  {
    SimulatedAdvertProvider empty(0.0f, 0.0, 0.0);
    Listen(empty, log);
    empty.Load(AdKind::Banner, "MainMenu");
    Step();
    EXPECT_EQ(log.calls, (std::vector<std::string>{"nofill banner MainMenu"}));
    // Now the load would succeed, but the block ends before a frame is stepped, so the provider is
    // destroyed with its callback pending. The count stays at the one earlier "nofill".
    empty.fill = 1.0f;
    empty.Load(AdKind::Banner, "MainMenu");
  }
  Step(3);  // the provider went away before its callback: nothing arrives
  EXPECT_EQ(log.calls.size(), 1u);
}

}  // namespace
