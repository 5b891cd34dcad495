// The word filter on any text, with a word list that may itself be odd: the first line of the input
// is the list (words split by '|'), the rest the text to mask.
#include <cstdlib>

#include "engine/ui/Font.h"
#include "fuzz/FuzzSupport.h"
#include "server/chat/WordFilter.h"

TINKER_FUZZ_QUIET

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  const size_t newline = input.find('\n');
  std::vector<std::string> words;
  std::string list = newline == std::string::npos ? std::string() : input.substr(0, newline);
  for (size_t start = 0; start <= list.size();) {
    const size_t bar = std::min(list.find('|', start), list.size());
    words.push_back(list.substr(start, bar - start));
    start = bar + 1;
  }
  server::WordFilter filter;
  filter.SetWords(words);
  const std::string text = newline == std::string::npos ? input : input.substr(newline + 1);
  const std::string masked = filter.Mask(text);
  // Masking replaces whole characters with one '*' each: never more characters than it was given.
  if (engine::Font::Utf8ToUtf32(masked).size() > engine::Font::Utf8ToUtf32(text).size()) std::abort();
  return 0;
}
