#include "server/chat/WordFilter.h"

#include <algorithm>
#include <fstream>

namespace server {

namespace {
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

std::string Trimmed(const std::string& s) {
  const auto b = s.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return "";
  const auto e = s.find_last_not_of(" \t\r\n");
  return s.substr(b, e - b + 1);
}

bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }
}  // namespace

bool WordFilter::LoadFile(const std::string& path) {
  std::ifstream in(path);
  if (!in) return false;
  std::vector<std::string> words;
  std::string line;
  while (std::getline(in, line)) {
    line = Trimmed(line);
    if (line.empty() || line[0] == '#') continue;
    words.push_back(line);
  }
  SetWords(std::move(words));
  return true;
}

void WordFilter::SetWords(std::vector<std::string> words) {
  words_.clear();
  for (auto& w : words) {
    std::transform(w.begin(), w.end(), w.begin(), Lower);
    if (!w.empty()) words_.push_back(std::move(w));
  }
  // Longest first, so a longer listed word is masked whole even when a shorter one starts it.
  std::sort(words_.begin(), words_.end(), [](const auto& a, const auto& b) { return a.size() > b.size(); });
  words_.erase(std::unique(words_.begin(), words_.end()), words_.end());
}

std::string WordFilter::Mask(const std::string& text) const {
  if (words_.empty()) return text;
  std::string lower = text;
  std::transform(lower.begin(), lower.end(), lower.begin(), Lower);
  std::vector<bool> masked(text.size(), false);
  for (size_t i = 0; i < lower.size(); ++i) {
    if (IsContinuation(text[i])) continue;
    for (const auto& w : words_) {
      if (lower.compare(i, w.size(), w) == 0) {
        std::fill(masked.begin() + static_cast<long>(i), masked.begin() + static_cast<long>(i + w.size()), true);
        break;
      }
    }
  }
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (!masked[i]) {
      out += text[i];
    } else if (!IsContinuation(text[i])) {
      out += '*';
    }
  }
  return out;
}

}  // namespace server
