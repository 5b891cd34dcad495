#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>

#include "engine/net/NetValue.h"

namespace server {

// A room password as the server keeps it: salted and stretched, never the text itself, so it is
// neither listed in the lobby nor sent to the room's members.
struct RoomPassword {
  bool set = false;
  std::array<uint8_t, 16> salt{};
  std::array<uint8_t, 32> hash{};

  // An empty text means no password.
  static RoomPassword FromText(const std::string& password);
  // True for a room without a password, whatever was typed.
  bool Admits(const std::string& typed) const;
};

// Room property that lists whether a room has a password (as a bool, never the text).
inline constexpr const char* kPasswordProperty = "pass";

// Takes the password out of the properties a creator sent and leaves "pass" = whether one was set.
RoomPassword TakePassword(std::map<std::string, engine::NetValue>& properties);

}  // namespace server
