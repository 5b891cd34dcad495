// How often a room's password may be guessed: each guess costs a key derivation on the thread that
// serves every room, so a connection gets a few tries and then waits longer after each miss, and a
// room takes a bounded number of guesses a window from everyone together.
#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "server/RoomServer.h"

namespace server {

using engine::RoomError;
using engine::proto::Op;

bool RoomServer::PasswordTryAllowed(Peer& peer, Room& room, Op op, double now) {
  if (now < peer.nextPasswordTry) {
    NoteProblem(peer, "password try during the back-off");
    Fail(peer, op, RoomError::TooManyAttempts, "Too many wrong passwords: wait a moment");
    return false;
  }
  if (options_.roomPasswordAttempts > 0) {
    if (now - room.passwordWindowStart >= options_.roomPasswordWindow) {
      room.passwordWindowStart = now;
      room.passwordMisses = 0;
    }
    if (room.passwordMisses >= options_.roomPasswordAttempts) {
      NoteProblem(peer, "password try over the room's limit");
      Fail(peer, op, RoomError::TooManyAttempts, "Too many wrong passwords for this game: wait a moment");
      return false;
    }
  }
  if (!TakeHashToken(now)) {
    NoteProblem(peer, "password try over the server's allowance");
    Fail(peer, op, RoomError::TooManyAttempts, "Too many password attempts on this server: wait a moment");
    return false;
  }
  return true;
}

bool RoomServer::TakeHashToken(double now) {
  if (options_.passwordHashesPerSecond <= 0) return true;
  const double burst = options_.passwordHashesPerSecond;
  hashTokens_ = std::min(burst, hashTokens_ + (now - hashRefill_) * options_.passwordHashesPerSecond);
  hashRefill_ = now;
  if (hashTokens_ < 1.0) return false;
  hashTokens_ -= 1.0;
  return true;
}

void RoomServer::NotePasswordResult(Peer& peer, Room& room, bool admitted, double now) {
  if (admitted) {
    peer.wrongPasswords = 0;
    peer.nextPasswordTry = 0;
    return;
  }
  ++room.passwordMisses;
  CountPasswordCost(peer, now);
}

void RoomServer::CountPasswordCost(Peer& peer, double now) {
  // A connection that has kept quiet for longer than the longest wait starts afresh.
  if (peer.wrongPasswords > 0 && now > peer.nextPasswordTry + options_.passwordBackoffMax) peer.wrongPasswords = 0;
  ++peer.wrongPasswords;
  // The first passwordAttempts misses cost nothing; each one after them doubles the wait.
  const int over = peer.wrongPasswords - std::max(1, options_.passwordAttempts);
  if (over > 0) {
    const double wait =
        std::min(options_.passwordBackoffMax, options_.passwordBackoff * std::ldexp(1.0, std::min(over - 1, 30)));
    peer.nextPasswordTry = now + wait;
  }
}

}  // namespace server
