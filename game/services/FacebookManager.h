#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/platform/Analytics.h"

namespace game {

// The bridge to the social network's app events. An event logged before the service is ready
// waits in its own retry routine, trying again every 0.5 s.
class FacebookManager : public engine::Behaviour {
  TINKER_COMPONENT(FacebookManager)
 public:
  static constexpr double kRetrySeconds = 0.5;
  static inline engine::Ref<FacebookManager> instance;

  void LogEvent(const std::string& event, const engine::AnalyticsParams& parameters);

  void Awake() override;

 private:
  static void InitCallback();
  engine::Routine Retry(std::string event, engine::AnalyticsParams parameters);
};

}  // namespace game
