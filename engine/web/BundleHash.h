#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// A bundle's 128-bit version hash: the first half of the SHA-256 of the bundle file. All zero means
// "no version" and never names a cached bundle.
struct Hash128 {
  std::array<uint8_t, 16> bytes{};

  bool isValid() const;
  // 32 lower-case hexadecimal digits.
  std::string ToString() const;
  // 32 hexadecimal digits of either case; anything else gives nothing. Empty text gives the zero hash.
  static std::optional<Hash128> Parse(std::string_view text);
  // The hash a bundle with these bytes carries.
  static Hash128 OfBundle(std::string_view bytes);
  bool operator==(const Hash128&) const = default;
};

// Whole-file digests used by the bundle build and the cache's completeness check.
std::string Sha256Hex(std::string_view bytes);
uint32_t Crc32(std::string_view bytes);

}  // namespace engine
