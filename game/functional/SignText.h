#pragma once

#include <string>

namespace game {

// Text that a player types, a peer sends or a file holds, made safe to show on a sign: plain
// characters only (controls removed, broken UTF-8 replaced) and no longer than kMaxLength
// characters.
struct SignText {
  static constexpr size_t kMaxLength = 256;
  static std::string Clean(const std::string& text);
  // The characters (code points) of clean text, one string each.
  static size_t Length(const std::string& text);
};

}  // namespace game
