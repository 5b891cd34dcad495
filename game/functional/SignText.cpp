/*
 * Turns arbitrary bytes into text a sign can show. Clean walks the input one UTF-8 sequence at a
 * time, and the limit counts characters rather than bytes.
 */
#include "game/functional/SignText.h"

namespace game {

namespace {

// The length of the UTF-8 sequence starting at s[i], or 0 when it is not a valid one.
size_t SequenceLength(const std::string& s, size_t i) {
  const unsigned char c = static_cast<unsigned char>(s[i]);
  // The lead byte's top bits give the length: 0xE2 >> 4 is 0xE, so three bytes; a stray 0x80
  // matches nothing and gives 0.
  size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
  if (n == 0 || i + n > s.size()) return 0;
  for (size_t k = 1; k < n; ++k)
    if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return 0;
  return n;
}

}  // namespace

std::string SignText::Clean(const std::string& text) {
  std::string out;
  size_t count = 0;
  for (size_t i = 0; i < text.size() && count < kMaxLength;) {
    const size_t n = SequenceLength(text, i);
    if (n == 0) {
      out += "\xEF\xBF\xBD";  // the replacement character
      // Skips a single byte, so reading can pick up again at the next valid lead byte.
      ++i;
    } else {
      const unsigned char c = static_cast<unsigned char>(text[i]);
      if (n > 1 || (c >= 0x20 && c != 0x7F) || c == '\n')
        out.append(text, i, n);
      else if (c == '\t' || c == '\r')
        out += ' ';
      else {
        // A dropped control character does not use up the limit.
        i += n;
        continue;
      }
      i += n;
    }
    ++count;
  }
  return out;
}

size_t SignText::Length(const std::string& text) {
  size_t n = 0;
  for (unsigned char c : text)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

}  // namespace game
