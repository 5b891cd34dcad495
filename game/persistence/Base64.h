#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

// Standard alphabet with padding, as blueprint pictures are stored.
class Base64 {
 public:
  static std::string Encode(const std::vector<uint8_t>& bytes);
  // Nothing for text that is not whole padded Base64 (line breaks and spaces included).
  static std::optional<std::vector<uint8_t>> Decode(std::string_view text);
};

}  // namespace game
