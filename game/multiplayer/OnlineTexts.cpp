/*
 * Turns names, chat messages, regions and error reasons into text for labels. Plain does the
 * cleaning and cutting, and the room name and chat functions send foreign text through it. The
 * random generator is passed in by the caller, so these functions keep no state.
 */
#include "game/multiplayer/OnlineTexts.h"

#include <algorithm>

#include "engine/platform/Utf8.h"

namespace game {

std::string OnlineTexts::Plain(const std::string& text, size_t limit) {
  std::string out;
  size_t count = 0;
  for (size_t i = 0; i < text.size() && count < limit;) {
    char32_t cp;
    // Next gives the number of bytes read, so i moves by a whole character while count rises by
    // one; the limit is therefore in characters.
    i += engine::utf8::Next(text, i, cp);
    // Controls, line and paragraph separators could start a forged line of someone else's.
    if (cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp < 0xA0) || cp == 0x2028 || cp == 0x2029) cp = U' ';
    engine::utf8::Append(out, cp);
    ++count;
  }
  return out;
}

std::string OnlineTexts::RegionShown(const std::string& region) {
  if (region.size() >= 2 && region.compare(region.size() - 2, 2, "/*") == 0) return region.substr(0, region.size() - 2);
  return region;
}

std::string OnlineTexts::WithNumber(const std::string& prefix, std::mt19937& random) {
  // Both ends are included, so the number has four digits.
  std::uniform_int_distribution<int> digits(1000, 9999);
  return prefix + std::to_string(digits(random));
}

std::string OnlineTexts::RoomNameFor(const std::string& typed, std::mt19937& random) {
  // A name made only of spaces is not empty and is kept as typed.
  if (typed.empty()) return WithNumber("Room ", random);
  return Plain(typed, kNameLimit);
}

// 1 becomes 2 and 12 becomes 8.
int OnlineTexts::ClampPlayers(int limit) { return std::clamp(limit, 2, 8); }

std::string OnlineTexts::ErrorText(const std::string& message) {
  if (message == "None") return "Check your internet connection";
  if (message == "ServerTimeout") return "AFK\n*(now Ads will be shown)";
  return message;
}

bool OnlineTexts::IsNotice(const std::string& text, bool fromMaster) {
  // "sys" alone is an ordinary message; "sysA" is the shortest notice. From anyone but the master
  // the prefix stays and the sender's name is shown.
  return fromMaster && text.size() >= 4 && text.compare(0, 3, "sys") == 0;
}

std::string OnlineTexts::ChatLine(const std::string& senderName, const std::string& text, bool fromMaster) {
  if (IsNotice(text, fromMaster)) return Plain(text.substr(3), kChatLineLimit);
  // Name and message are cut separately, so a long name takes nothing from the message: at most 32
  // + 2 + 200 characters.
  return Plain(senderName, kNameLimit) + ": " + Plain(text, kChatLineLimit);
}

}  // namespace game
