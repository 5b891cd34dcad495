/*
 * Checks three platform services apart from each other: the journal through the file it leaves on
 * disk, the settings through their static getters, and the desktop ad service through the events
 * it sends. The journal tests write into a temporary folder and read the lines back as JSON.
 * Settings are shared by the whole process, so their test resets them before and after. The ad
 * test polls against a deadline, because loading and closing finish some time after the calls
 * return.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <thread>

#include "engine/platform/AdService.h"
#include "engine/platform/AnalyticsJournal.h"
#include "engine/platform/ServiceSettings.h"
#include "tests/engine/platform/TempFolder.h"

namespace {

using namespace engine;

std::vector<std::string> ReadLines(const std::string& path) {
  std::vector<std::string> out;
  std::ifstream in(path);
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

TEST(AnalyticsJournalTest, OneLinePerEventWithItsParametersInOrder) {
  testing_support::TempFolder dir;
  AnalyticsJournal journal(dir.path());
  ASSERT_TRUE(journal.Append("engine", "daily",
                             {{"day", int64_t(3)}, {"classification", std::string("default")}, {"ok", true}}));
  auto lines = ReadLines(journal.path());
  ASSERT_EQ(lines.size(), 1u);
  // ordered_json keeps the keys as the file has them. Plain json sorts them, so "classification"
  // would come before "day" and the written order could not be checked.
  auto j = nlohmann::ordered_json::parse(lines[0]);
  EXPECT_EQ(j["receiver"], "engine");
  EXPECT_EQ(j["event"], "daily");
  EXPECT_EQ(j["params"].dump(), R"({"day":3,"classification":"default","ok":true})");
  EXPECT_EQ(journal.path(), dir / AnalyticsJournal::kFileName);
}

TEST(AnalyticsJournalTest, PastItsCapTheOldestHalfIsDropped) {
  testing_support::TempFolder dir;
  AnalyticsJournal journal(dir.path(), 4000);
  for (int i = 0; i < 200; ++i) ASSERT_TRUE(journal.Append("engine", "e" + std::to_string(i), {}));
  const auto size = std::filesystem::file_size(journal.path());
  EXPECT_LE(size, 4000u);
  // Dropping half of a full 4000-byte file leaves about 2000 bytes; 1900 leaves room for the cut
  // to fall between two lines.
  EXPECT_GE(size, 1900u);
  auto lines = ReadLines(journal.path());
  // Whole lines, the newest kept.
  for (auto& l : lines) EXPECT_TRUE(nlohmann::json::accept(l)) << l;
  EXPECT_EQ(nlohmann::json::parse(lines.back())["event"], "e199");
  EXPECT_NE(nlohmann::json::parse(lines.front())["event"], "e0");
}

TEST(AnalyticsJournalTest, AnUnwritableFolderFailsWithoutThrowing) {
  AnalyticsJournal journal("/nonexistent-folder-for-tinker");
  EXPECT_FALSE(journal.Append("engine", "a", {}));
  // A second try shows that the first failure leaves the journal usable: it still reports false
  // and does not throw.
  EXPECT_FALSE(journal.Append("engine", "b", {}));
}

TEST(ServiceSettingsTest, AddressesComeFromTheSettingsAndOnlyWebAddressesAreTaken) {
  ServiceSettings::Reset();
  const std::string builtIn = ServiceSettings::checkPage();
  std::string error;
  EXPECT_TRUE(ServiceSettings::Apply(R"({"time_server": "http://127.0.0.1:1/t"})", &error)) << error;
  EXPECT_EQ(ServiceSettings::timeServer(), "http://127.0.0.1:1/t");
  EXPECT_EQ(ServiceSettings::checkPage(), builtIn);
  // Each input fails for its own reason: an array instead of an object, text that does not parse,
  // an address that is not a web one, and a value that is not a string. The page must stay as it
  // was after each.
  for (const char* bad : {"[1]", "{", R"({"check_page": "file:///etc/passwd"})", R"({"check_page": 3})"}) {
    EXPECT_FALSE(ServiceSettings::Apply(bad, &error)) << bad;
    EXPECT_EQ(ServiceSettings::checkPage(), builtIn);
  }
  ServiceSettings::Reset();
}

TEST(AdServiceTest, TheDesktopStandInReportsFromItsOwnThread) {
  DesktopAdService service(0.01, 0.05);
  service.Initialize("app");
  auto unit = service.Create(AdFormat::Rewarded, "unit");
  // Atomic because the listener writes these on the service's thread while the test thread reads
  // them.
  std::atomic<int> loaded{0}, opened{0}, rewarded{0}, closed{0};
  std::atomic<bool> offMain{false};
  const auto main = std::this_thread::get_id();
  unit->SetListener([&](const AdEvent& e) {
    // Stored before the counters, so it is already set when the test sees closed rise.
    offMain = std::this_thread::get_id() != main;
    if (e.kind == AdEventKind::Loaded) ++loaded;
    if (e.kind == AdEventKind::Opening) ++opened;
    if (e.kind == AdEventKind::EarnedReward) ++rewarded;
    if (e.kind == AdEventKind::Closed) ++closed;
  });
  service.Show(unit);  // not loaded: fails to show
  service.Load(unit);
  // Both waiting loops share this one deadline, so a lost event ends in a failed check within
  // about two seconds, not in a hang.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  while (!unit->IsLoaded() && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  ASSERT_TRUE(unit->IsLoaded());
  service.Show(unit);
  EXPECT_TRUE(service.FullScreenShowing());
  // Released while on screen: it still reports until it closes.
  service.Release(unit);
  while (closed == 0 && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_EQ(loaded, 1);
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(rewarded, 1);
  EXPECT_EQ(closed, 1);
  EXPECT_TRUE(offMain);
  EXPECT_FALSE(service.FullScreenShowing());
  // Nothing more once closed.
  service.Load(unit);
  // Without this pause an unwanted Loaded event could arrive after the check and go unnoticed.
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  EXPECT_EQ(loaded, 1);
}

}  // namespace
