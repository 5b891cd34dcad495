#pragma once

#include <string>

namespace game {

// Clock texts ("hh:mm:ss") and second counts. A count of -1 means "unknown".
struct ClockTimeUtility {
  static std::string TwoDigits(int value);
  // "h:m:s" to seconds; `pm` adds twelve hours. An unreadable text gives -1.
  static int ClockToSeconds(const std::string& clock, bool pm);
  // -1 when either text is empty; else the first's seconds minus the second's.
  static int Difference(const std::string& first, const std::string& second);
  // -1 when either count is -1; else first minus second.
  static int Difference(int first, int second);
  static std::string SecondsToClock(int seconds);
};

}  // namespace game
