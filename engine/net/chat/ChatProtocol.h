#pragma once

#include <cstddef>
#include <cstdint>

namespace engine::chatproto {

constexpr uint16_t kVersion = 1;
constexpr size_t kMaxNameLength = 64;
constexpr size_t kMaxChannelsPerRequest = 32;

// Every message is [op u8] then the fields. Senders are never part of what a client sends: the
// server writes the user id that the connection signed in with.
enum class Op : uint8_t {
  // client -> server
  // The ticket is the one the room server gave this player's room connection; a server that
  // checks identities refuses a user id without its ticket.
  Hello = 1,      // u16 version, str app id, str app version, str user id, str region[, str ticket]
  Subscribe = 2,  // u32 n, n x str channel, i32 history (-1 all), i32 max subscribers (0 any), bool publish subscribers
  Unsubscribe = 3,  // u32 n, n x str channel
  Publish = 4,      // str channel, str text
  Private = 5,      // str target user id, str text

  // server -> client
  Welcome = 64,           // str user id
  Refused = 65,           // u8 reason, str message; the connection ends after it
  Subscribed = 66,        // u32 n, n x (str channel, bool result, u32 m, m x str subscriber)
  Unsubscribed = 67,      // u32 n, n x str channel
  Messages = 68,          // str channel, u32 n, n x (str sender, str text)
  PrivateMessage = 69,    // str sender, str text, str channel
  UserSubscribed = 70,    // str channel, str user id
  UserUnsubscribed = 71,  // str channel, str user id
  Failed = 72,            // u8 op, str message
};

enum class RefuseReason : uint8_t {
  BadVersion = 1,
  BadApplication = 2,
  BadUserId = 3,
  ServerFull = 4,
  BadTicket = 5,
};

}  // namespace engine::chatproto
