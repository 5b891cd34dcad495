#include "game/services/TimeManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/platform/Platform.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/ServiceSettings.h"
#include "engine/scene/Singleton.h"
#include "engine/web/Web.h"

namespace game {

using namespace engine;

void TimeManager::Awake() { kept_ = KeepFirstInstance(instance, this); }

void TimeManager::Start() {
  if (!kept_) return;
  const DateTime today = DeviceClock::LocalNow();
  lastTime = DateTimeFormats::ParseLongTime(PlayerPrefs::GetString("LastTime"), today).value_or(DateTime::MinValue());
  lastTimeDate = DateTimeFormats::ParseShortDate(PlayerPrefs::GetString("LastTimeDate")).value_or(DateTime::MinValue());
  StartRoutine(RequestTimeRoutine());
}

void TimeManager::GetCurrentTime() { StartRoutine(RequestTimeRoutine()); }

void TimeManager::UpdateLastTime(int seconds) {
  lastTime = currentDateTime_.AddSeconds(seconds);
  lastTimeDate = lastTime.Date();
  PlayerPrefs::SetString("LastTime", DateTimeFormats::LongTime(lastTime));
  PlayerPrefs::SetString("LastTimeDate", DateTimeFormats::ShortDate(lastTime));
}

void TimeManager::RestartTicker() {
  StopRoutine(tickRoutine);
  tickRoutine = StartRoutine(TickRoutine());
}

Routine TimeManager::RequestTimeRoutine() {
  requesting_ = true;
  struct Done {
    bool& flag;
    ~Done() { flag = false; }
  } done{requesting_};
  // Without a network the request cannot succeed: settle at once rather than after the time-out.
  const bool offline = Device::internetReachability() == NetworkReachability::NotReachable;
  std::shared_ptr<WebRequest> request;
  if (!offline) request = Web::Get(ServiceSettings::timeServer(), kTimeout + 1.0);
  double elapsed = 0.0;
  while (request && !request->isDone()) {
    // Real time, so a paused game (time scale 0) still settles.
    elapsed += Time::unscaledDeltaTime();
    if (elapsed > kTimeout) break;
    co_await NextFrame();
  }
  if (request && request->ok()) {
    if (auto gmt = ParseHttpDate(request->GetResponseHeader("date"))) {
      currentDateTime_ = DeviceClock::ToLocal(*gmt);
      sync = true;
      RestartTicker();
      co_return;
    }
  }
  if (request && !request->isDone()) request->Cancel();
  // Whole seconds, as a server's answer gives them, so countdowns read 4:30 rather than 4:29.87.
  const DateTime device = DeviceClock::LocalNow();
  currentDateTime_ = DateTime{device.ms - device.ms % 1000};
  sync = true;
  // The device time ticks on too, so the reachability recheck keeps measuring its interval.
  RestartTicker();
}

Routine TimeManager::TickRoutine() {
  for (;;) {
    currentDateTime_ = currentDateTime_.AddSeconds(1.0);
    co_await RealSeconds(1.0);
  }
}

}  // namespace game
