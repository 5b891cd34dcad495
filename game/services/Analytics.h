#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/platform/Analytics.h"

namespace game {

// Every analytics event of the game: a name and named parameters in their order, handed to the
// analytics plug-in, the social network's app events (FacebookManager) and the engine's analytics.
// Once per run, when the trusted clock has settled, it counts the session and the day and sends
// "start_analytics".
class Analytics : public engine::Behaviour {
  TINKER_COMPONENT(Analytics)
 public:
  using Params = engine::AnalyticsParams;

  static inline engine::Ref<Analytics> instance;
  // Echo each event to the log.
  bool debug = false;

  void LogEvent(const std::string& event);
  void LogEvent(const std::string& event, const std::string& parameter);
  void LogEvent(const std::string& event, const std::string& parameter, const std::string& value);
  void LogEvent(const std::string& event, const Params& parameters);

  void StartAnalytics(int days, int sessions, const std::string& version);
  void LevelStart(const std::string& levelName, int levelCount, const std::string& levelDiff);
  void LevelFinish(const std::string& levelName, int levelCount, const std::string& levelDiff, int seconds);
  void Tutorial(const std::string& stepName);
  void Daily(int day, const std::string& classification, const std::string& type, const std::string& prize,
             int daysDefault, int daysSpecial);
  void VideoAdsAvailable(const std::string& adType, const std::string& placement, const std::string& result,
                         bool connection);
  void VideoAdsStarted(const std::string& adType, const std::string& placement, const std::string& result,
                       bool connection);
  void VideoAdsWatch(const std::string& adType, const std::string& placement, const std::string& result,
                     bool connection);

  void Awake() override;
  void Start() override;

 private:
  engine::Routine StartRoutine_();
  static Params AdParams(const std::string& adType, const std::string& placement, const std::string& result,
                         bool connection);
  bool kept_ = false;
};

}  // namespace game
