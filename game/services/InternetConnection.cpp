/*
 * Keeps a cached online flag fresh by fetching a check page in a routine on the clock's object.
 * IsConnected answers at once from the flag and may start a fetch whose result only later calls
 * see. A single routine handle keeps checks from overlapping.
 */
#include "game/services/InternetConnection.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/platform/ServiceSettings.h"
#include "engine/web/Web.h"
#include "game/services/ClockTimeUtility.h"
#include "game/services/TimeManager.h"

namespace game {

using namespace engine;

int InternetConnection::SecondsOfDay() {
  if (!TimeManager::instance) return -1;
  // Rounding can reach 86400 in the last half second of the day.
  return int(std::nearbyint(TimeManager::instance->currentDateTime().TimeOfDaySeconds()));
}

bool InternetConnection::IsConnected() {
  nowSecond_ = SecondsOfDay();
  const int d = ClockTimeUtility::Difference(nowSecond_, lastCheckSecond_);
  // A difference of 10 still uses the cache and 11 starts a check, as does a negative one.
  if (d < 0 || d > kRecheckSeconds) Connect();
  return connected_;
}

void InternetConnection::Connect() { Connect({}); }

void InternetConnection::Connect(std::function<void()> onSuccess) {
  if (checkRoutine_.running()) {
    if (debug) Debug::Log("[Internet Connection] Already connecting");
    return;
  }
  // The checks run on the clock's object, which lives as long as the game.
  if (!TimeManager::instance) return;
  // Stamped at the start of the check, so a failed one also waits out the interval.
  lastCheckSecond_ = SecondsOfDay();
  checkRoutine_ = TimeManager::instance->StartRoutine(CheckRoutine(std::move(onSuccess)));
}

Routine InternetConnection::CheckRoutine(std::function<void()> onSuccess) {
  auto request = Web::Get(ServiceSettings::checkPage(), 10.0);
  while (!request->isDone()) co_await NextFrame();
  if (request->ok()) {
    // Runs before the flag is set, so after an offline spell the callback still sees connected()
    // as false.
    if (onSuccess) onSuccess();
    SetConnected();
  } else {
    SetDisconnected();
  }
  checkRoutine_ = {};
}

void InternetConnection::SetConnected() {
  // The clock is asked for the time only on the change from offline to online, not after every
  // successful check.
  if (!connected_) {
    if (TimeManager::instance) TimeManager::instance->GetCurrentTime();
    if (debug) Debug::Log("[Internet Connection] Connected");
  }
  connected_ = true;
}

void InternetConnection::SetDisconnected() {
  if (connected_ && debug) Debug::Log("[Internet Connection] Disconnected");
  connected_ = false;
}

void InternetConnection::Reset() {
  connected_ = false;
  lastCheckSecond_ = -1;
  nowSecond_ = 0;
  checkRoutine_ = {};
}

}  // namespace game
