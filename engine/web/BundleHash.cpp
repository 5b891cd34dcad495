/*
 * Turns bundle bytes into digests and converts version hashes to and from text. OfBundle and
 * Sha256Hex start from the same SHA-256 digest, one keeping its first 16 bytes and the other
 * writing out all 32. Crc32 works apart from them, with a lookup table built on its first call.
 */
#include "engine/web/BundleHash.h"

#include <openssl/evp.h>

namespace engine {

namespace {

std::array<uint8_t, 32> Sha256(std::string_view bytes) {
  std::array<uint8_t, 32> out{};
  unsigned size = 0;
  EVP_Digest(bytes.data(), bytes.size(), out.data(), &size, EVP_sha256(), nullptr);
  return out;
}

std::string Hex(const uint8_t* data, size_t n) {
  static const char* digits = "0123456789abcdef";
  std::string s(n * 2, '0');
  for (size_t i = 0; i < n; ++i) {
    s[2 * i] = digits[data[i] >> 4];
    s[2 * i + 1] = digits[data[i] & 15];
  }
  return s;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

bool Hash128::isValid() const {
  for (uint8_t b : bytes)
    if (b) return true;
  return false;
}

std::string Hash128::ToString() const { return Hex(bytes.data(), bytes.size()); }

std::optional<Hash128> Hash128::Parse(std::string_view text) {
  Hash128 h;
  // Empty text parses successfully, so a caller that needs a real version must also test
  // isValid().
  if (text.empty()) return h;
  if (text.size() != 32) return std::nullopt;
  for (size_t i = 0; i < 16; ++i) {
    // Two digits make one byte, high half first: "a7" gives 10 << 4 | 7 = 167.
    const int hi = HexDigit(text[2 * i]), lo = HexDigit(text[2 * i + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    h.bytes[i] = static_cast<uint8_t>(hi << 4 | lo);
  }
  return h;
}

Hash128 Hash128::OfBundle(std::string_view bytes) {
  const auto digest = Sha256(bytes);
  Hash128 h;
  std::copy(digest.begin(), digest.begin() + 16, h.bytes.begin());
  return h;
}

std::string Sha256Hex(std::string_view bytes) {
  const auto digest = Sha256(bytes);
  return Hex(digest.data(), digest.size());
}

uint32_t Crc32(std::string_view bytes) {
  // Each entry is one byte value worked through its 8 bits, lowest first, so the loop below takes
  // a whole byte per step.
  static const auto table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[i] = c;
    }
    return t;
  }();
  // Inverted at the start and again at the end; empty input therefore gives 0.
  uint32_t c = 0xFFFFFFFFu;
  for (unsigned char b : bytes) c = table[(c ^ b) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

}  // namespace engine
