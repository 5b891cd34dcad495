/*
 * Turns typed game events into named parameter lists and funnels them into one LogEvent overload,
 * the only place that hands an event to the receivers. The shorter overloads fill the missing
 * parts with placeholder strings, while the level, tutorial, daily and advert methods build their
 * own lists. Awake settles whether this copy is the kept one, and Start relies on that to run the
 * session count, which saves its counters in PlayerPrefs before it reports them.
 */
#include "game/services/Analytics.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/AnalyticsJournal.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/scene/Singleton.h"
#include "game/services/FacebookManager.h"
#include "game/services/TimeManager.h"

namespace game {

using namespace engine;

void Analytics::Awake() { kept_ = KeepFirstInstance(instance, this); }

void Analytics::Start() {
  // Without this check a second copy of the component would count the same launch twice.
  if (kept_) StartRoutine(StartRoutine_());
}

Routine Analytics::StartRoutine_() {
  // The day count needs a settled clock: before its first answer it reads the smallest date.
  co_await Until([] { return TimeManager::instance && TimeManager::instance->sync; });
  int days = PlayerPrefs::GetInt("DaysPlayed", 0);
  // Sessions grows on each run, whatever the date, and is saved before the day is looked at.
  const int sessions = PlayerPrefs::GetInt("Sessions", 0) + 1;
  PlayerPrefs::SetInt("Sessions", sessions);
  // An entry that no longer reads as a date (the device's format changed) counts as absent.
  const DateTime last =
      DateTimeFormats::ParseShortDate(PlayerPrefs::GetString("LastVisit")).value_or(DateTime::MinValue());
  const DateTime now = TimeManager::instance->currentDateTime();
  // Only the dates are compared, so a second launch on the same day leaves DaysPlayed alone while
  // Sessions still grows. With 4 days stored and a last visit yesterday, the count becomes 5; with
  // no readable last visit the smallest date differs from today, so a first launch goes from 0 to
  // 1.
  if (now.Date() != last.Date()) {
    ++days;
    PlayerPrefs::SetInt("DaysPlayed", days);
    PlayerPrefs::SetString("LastVisit", DateTimeFormats::ShortDate(now));
  }
  if (instance) instance->StartAnalytics(days, sessions, Application::version());
}

void Analytics::LogEvent(const std::string& event) { LogEvent(event, "NO_PARAMETER"); }

// The overloads chain: ("ShowAds", "Delay") is sent as the parameter "Delay" with the value
// "NO_VALUE", and an event without a parameter as "NO_PARAMETER" with "NO_VALUE".
void Analytics::LogEvent(const std::string& event, const std::string& parameter) {
  LogEvent(event, parameter, "NO_VALUE");
}

void Analytics::LogEvent(const std::string& event, const std::string& parameter, const std::string& value) {
  LogEvent(event, Params{{parameter, value}});
}

void Analytics::LogEvent(const std::string& event, const Params& parameters) {
  if (debug) {
    std::string line = "Analytics - Screen --> " + event + "\n";
    for (auto& [name, value] : parameters) {
      line += name + " ";
      std::visit(
          [&](const auto& v) {
            using V = std::decay_t<decltype(v)>;
            // Decided at compile time for each value type, because std::to_string does not accept
            // a string. The bool branch has to come before the general one, which would print 1 or
            // 0.
            if constexpr (std::is_same_v<V, std::string>)
              line += v;
            else if constexpr (std::is_same_v<V, bool>)
              line += v ? "True" : "False";
            else
              line += std::to_string(v);
          },
          value);
      line += "\n";
    }
    Debug::Log(line);
  }
  // The three receivers get the same name and the same list; FacebookManager is skipped while it
  // has no instance.
  AnalyticsPlugin::ReportEvent(event, parameters);
  if (FacebookManager::instance) FacebookManager::instance->LogEvent(event, parameters);
  EngineAnalytics::CustomEvent(event, parameters);
}

void Analytics::StartAnalytics(int days, int sessions, const std::string& version) {
  LogEvent("start_analytics", Params{{"days", int64_t(days)}, {"sessions", int64_t(sessions)}, {"version", version}});
}

void Analytics::LevelStart(const std::string& levelName, int levelCount, const std::string& levelDiff) {
  // Only the name, the count and the difficulty carry data here; the number, loop and random
  // fields are sent as fixed zeros.
  LogEvent("level_start", Params{{"level_number", int64_t(0)},
                                 {"level_name", levelName},
                                 {"level_count", int64_t(levelCount)},
                                 {"level_diff", levelDiff},
                                 {"level_loop", int64_t(0)},
                                 {"level_random", int64_t(0)}});
  // Level and tutorial events are flushed at once instead of being left in the plug-in's queue;
  // daily and advert events are not.
  AnalyticsPlugin::Flush();
}

void Analytics::LevelFinish(const std::string& levelName, int levelCount, const std::string& levelDiff, int seconds) {
  // Repeats the six fields of "level_start" in the same order, then adds its own three. Of those
  // only the time varies: the result is the placeholder text and the progress is 0.
  LogEvent("level_end", Params{{"level_number", int64_t(0)},
                               {"level_name", levelName},
                               {"level_count", int64_t(levelCount)},
                               {"level_diff", levelDiff},
                               {"level_loop", int64_t(0)},
                               {"level_random", int64_t(0)},
                               {"result", std::string("NO_VALUE")},
                               {"time", int64_t(seconds)},
                               {"progress", int64_t(0)}});
  AnalyticsPlugin::Flush();
}

void Analytics::Tutorial(const std::string& stepName) {
  LogEvent("tutorial", Params{{"step_name", stepName}});
  AnalyticsPlugin::Flush();
}

void Analytics::Daily(int day, const std::string& classification, const std::string& type, const std::string& prize,
                      int daysDefault, int daysSpecial) {
  LogEvent("daily", Params{{"day", int64_t(day)},
                           {"classification", classification},
                           {"type", type},
                           {"prize", prize},
                           {"days_default", int64_t(daysDefault)},
                           {"days_special", int64_t(daysSpecial)}});
}

// The one builder for the three advert events, so their field names and order cannot drift apart.
// The connection goes out as the text "True" or "False", not as a bool.
Analytics::Params Analytics::AdParams(const std::string& adType, const std::string& placement,
                                      const std::string& result, bool connection) {
  return Params{{"ad_type", adType},
                {"placement", placement},
                {"result", result},
                {"connection", std::string(connection ? "True" : "False")}};
}

void Analytics::VideoAdsAvailable(const std::string& adType, const std::string& placement, const std::string& result,
                                  bool connection) {
  LogEvent("video_ads_available", AdParams(adType, placement, result, connection));
}

void Analytics::VideoAdsStarted(const std::string& adType, const std::string& placement, const std::string& result,
                                bool connection) {
  LogEvent("video_ads_started", AdParams(adType, placement, result, connection));
}

void Analytics::VideoAdsWatch(const std::string& adType, const std::string& placement, const std::string& result,
                              bool connection) {
  LogEvent("video_ads_watch", AdParams(adType, placement, result, connection));
}

}  // namespace game
