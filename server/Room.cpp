/*
 * Keeps the cache's byte and dead-entry counts in step with its contents. A killed entry gives up
 * its bytes but keeps its slot until Purge compacts.
 */
#include "server/Room.h"

#include <algorithm>

namespace server {

void Room::AddToCache(CacheEntry entry) {
  cacheBytes += entry.message.size();
  cache.push_back(std::move(entry));
}

void Room::KillEntry(CacheEntry& e) {
  if (!e.live) return;
  cacheBytes -= std::min(cacheBytes, e.message.size());
  e.live = false;
  e.message.clear();
  e.message.shrink_to_fit();
  ++deadEntries;
}

void Room::Purge(const std::vector<int>& viewIds) {
  for (auto& e : cache) {
    if (!e.live) continue;
    for (int id : e.viewIds) {
      if (std::find(viewIds.begin(), viewIds.end(), id) != viewIds.end()) {
        KillEntry(e);
        break;
      }
    }
  }
  if (deadEntries > 64 && deadEntries * 2 > cache.size()) {
    // With 100 dead of 150, 200 exceeds 150 and the cache is compacted; this shifts the indices
    // stateSlots holds.
    std::erase_if(cache, [](const CacheEntry& e) { return !e.live; });
    deadEntries = 0;
  }
}

}  // namespace server
