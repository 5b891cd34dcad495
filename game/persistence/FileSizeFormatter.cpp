/*
 * Writes a byte count as a short text, dividing by 1024 until the value fits a unit or the units
 * run out at TB.
 */
#include "game/persistence/FileSizeFormatter.h"

#include <cmath>
#include <cstdio>
#include <filesystem>

namespace game {

std::string FileSizeFormatter::Format(const std::string& path) {
  std::error_code ec;
  const uintmax_t size = std::filesystem::file_size(path, ec);
  return FormatBytes(ec ? 0 : uint64_t(size));
}

std::string FileSizeFormatter::FormatBytes(uint64_t bytes) {
  static const char* const kUnits[] = {"B", "KB", "MB", "GB", "TB"};
  double value = double(bytes);
  int unit = 0;
  // 1536 bytes divide once and give 1.5 KB; past TB the number itself keeps growing.
  while (value >= 1024.0 && unit < 4) {
    value /= 1024.0;
    ++unit;
  }
  // At most one decimal, halves rounded away from zero, no decimal for a whole number.
  const double rounded = std::round(value * 10.0) / 10.0;
  // The largest 64-bit count comes to 16777216 TB, which fits with plenty of room.
  char text[48];
  if (rounded == std::floor(rounded))
    std::snprintf(text, sizeof text, "%.0f %s", rounded, kUnits[unit]);
  else
    std::snprintf(text, sizeof text, "%.1f %s", rounded, kUnits[unit]);
  return text;
}

}  // namespace game
