#pragma once

#include <string>
#include <vector>

namespace server {

// Masks listed words in chat texts, ignoring case, wherever they appear inside the text. Letters
// spread out with separators ("i.d.i.o.t", "a s s") count as the word when they stand as a whole
// word, and invisible characters between letters are skipped, so neither hides a listed word.
class WordFilter {
 public:
  // One word per line; blank lines and lines starting with '#' are skipped. False when the file
  // cannot be read (the filter is then left as it was).
  bool LoadFile(const std::string& path);
  void SetWords(std::vector<std::string> words);
  const std::vector<std::string>& words() const { return words_; }

  // Each character of a listed word (and any separator inside it) becomes '*' (one per UTF-8
  // character).
  std::string Mask(const std::string& text) const;

 private:
  std::vector<std::string> words_;      // lower case, longest first
  std::vector<std::u32string> folded_;  // the same, case-folded letters only
};

}  // namespace server
