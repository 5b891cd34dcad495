/*
 * Converts between UTF-8 bytes and code points. Next does the strict checking one character at a
 * time and Decode repeats it to the end; Append is the reverse, and Encode calls it per code
 * point.
 */
#include "engine/platform/Utf8.h"

namespace engine::utf8 {

size_t Next(std::string_view s, size_t i, char32_t& cp, bool* valid) {
  // The caller must ensure that i is below s.size().
  const auto b0 = static_cast<unsigned char>(s[i]);
  auto fail = [&](size_t length) {
    cp = kReplacement;
    if (valid) *valid = false;
    return length;
  };
  if (valid) *valid = true;
  if (b0 < 0x80) {
    cp = b0;
    return 1;
  }
  size_t length;
  char32_t value;
  // The allowed range of the second byte rules out overlong forms, surrogates and values past U+10FFFF.
  unsigned char lo = 0x80, hi = 0xBF;
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    length = 2, value = b0 & 0x1F;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    length = 3, value = b0 & 0x0F;
    if (b0 == 0xE0) lo = 0xA0;
    // ED A0 80 would be the surrogate U+D800. A0 is above 9F, so only ED is consumed, and the two
    // stray bytes then fail one by one.
    if (b0 == 0xED) hi = 0x9F;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    length = 4, value = b0 & 0x07;
    if (b0 == 0xF0) lo = 0x90;
    if (b0 == 0xF4) hi = 0x8F;
  } else {
    return fail(1);  // a continuation byte, C0, C1 or F5..FF
  }
  for (size_t k = 1; k < length; ++k) {
    if (i + k >= s.size()) return fail(k);
    const auto b = static_cast<unsigned char>(s[i + k]);
    if (b < (k == 1 ? lo : 0x80) || b > (k == 1 ? hi : 0xBF)) return fail(k);
    // Each byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC. In E2 82 41 the third byte fails
    // with k = 2, so 41 is still read as its own character.
    value = (value << 6) | (b & 0x3F);
  }
  cp = value;
  return length;
}

std::u32string Decode(std::string_view text) {
  std::u32string out;
  // Each character takes at least one byte, so the byte count is always enough room.
  out.reserve(text.size());
  char32_t cp;
  for (size_t i = 0; i < text.size();) {
    i += Next(text, i, cp);
    out += cp;
  }
  return out;
}

void Append(std::string& out, char32_t c) {
  if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) c = kReplacement;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

std::string Encode(std::u32string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char32_t c : text) Append(out, c);
  return out;
}

}  // namespace engine::utf8
