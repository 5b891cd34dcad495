#include <gtest/gtest.h>

#include "engine/platform/Utf8.h"
#include "engine/ui/Font.h"

using namespace engine;

namespace {

// Text from peers is decoded strictly: a lenient decoder would read overlong forms of line breaks as
// line breaks, letting one player's text draw what looks like another player's line.
TEST(TextDecoding, InvalidSequencesBecomeReplacementCharactersNeverLineBreaks) {
  constexpr char32_t R = 0xFFFD;
  struct Case {
    const char* bytes;
    std::u32string chars;
  } cases[] = {
      {"a\xC0\x8Az", {U'a', R, R, U'z'}},  // overlong LF
      {"\xC0\x8D", {R, R}},                // overlong CR
      {"\xE0\x80\x8A", {R, R, R}},         // three-byte overlong LF
      {"\xE0\x82\x85", {R, R, R}},         // overlong NEL
      {"\xF0\x80\x80\x8A", {R, R, R, R}},  // four-byte overlong LF
      {"\xF0\x82\x80\xA8", {R, R, R, R}},  // overlong U+2028
      {"\xED\xA0\x80", {R, R, R}},         // a surrogate
      {"\xF4\x90\x80\x80", {R, R, R, R}},  // past U+10FFFF
      {"\xF8\x88\x80\x80\x8A", {R, R, R, R, R}},
      {"\x80x", {R, U'x'}},  // a stray continuation byte
      {"\xE2\x80", {R}},     // cut short: one replacement for the piece
      {"\xE2\x80x", {R, U'x'}},
      // Valid text is unchanged, including the largest code point and the real line breaks.
      {"\xC2\x85\xE2\x80\xA8\xF4\x8F\xBF\xBF", {0x85, 0x2028, 0x10FFFF}},
      {"Мир\xE2\x82\xAC", {U'М', U'и', U'р', 0x20AC}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Font::Utf8ToUtf32(c.bytes), c.chars) << c.bytes;
    EXPECT_EQ(utf8::Decode(c.bytes), c.chars) << c.bytes;
  }
}

TEST(TextDecoding, EncodingWritesSurrogatesAndOutOfRangeValuesAsReplacement) {
  EXPECT_EQ(Font::Utf32ToUtf8(U"a\u00E9\u20AC\U0001F600"), "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80");
  EXPECT_EQ(Font::Utf32ToUtf8(std::u32string{0xD800, 0x110000}), "\xEF\xBF\xBD\xEF\xBF\xBD");
  const std::string mixed = "ok\xC0\xAF\xE0\x80\x8A!";
  EXPECT_EQ(Font::Utf8ToUtf32(Font::Utf32ToUtf8(Font::Utf8ToUtf32(mixed))), Font::Utf8ToUtf32(mixed));
}

}  // namespace
