#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/platform/Analytics.h"

namespace engine {

// Where the game's analytics and social-network stand-ins write: one file of JSON lines in the
// data folder ("analytics.jsonl"), nothing sent anywhere. Each line names its receiver, the event
// and its parameters in their order. Past `capBytes` the oldest half of the lines is dropped.
// Main thread.
class AnalyticsJournal {
 public:
  static constexpr const char* kFileName = "analytics.jsonl";
  static constexpr uint64_t kDefaultCap = 1024 * 1024;

  // The file in `folder` (empty: the data folder).
  explicit AnalyticsJournal(std::string folder = "", uint64_t capBytes = kDefaultCap);
  const std::string& path() const { return path_; }
  uint64_t capBytes() const { return cap_; }
  // False when the line could not be written (logged once).
  bool Append(const std::string& receiver, const std::string& event, const AnalyticsParams& params,
              double valueToSum = 0.0);

  // The game's journal, in the data folder; tests may point it elsewhere.
  static AnalyticsJournal& Main();
  static void SetMain(std::unique_ptr<AnalyticsJournal> journal);

 private:
  void Trim();
  std::string path_;
  uint64_t cap_;
  bool warned_ = false;
};

// The analytics plug-in stand-in: events wait in a buffer until Flush (or 20 of them) writes them.
class AnalyticsPlugin {
 public:
  static void ReportEvent(const std::string& event, const AnalyticsParams& params);
  static void Flush();
  static int Buffered();
  // Drops the buffer unwritten (tests).
  static void Discard();
};

// The engine's own analytics stand-in: a custom event is written at once.
class EngineAnalytics {
 public:
  static void CustomEvent(const std::string& event, const AnalyticsParams& params);
};

// The social network's stand-in: ready `readyDelay` seconds of real time after Init, then app
// events are written to the journal.
class SocialService {
 public:
  static void Init(std::function<void()> done);
  static bool IsInitialized();
  static void ActivateApp();
  static void LogAppEvent(const std::string& event, double valueToSum, const AnalyticsParams& params);
  static double readyDelay;
  // Forgets the readiness (tests).
  static void Reset();
};

}  // namespace engine
