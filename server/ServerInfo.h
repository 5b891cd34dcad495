#pragma once

namespace server {

// The protocol version a client must speak to join this server's rooms.
constexpr int kProtocolVersion = 1;

}  // namespace server
