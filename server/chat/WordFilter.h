#pragma once

#include <string>
#include <vector>

namespace server {

// Masks listed words in chat texts, ignoring case, wherever they appear inside the text.
class WordFilter {
 public:
  // One word per line; blank lines and lines starting with '#' are skipped. False when the file
  // cannot be read (the filter is then left as it was).
  bool LoadFile(const std::string& path);
  void SetWords(std::vector<std::string> words);
  const std::vector<std::string>& words() const { return words_; }

  // Each character of a listed word becomes '*' (one per UTF-8 character).
  std::string Mask(const std::string& text) const;

 private:
  std::vector<std::string> words_;  // lower case, longest first
};

}  // namespace server
