// A room's memory budget: what its cache and its properties may hold, and the server's estimate of
// what it holds in all.
#include <algorithm>

#include "engine/core/Log.h"
#include "server/RoomServer.h"

namespace server {

using engine::NetWriter;
using engine::RoomError;
using engine::proto::Op;

// Each value is serialised into a scratch writer to learn its real wire size; an empty set counts
// 0.
size_t PropertyBytes(const engine::NetProperties& props) {
  NetWriter w;
  size_t bytes = 0;
  for (const auto& [k, v] : props) {
    w.Clear();
    w.Value(v);
    // A 3-letter key whose value takes 5 bytes counts 4 + 3 + 5 = 12.
    bytes += 4 + k.size() + w.size();
  }
  return bytes;
}

// Start has already replaced a limit of 0 through ClampToProtocol. On refusal the peer is answered
// here, so the caller only has to stop.
bool RoomServer::CallArgumentsAdmitted(const Peer& peer, size_t bytes) {
  if (options_.maxCallArgumentBytes == 0 || bytes <= options_.maxCallArgumentBytes) return true;
  Refuse(peer, engine::Str("call with ", bytes, " bytes of arguments (limit ", options_.maxCallArgumentBytes, ")"));
  Fail(peer, Op::Rpc, RoomError::OverBudget, "Call arguments too large");
  return false;
}

// Ask before adding, since the sizes are tested as they would be afterwards: with a limit of 10, a
// room with 9 live entries takes one more and then refuses. Dead entries do not count, and a limit
// of 0 is no limit.
bool RoomServer::CacheAdmits(const Peer& peer, const Room& room, size_t bytes, Op op) {
  const bool entriesOk = options_.maxCacheEntries == 0 || room.LiveCacheSize() + 1 <= options_.maxCacheEntries;
  const bool bytesOk = options_.maxCacheBytes == 0 || room.cacheBytes + bytes <= options_.maxCacheBytes;
  if (entriesOk && bytesOk) return true;
  Refuse(peer, engine::Str("room ", room.name, " cache full (", room.LiveCacheSize(), " entries, ", room.cacheBytes,
                           " bytes)"));
  Fail(peer, op, RoomError::OverBudget, "Room memory budget reached");
  return false;
}

bool RoomServer::PropertiesAdmit(const Peer& peer, const Room& room, const engine::NetProperties& changes, Op op) {
  // Counted from the change alone: the room's own properties are not copied for each message.
  size_t bytes = room.propertyBytes, keys = room.properties.size();
  // Takes the old pair out and puts the new one in, so both counts end as the totals after the
  // change. In a 100-byte room, replacing a 20-byte pair with a 30-byte one gives 110; a null
  // value only removes.
  for (const auto& [k, v] : changes) {
    if (auto it = room.properties.find(k); it != room.properties.end()) {
      // The min keeps the unsigned count from wrapping below zero.
      bytes -= std::min(bytes, PropertyBytes({{it->first, it->second}}));
      --keys;
    }
    if (!v.isNull()) {
      bytes += PropertyBytes({{k, v}});
      ++keys;
    }
  }
  std::string why;
  // A change that shrinks a room already over a lowered limit is still allowed.
  if (options_.maxPropertyKeys > 0 && keys > options_.maxPropertyKeys && keys > room.properties.size())
    why = engine::Str(keys, " property keys");
  else if (options_.maxPropertyBytes > 0 && bytes > options_.maxPropertyBytes && bytes > room.propertyBytes)
    why = engine::Str(bytes, " bytes of properties");
  // Builds what the lobby would list after the change: a changed key shows its new value, or drops
  // out if that is null, and the other listed keys keep the room's value.
  if (why.empty() && options_.maxLobbyListedBytes > 0) {
    engine::NetProperties listed;
    for (const auto& key : room.lobbyKeys) {
      if (auto c = changes.find(key); c != changes.end()) {
        if (!c->second.isNull()) listed[key] = c->second;
      } else if (auto it = room.properties.find(key); it != room.properties.end()) {
        listed[key] = it->second;
      }
    }
    if (const size_t n = PropertyBytes(listed); n > options_.maxLobbyListedBytes) why = engine::Str(n, " bytes listed");
  }
  if (why.empty()) return true;
  Refuse(peer, engine::Str("room ", room.name.empty() ? std::string("(new)") : room.name, ": ", why, " over budget"));
  Fail(peer, op, RoomError::OverBudget, "Room properties over budget");
  return false;
}

// Checks no limit itself, so PropertiesAdmit has to agree first. A null value deletes its key.
void RoomServer::ApplyProperties(Room& room, const engine::NetProperties& changes) {
  for (const auto& [k, v] : changes) {
    if (v.isNull()) {
      room.properties.erase(k);
    } else {
      room.properties[k] = v;
    }
  }
  // Recounted in full, so the total PropertiesAdmit starts from cannot drift.
  room.propertyBytes = PropertyBytes(room.properties);
}

// An estimate: strings and vectors count by capacity, map nodes by a fixed allowance.
size_t RoomServer::ApproxMemoryBytes() const {
  std::lock_guard lock(mutex_);
  size_t bytes = peers_.size() * (sizeof(Peer) + 64);
  for (const auto& [id, p] : peers_) {
    bytes += p.nickname.capacity() + p.userId.capacity() + p.room.capacity() + p.lastProblem.capacity();
    for (const auto& m : p.backlog) bytes += sizeof(m) + m.capacity();
  }
  for (const auto& [name, room] : rooms_) {
    bytes += sizeof(Room) + name.size() + room.members.capacity() * sizeof(RoomMember);
    // Dead entries still count here because the vector keeps their slots; KillEntry has already
    // given back their message bytes.
    bytes += room.cache.capacity() * sizeof(CacheEntry);
    for (const auto& e : room.cache) bytes += e.message.capacity() + e.viewIds.capacity() * sizeof(int);
    for (const auto& [id, o] : room.objects) bytes += 48 + o.viewIds.capacity() * sizeof(int);
    bytes += (room.viewRoot.size() + room.owners.size()) * 48 + room.destroyedSceneViews.size() * 40;
    bytes += room.takeoverViews.size() * 40;
    // Properties as a map of keys to values: the wire size plus the map's nodes.
    bytes += room.propertyBytes + room.properties.size() * (64 + sizeof(engine::NetValue));
    for (const auto& k : room.lobbyKeys) bytes += sizeof(std::string) + k.capacity();
  }
  return bytes;
}

}  // namespace server
