/*
 * Starts the social service once and forwards app events to it. LogEvent and Retry call each other
 * until the service is ready, so events logged early are delivered late rather than dropped.
 */
#include "game/services/FacebookManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/AnalyticsJournal.h"
#include "engine/scene/Singleton.h"

namespace game {

using namespace engine;

void FacebookManager::Awake() {
  if (!KeepFirstInstance(instance, this)) return;
  if (SocialService::IsInitialized())
    InitCallback();
  else
    SocialService::Init(&FacebookManager::InitCallback);
}

void FacebookManager::InitCallback() {
  // Tested again because initialization can end without success.
  if (SocialService::IsInitialized())
    SocialService::ActivateApp();
  else
    Debug::Log("Failed to Initialize the social network service");
}

void FacebookManager::LogEvent(const std::string& event, const AnalyticsParams& parameters) {
  if (SocialService::IsInitialized()) {
    SocialService::LogAppEvent(event, 0.0, parameters);
    return;
  }
  StartRoutine(Retry(event, parameters));
}

// Parameters are taken by value because the routine outlives the call that started it; references
// could dangle during the wait.
Routine FacebookManager::Retry(std::string event, AnalyticsParams parameters) {
  // Real time: a paused game still delivers its events.
  co_await RealSeconds(kRetrySeconds);
  LogEvent(event, parameters);
}

}  // namespace game
