#pragma once

#include <string>

namespace engine {
class Transform;
}

namespace game {

class Root;

// What the grabbing tools take from an aim: the whole machine, from its top Root down.
struct GrabTarget {
  // Resolves the hit's transform `t` to the Root to take, moving `t` to the object the grab acts
  // on (the part when the machine hangs on a part of the ground). Null when nothing can be taken.
  static Root* Resolve(engine::Transform*& t);
  // The Root's copy is in a room.
  static bool InRoom(Root* root);
  // Who this client is for the Root's room: its user id there, the local player's offline.
  static std::string LocalUserId(Root* root);
};

}  // namespace game
