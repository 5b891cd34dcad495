#include "game/construction/ItemKindNames.h"

#include <algorithm>
#include <cctype>

namespace game {

namespace {
bool EndsWith(const std::string& s, const char* tail) {
  const std::string t(tail);
  return s.size() >= t.size() && s.compare(s.size() - t.size(), t.size(), t) == 0;
}
std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}
}  // namespace

// The steps fall through from the longest suffix to the shortest, and a name enters at the first
// step its length allows, so a six-letter name never meets the "corner" test.
std::string ItemKindNames::GetToolKey(ItemKind kind) {
  const std::string s(ItemKindName(kind));
  const size_t n = s.size();
  const std::string l = Lower(s);
  if (n >= 15 && EndsWith(s, "realcornerblock")) return "realcornerblock";
  if (n >= 11 && EndsWith(l, "cornerblock")) return "cornerblock";
  if (n >= 7) {
    if (EndsWith(l, "bearing")) return "bearing";
    if (EndsWith(l, "pyramid")) return "realcornerblock";
    if (EndsWith(l, "corner")) return "cornerblock";
  }
  if (n >= 5) {
    if (EndsWith(l, "block")) return "block";
    if (l.compare(0, 5, "games") == 0) return "tool";
  }
  if (n >= 4) return EndsWith(l, "tool") ? "tool" : l;
  return "null";
}

}  // namespace game
