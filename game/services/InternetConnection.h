#pragma once

#include <functional>

#include "engine/core/Routine.h"

namespace game {

// Whether the internet answers, from a cached flag that a fetch of the check page refreshes in
// the background: IsConnected starts one when the last began more than 10 s ago on the trusted
// clock. Needs the clock's instance, whose object runs the checks. Main thread.
class InternetConnection {
 public:
  static constexpr int kRecheckSeconds = 10;

  static bool IsConnected();
  // Starts a check unless one runs.
  static void Connect();
  // The same; `onSuccess` runs when this check succeeds, and is dropped when one already runs.
  static void Connect(std::function<void()> onSuccess);
  // Seconds since midnight of the trusted clock, rounded half to even; -1 without a clock.
  static int SecondsOfDay();

  static bool connected() { return connected_; }
  static int lastCheckSecond() { return lastCheckSecond_; }
  static int nowSecond() { return nowSecond_; }
  static bool checking() { return checkRoutine_.running(); }
  static inline bool debug = false;

  // Back to the start state (tests).
  static void Reset();

 private:
  static engine::Routine CheckRoutine(std::function<void()> onSuccess);
  static void SetConnected();
  static void SetDisconnected();

  static inline bool connected_ = false;
  static inline int lastCheckSecond_ = -1;
  static inline int nowSecond_ = 0;
  static inline engine::RoutineHandle checkRoutine_;
};

}  // namespace game
