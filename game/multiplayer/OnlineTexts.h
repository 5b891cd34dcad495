#pragma once

#include <random>
#include <string>

#include "engine/net/NetProtocol.h"

namespace game {

// The small rules of the online menu and the chat, kept apart from the panels so they read alike
// wherever a name, a line or a region is shown.
struct OnlineTexts {
  static constexpr size_t kNameLimit = 32;       // nicknames and room names, in characters
  static constexpr size_t kChatLineLimit = 200;  // one chat message, in characters

  // Text from a peer or a player made fit for a label: valid UTF-8, no control or line characters
  // (each becomes a space), at most `limit` characters.
  static std::string Plain(const std::string& text, size_t limit);
  // The cloud region as the menu shows it: a trailing "/*" (any server of the region) is dropped.
  static std::string RegionShown(const std::string& region);
  // "Player" or "Room" followed by a number 1000..9999.
  static std::string WithNumber(const std::string& prefix, std::mt19937& random);
  // The name a room is created under: an exactly empty name gets "Room " and four digits.
  static std::string RoomNameFor(const std::string& typed, std::mt19937& random);
  static int ClampPlayers(int limit);
  // The error panel's text for a stored reason or a disconnect cause's name.
  static std::string ErrorText(const std::string& message);
  // A chat line: notices (a "sys" text longer than the three letters from the current master) lose
  // the prefix; everything else shows the sender's name first.
  static std::string ChatLine(const std::string& senderName, const std::string& text, bool fromMaster);
  static bool IsNotice(const std::string& text, bool fromMaster);
};

}  // namespace game
