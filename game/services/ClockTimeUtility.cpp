/*
 * Converts between colon-separated clock texts and second counts by strict number parsing and
 * plain division.
 */
#include "game/services/ClockTimeUtility.h"

#include <charconv>
#include <vector>

namespace game {

std::string ClockTimeUtility::TwoDigits(int value) {
  return value <= 9 ? "0" + std::to_string(value) : std::to_string(value);
}

int ClockTimeUtility::ClockToSeconds(const std::string& clock, bool pm) {
  std::vector<int> parts;
  size_t from = 0;
  while (parts.size() < 3) {
    const size_t to = clock.find(':', from);
    const std::string piece = clock.substr(from, to == std::string::npos ? std::string::npos : to - from);
    int v = 0;
    auto [end, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), v);
    // The number must fill its whole piece, so "12a", " 5" and an empty piece all give -1. Ranges
    // are not checked: "0:90:00" gives 5400.
    if (ec != std::errc() || end != piece.data() + piece.size() || piece.empty()) return -1;
    parts.push_back(v);
    if (to == std::string::npos) break;
    from = to + 1;
  }
  if (parts.size() != 3) return -1;
  return (parts[0] + (pm ? 12 : 0)) * 3600 + parts[1] * 60 + parts[2];
}

int ClockTimeUtility::Difference(const std::string& first, const std::string& second) {
  if (first.empty() || second.empty()) return -1;
  return ClockToSeconds(first, false) - ClockToSeconds(second, false);
}

int ClockTimeUtility::Difference(int first, int second) {
  if (first == -1 || second == -1) return -1;
  return first - second;
}

// 3725 splits into 1 h, 2 min and 5 s and gives "01:02:05". Hours do not wrap at a day, so 90000
// gives "25:00:00".
std::string ClockTimeUtility::SecondsToClock(int seconds) {
  const int h = seconds / 3600;
  const int m = (seconds - h * 3600) / 60;
  const int s = seconds - h * 3600 - m * 60;
  return TwoDigits(h) + ":" + TwoDigits(m) + ":" + TwoDigits(s);
}

}  // namespace game
