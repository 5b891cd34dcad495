#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/net/NetProtocol.h"
#include "engine/net/Transport.h"
#include "server/lobby/RoomPassword.h"

namespace server {

struct RoomMember {
  int actor = 0;
  engine::PeerId peer = engine::kNoPeer;
};

// A networked object made by instantiation: the ids of its template's views, root first.
struct RoomObject {
  int creator = 0;
  std::vector<int> viewIds;
};

// One instantiation or buffered call, kept as the bytes a joiner receives, in one global order.
struct CacheEntry {
  std::vector<int> viewIds;  // a networked destroy of any of these purges the entry
  std::vector<uint8_t> message;
  bool live = true;
  std::string stateKey = {};  // set for a buffered state call: a newer call with this key replaces it
};

// The key under which a room keeps one buffered state call: view, name, argument types and, for a
// call that addresses one entry of a list, its first argument.
std::string StateCacheKey(int viewId, const std::string& name, const engine::NetList& args, bool byFirstArgument);
// Bytes a set of properties takes on the wire (keys and values), as the budget counts them.
size_t PropertyBytes(const engine::NetProperties& props);

struct Room {
  std::string name;
  int maxPlayers = 8;
  bool isOpen = true;
  bool isVisible = true;
  engine::NetProperties properties;
  RoomPassword password;  // kept hashed; "pass" only says whether there is one
  std::vector<std::string> lobbyKeys;
  std::vector<RoomMember> members;  // in actor order
  int master = 0;
  int nextActor = 1;
  std::map<int, RoomObject> objects;  // by root view id
  std::map<int, int> viewRoot;        // every instantiated view id -> its object's root id
  std::map<int, int> owners;          // view id -> owner actor; absent or 0: the master controls it
  std::set<int> destroyedSceneViews;
  std::vector<CacheEntry> cache;
  size_t deadEntries = 0;
  std::map<std::string, size_t> stateSlots;  // state key -> index in cache (checked before use)
  size_t cacheBytes = 0;                     // message bytes of the live entries
  size_t propertyBytes = 0;                  // PropertyBytes(properties), kept up to date by the server
  std::set<int> takeoverViews;               // views another player may take over by request
  // Wrong passwords tried on this room in the current window, and when that window began.
  int passwordMisses = 0;
  double passwordWindowStart = 0;
  uint32_t streamSequence = 0;

  bool HasActor(int actor) const {
    for (auto& m : members)
      if (m.actor == actor) return true;
    return false;
  }
  int OwnerOf(int viewId) const {
    auto it = owners.find(viewId);
    return it == owners.end() ? 0 : it->second;
  }
  // The owner while it is in the room, otherwise the master.
  int ControllerOf(int viewId) const {
    const int o = OwnerOf(viewId);
    return o != 0 && HasActor(o) ? o : master;
  }
  bool Full() const { return static_cast<int>(members.size()) >= maxPlayers; }
  size_t LiveCacheSize() const { return cache.size() - deadEntries; }
  // Every cache change goes through these two, so the budget's count stays right.
  void AddToCache(CacheEntry entry);
  void KillEntry(CacheEntry& entry);
  // Drops every cache entry that names one of the ids.
  void Purge(const std::vector<int>& viewIds);
  // Appends a buffered state call and drops the live one it replaces (RoomStateCache.cpp).
  void CacheState(const std::string& key, std::vector<int> viewIds, std::vector<uint8_t> message);
};

}  // namespace server
