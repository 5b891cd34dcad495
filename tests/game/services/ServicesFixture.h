#pragma once

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/platform/AdService.h"
#include "engine/platform/AnalyticsJournal.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/DateTime.h"
#include "engine/platform/Platform.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/ServiceSettings.h"
#include "engine/web/LocalHttpServer.h"
#include "game/services/InternetConnection.h"
#include "game/services/TimeManager.h"
#include "tests/engine/platform/TempFolder.h"
#include "tests/engine/web/WebTestSupport.h"

namespace services_test {

using engine::DateTime;

// 20:47:08 GMT on 25 December 2026.
constexpr double kChristmasEvening = 1798231628.0;

// A headless world with a local time server ("/time": a Date header, a status and a hold the test
// sets) and check page ("/check"), a fixed device clock two hours east of GMT, US English date
// formats, preferences and the analytics journal in a temporary folder, and a scripted advert
// service.
class ServicesWorld : public testing_support::WebWorld {
 protected:
  void SetUp() override {
    WebWorld::SetUp();
    engine::DataFolder::Set(data.path());
    engine::PlayerPrefs::Open(data / "preferences.sqlite");
    engine::AnalyticsJournal::SetMain(std::make_unique<engine::AnalyticsJournal>(data.path()));
    engine::DeviceClock::SetFake(kChristmasEvening, 2 * 3600);
    engine::DateTimeFormats::SetLanguage("English");
    engine::Device::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    engine::SocialService::Reset();
    engine::SocialService::readyDelay = 1.0;
    engine::AnalyticsPlugin::Discard();
    game::InternetConnection::Reset();
    auto ads = std::make_unique<engine::ScriptedAdService>();
    adService = ads.get();
    engine::AdService::SetCurrent(std::move(ads));

    server.Route("/time", [this](const std::string&) {
      timeHits++;
      while (hold && !stopping) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      std::lock_guard lock(mutex);
      engine::LocalResponse r{timeStatus.load(), "", "text/plain", {}};
      if (!dateHeader.empty()) r.headers.push_back({"Date", dateHeader});
      return r;
    });
    server.Route("/check", [this](const std::string&) {
      checkHits++;
      return engine::LocalResponse{checkStatus.load(), "ok", "text/plain", {}};
    });
    ASSERT_TRUE(server.Start());
    engine::ServiceSettings::SetTimeServer(server.baseUrl() + "/time");
    engine::ServiceSettings::SetCheckPage(server.baseUrl() + "/check");
  }

  void TearDown() override {
    stopping = true;
    // Objects first: their routines hold requests to the server.
    WebWorld::TearDown();
    server.Stop();
    engine::AdService::SetCurrent(nullptr);
    engine::AnalyticsJournal::SetMain(nullptr);
    engine::PlayerPrefs::Close();
    engine::DeviceClock::ClearFake();
    engine::DateTimeFormats::SetLanguage("");
    engine::ServiceSettings::Reset();
    engine::SocialService::Reset();
    game::InternetConnection::Reset();
    engine::DataFolder::Set("");
  }

  void SetDate(const std::string& header) {
    std::lock_guard lock(mutex);
    dateHeader = header;
  }

  game::TimeManager* MakeClock() {
    auto* clock = engine::GameObject::Create("time_manager")->AddComponent<game::TimeManager>();
    return clock;
  }
  // A clock settled on the server's answer.
  game::TimeManager* SettledClock() {
    auto* clock = MakeClock();
    EXPECT_TRUE(StepUntil([&] { return clock->sync; }));
    return clock;
  }
  // Runs one reachability check to its end.
  void Check() {
    game::InternetConnection::Connect();
    EXPECT_TRUE(StepUntil([] { return !game::InternetConnection::checking(); }));
    // A first success re-syncs the clock: let that answer land before the test sets the time.
    EXPECT_TRUE(StepUntil([] { return !game::TimeManager::instance || !game::TimeManager::instance->requesting(); }));
  }

  // The journal's lines, parsed, optionally of one receiver and event.
  std::vector<nlohmann::ordered_json> Lines(const std::string& receiver = "", const std::string& event = "") const {
    std::vector<nlohmann::ordered_json> out;
    std::ifstream in(engine::AnalyticsJournal::Main().path());
    std::string line;
    while (std::getline(in, line)) {
      auto j = nlohmann::ordered_json::parse(line);
      if (!receiver.empty() && j["receiver"] != receiver) continue;
      if (!event.empty() && j["event"] != event) continue;
      out.push_back(j);
    }
    return out;
  }

  testing_support::TempFolder data;
  engine::LocalHttpServer server;
  engine::ScriptedAdService* adService = nullptr;
  std::mutex mutex;
  std::string dateHeader = "Fri, 25 Dec 2026 20:47:08 GMT";
  std::atomic<int> timeStatus{200};
  std::atomic<int> checkStatus{200};
  std::atomic<bool> hold{false};
  std::atomic<bool> stopping{false};
  std::atomic<int> timeHits{0};
  std::atomic<int> checkHits{0};
};

inline DateTime At(int y, int mo, int d, int h, int mi, int s) { return DateTime::FromCivil(y, mo, d, h, mi, s); }

}  // namespace services_test
