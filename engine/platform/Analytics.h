#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

using AnalyticsValue = std::variant<int64_t, double, std::string, bool>;
using AnalyticsParams = std::vector<std::pair<std::string, AnalyticsValue>>;

// One analytics service stand-in: every event becomes a JSON line in its own file in the data
// folder ("analytics-<name>.jsonl"). Main thread.
class AnalyticsReceiver {
 public:
  // `folder` empty: the data folder.
  explicit AnalyticsReceiver(std::string name, std::string folder = "");
  const std::string& name() const { return name_; }
  const std::string& path() const { return path_; }
  // Off until the game has the player's consent, if it asks for it.
  bool enabled = true;
  // False when the line could not be written (logged once).
  bool LogEvent(const std::string& event, const AnalyticsParams& params = {});

 private:
  std::string name_;
  std::string path_;
  bool warned_ = false;
};

// The receivers the game sends to, by name; made on first use.
class Analytics {
 public:
  static AnalyticsReceiver& Receiver(const std::string& name);
  // The event to every receiver made so far.
  static void LogEventAll(const std::string& event, const AnalyticsParams& params = {});
  // Forgets the receivers (a new data folder, tests).
  static void Reset();
};

// The social network's app events: logged only.
class SocialEvents {
 public:
  static void LogAppEvent(const std::string& event, double valueToSum = 0.0, const AnalyticsParams& params = {});
};

}  // namespace engine
