/*
 * Keeps the latest state message of each key in a room's cache: a new one kills the entry its key
 * held and is added anew. StateCacheKey builds a key from a view, a call signature and, if asked,
 * the first argument. CacheState treats the positions in stateSlots as hints and checks them
 * before use.
 */
#include <algorithm>

#include "engine/net/NetCodec.h"
#include "engine/net/RemoteCalls.h"
#include "server/Room.h"

namespace server {

std::string StateCacheKey(int viewId, const std::string& name, const engine::NetList& args, bool byFirstArgument) {
  // The signature keeps "RPCSync(bool)" and "RPCSync(bool, int)" apart on one view.
  std::string key = std::to_string(viewId) + "/" + engine::RemoteCalls::Signature(name, args);
  if (byFirstArgument && !args.empty()) {
    const std::vector<uint8_t> first = engine::EncodeValues({args[0]});
    key += "/";
    key.append(first.begin(), first.end());
  }
  return key;
}

void Room::CacheState(const std::string& key, std::vector<int> viewIds, std::vector<uint8_t> message) {
  auto slot = stateSlots.find(key);
  size_t at = cache.size();
  if (slot != stateSlots.end()) {
    // Indexes move when dead entries are compacted away; fall back to a search then.
    at = slot->second;
    if (at >= cache.size() || !cache[at].live || cache[at].stateKey != key) {
      auto it =
          std::find_if(cache.begin(), cache.end(), [&](const CacheEntry& e) { return e.live && e.stateKey == key; });
      // With no match this is cache.size(), so nothing is killed below.
      at = static_cast<size_t>(it - cache.begin());
    }
  }
  if (at < cache.size()) {
    CacheEntry& old = cache[at];
    KillEntry(old);
    old.stateKey.clear();
  }
  // Compacts only when over 64 entries and over half the cache are dead: 65 of 129 does, 65 of 130
  // does not.
  if (deadEntries > 64 && deadEntries * 2 > cache.size()) {
    std::erase_if(cache, [](const CacheEntry& e) { return !e.live; });
    deadEntries = 0;
    stateSlots.clear();
    for (size_t i = 0; i < cache.size(); ++i)
      if (!cache[i].stateKey.empty()) stateSlots[cache[i].stateKey] = i;
  }
  stateSlots[key] = cache.size();
  AddToCache({std::move(viewIds), std::move(message), true, key});
}

}  // namespace server
