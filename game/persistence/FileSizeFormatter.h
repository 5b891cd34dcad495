#pragma once

#include <cstdint>
#include <string>

namespace game {

// A file's size as the save list shows it: "1023 B", "1 KB", "1.5 KB", "1 MB".
class FileSizeFormatter {
 public:
  // The file's size; "0 B" when it cannot be read.
  static std::string Format(const std::string& path);
  static std::string FormatBytes(uint64_t bytes);
};

}  // namespace game
