#include "server/chat/WordFilter.h"

#include <algorithm>
#include <fstream>

namespace server {

namespace {
std::string Trimmed(const std::string& s) {
  const auto b = s.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return "";
  const auto e = s.find_last_not_of(" \t\r\n");
  return s.substr(b, e - b + 1);
}

enum class Kind { Letter, Separator, Invisible };

struct Unit {
  char32_t cp;
  size_t begin, length;
  Kind kind;
};

// Lower case for the scripts players write in: ASCII, Latin-1, Latin Extended-A, Greek, Cyrillic.
char32_t Fold(char32_t c) {
  if (c >= U'A' && c <= U'Z') return c + 32;
  if (c < 0x80) return c;
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;
  if (c == 0x178) return 0xFF;
  if (c >= 0x100 && c <= 0x17F) {
    const bool oddUpper = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
    if (c == 0x130 || c == 0x131 || c == 0x138 || c == 0x149 || c == 0x17F) return c;
    if (oddUpper) return (c % 2 == 1) ? c + 1 : c;
    return (c % 2 == 0) ? c + 1 : c;
  }
  if (c >= 0x391 && c <= 0x3A9 && c != 0x3A2) return c + 32;
  if (c >= 0x410 && c <= 0x42F) return c + 32;
  if (c >= 0x400 && c <= 0x40F) return c + 80;
  return c;
}

Kind KindOf(char32_t c) {
  if (c < 0x80) {
    const bool alnum = (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || (c >= U'0' && c <= U'9');
    return alnum ? Kind::Letter : Kind::Separator;
  }
  if (c == 0xAD || c == 0x34F || c == 0x180E || (c >= 0x200B && c <= 0x200F) || (c >= 0x2060 && c <= 0x2064) ||
      c == 0xFEFF)
    return Kind::Invisible;
  if (c == 0xA0 || (c >= 0x2000 && c <= 0x200A) || c == 0x202F || c == 0x205F || c == 0x3000) return Kind::Separator;
  return Kind::Letter;
}

// UTF-8 into characters; a byte that starts no valid character stands alone and matches nothing.
std::vector<Unit> Decode(const std::string& s) {
  std::vector<Unit> out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    const auto b = static_cast<unsigned char>(s[i]);
    size_t len = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
    char32_t cp = len == 1 ? b : len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
    bool valid = len != 0 && i + len <= s.size();
    for (size_t k = 1; valid && k < len; ++k) {
      const auto c = static_cast<unsigned char>(s[i + k]);
      if ((c >> 6) != 0x2) valid = false;
      cp = (cp << 6) | (c & 0x3F);
    }
    if (!valid) {
      out.push_back({0x110000u + b, i, 1, Kind::Letter});
      ++i;
      continue;
    }
    out.push_back({Fold(cp), i, len, KindOf(cp)});
    i += len;
  }
  return out;
}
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
  std::vector<std::pair<std::u32string, std::string>> entries;
  for (auto& w : words) {
    std::u32string letters;
    for (const Unit& u : Decode(w))
      if (u.kind == Kind::Letter) letters += u.cp;
    std::transform(w.begin(), w.end(), w.begin(),
                   [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; });
    if (!letters.empty()) entries.emplace_back(std::move(letters), std::move(w));
  }
  // Longest first, so a longer listed word is masked whole even when a shorter one starts it.
  std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
    if (a.first.size() != b.first.size()) return a.first.size() > b.first.size();
    return a.first < b.first;
  });
  entries.erase(
      std::unique(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.first == b.first; }),
      entries.end());
  words_.clear();
  folded_.clear();
  for (auto& [letters, text] : entries) {
    folded_.push_back(std::move(letters));
    words_.push_back(std::move(text));
  }
}

std::string WordFilter::Mask(const std::string& text) const {
  if (folded_.empty()) return text;
  const std::vector<Unit> units = Decode(text);
  const size_t n = units.size();
  auto isLetter = [&](size_t i) { return units[i].kind == Kind::Letter; };
  std::vector<bool> masked(n, false);
  for (size_t i = 0; i < n; ++i) {
    if (!isLetter(i)) continue;
    for (const auto& w : folded_) {
      size_t j = i, k = 0;
      bool spread = false;
      while (k < w.size() && j < n) {
        if (isLetter(j)) {
          if (units[j].cp != w[k]) break;
          ++k;
        } else if (units[j].kind == Kind::Separator) {
          spread = true;
        }
        ++j;
      }
      if (k < w.size()) continue;
      // Spread-out letters count only as a whole word: "as soon" must not read as "a s s".
      if (spread && ((i > 0 && isLetter(i - 1)) || (j < n && isLetter(j)))) continue;
      std::fill(masked.begin() + static_cast<long>(i), masked.begin() + static_cast<long>(j), true);
      break;
    }
  }
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < n; ++i) {
    if (masked[i])
      out += '*';
    else
      out.append(text, units[i].begin, units[i].length);
  }
  return out;
}

}  // namespace server
