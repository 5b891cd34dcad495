#include "server/chat/WordFilter.h"

#include <utf8proc.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>

#include "engine/platform/Utf8.h"

namespace server {

namespace {
std::string Trimmed(const std::string& s) {
  const auto b = s.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return "";
  const auto e = s.find_last_not_of(" \t\r\n");
  return s.substr(b, e - b + 1);
}

enum class Kind { Letter, Separator, Invisible };

// One character of the text, with the letters it reads as once normalised.
struct Unit {
  std::u32string folded;
  size_t begin, length;
  Kind kind;
};

// The letters a character reads as: compatibility forms (fullwidth, ligatures) replaced, case folded,
// accents stripped. Empty for combining marks and characters meant to be invisible.
std::u32string Normalised(char32_t cp) {
  std::string one;
  engine::utf8::Append(one, cp);
  utf8proc_uint8_t* mapped = nullptr;
  const auto options = static_cast<utf8proc_option_t>(UTF8PROC_COMPAT | UTF8PROC_COMPOSE | UTF8PROC_CASEFOLD |
                                                      UTF8PROC_STRIPMARK | UTF8PROC_IGNORE);
  const utf8proc_ssize_t n = utf8proc_map(reinterpret_cast<const utf8proc_uint8_t*>(one.data()),
                                          utf8proc_ssize_t(one.size()), &mapped, options);
  std::u32string out;
  if (n >= 0 && mapped) out = engine::utf8::Decode(std::string_view(reinterpret_cast<const char*>(mapped), size_t(n)));
  std::free(mapped);
  if (n < 0) out = std::u32string(1, cp);
  return out;
}

// Hangul fillers draw nothing yet are letters to Unicode: as spacers they separate like a space.
bool IsFiller(char32_t c) { return c == 0x115F || c == 0x1160 || c == 0x3164 || c == 0xFFA0; }

// Beyond Unicode: what an invalid byte reads as, equal to no letter of a valid text.
constexpr char32_t kInvalidChar = 0x110000u;
const std::u32string kInvalidByte(1, kInvalidChar);

Unit Classify(char32_t cp, size_t begin, size_t length, bool valid) {
  // An invalid byte stands alone and matches nothing.
  if (!valid) return {kInvalidByte, begin, length, Kind::Letter};
  if (cp < 0x80) {
    const bool alnum = (cp >= U'a' && cp <= U'z') || (cp >= U'A' && cp <= U'Z') || (cp >= U'0' && cp <= U'9');
    const char32_t lower = (cp >= U'A' && cp <= U'Z') ? cp + 32 : cp;
    return {std::u32string(1, lower), begin, length, alnum ? Kind::Letter : Kind::Separator};
  }
  const auto category = utf8proc_category(utf8proc_int32_t(cp));
  if (IsFiller(cp) || category == UTF8PROC_CATEGORY_ZS || category == UTF8PROC_CATEGORY_ZL ||
      category == UTF8PROC_CATEGORY_ZP)
    return {{}, begin, length, Kind::Separator};
  std::u32string folded = Normalised(cp);
  if (folded.empty()) return {{}, begin, length, Kind::Invisible};
  // A compatibility form of a space or of punctuation (such as a fullwidth full stop) separates too.
  const bool separator = std::all_of(folded.begin(), folded.end(), [](char32_t f) {
    if (f < 0x80) return !std::isalnum(static_cast<int>(f));
    const auto fc = utf8proc_category(utf8proc_int32_t(f));
    return (fc >= UTF8PROC_CATEGORY_PC && fc <= UTF8PROC_CATEGORY_PO) ||
           (fc >= UTF8PROC_CATEGORY_ZS && fc <= UTF8PROC_CATEGORY_ZP);
  });
  return {std::move(folded), begin, length, separator ? Kind::Separator : Kind::Letter};
}

// UTF-8 into characters, decoded strictly.
std::vector<Unit> Decode(const std::string& s) {
  std::vector<Unit> out;
  out.reserve(s.size());
  char32_t cp;
  bool valid;
  for (size_t i = 0; i < s.size();) {
    const size_t len = engine::utf8::Next(s, i, cp, &valid);
    out.push_back(Classify(cp, i, len, valid));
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
    bool invalid = false;
    for (const Unit& u : Decode(w)) {
      if (u.kind == Kind::Letter) letters += u.folded;
      invalid = invalid || u.folded == kInvalidByte;
    }
    // A listed word that is not UTF-8 matches nothing: its invalid byte would stand for any other.
    if (invalid) continue;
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
          const std::u32string& f = units[j].folded;
          if (w.compare(k, f.size(), f) != 0) break;
          k += f.size();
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
