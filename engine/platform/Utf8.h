#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// Strict UTF-8, as text from files and peers must be read: overlong forms, surrogates, code points
// past U+10FFFF, stray continuation bytes and cut-off sequences are not characters. Each maximal
// invalid piece reads as one U+FFFD, so no byte trick can smuggle in a character (such as a line
// break) that a lenient decoder would see.
namespace utf8 {

inline constexpr char32_t kReplacement = 0xFFFD;

// Reads the character at `i`: its code point (U+FFFD when invalid) and the bytes it spans (at least 1).
size_t Next(std::string_view text, size_t i, char32_t& cp, bool* valid = nullptr);
std::u32string Decode(std::string_view text);
// Surrogates and values past U+10FFFF are written as U+FFFD.
void Append(std::string& out, char32_t cp);
std::string Encode(std::u32string_view text);

}  // namespace utf8
}  // namespace engine
