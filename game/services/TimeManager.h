#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/platform/DateTime.h"

namespace game {

// The trusted clock: the Date header of one answer from the time server, in local time, then one
// second per real second, so daily presents and the video cooldown do not follow a moved device
// clock. Without an answer within 5 s of real time it settles on the device clock. It also keeps
// when the rewarded video is available again ("LastTime", "LastTimeDate").
class TimeManager : public engine::Behaviour {
  TINKER_COMPONENT(TimeManager)
 public:
  static constexpr double kTimeout = 5.0;

  static inline engine::Ref<TimeManager> instance;

  engine::DateTime lastTime;
  engine::DateTime lastTimeDate;
  bool sync = false;
  // A request for the server's time is on its way (the first one, or a re-sync after an outage).
  bool requesting() const { return requesting_; }
  engine::RoutineHandle tickRoutine;

  engine::DateTime currentDateTime() const { return currentDateTime_; }
  void SetCurrentDateTime(const engine::DateTime& value) { currentDateTime_ = value; }
  int currentYear() const { return currentDateTime_.Year(); }
  int currentMonth() const { return currentDateTime_.Month(); }
  int currentDayInMonth() const { return currentDateTime_.Day(); }

  // Asks the time server again (the internet came back).
  void GetCurrentTime();
  // The rewarded video is available again `seconds` from now; stored.
  void UpdateLastTime(int seconds);

  void Awake() override;
  void Start() override;

 private:
  engine::Routine RequestTimeRoutine();
  engine::Routine TickRoutine();
  void RestartTicker();

  engine::DateTime currentDateTime_;
  bool kept_ = false;
  bool requesting_ = false;
};

}  // namespace game
