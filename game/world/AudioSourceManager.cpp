/*
 * Plays positioned one-shot sounds and repeats them on other machines by list index. PlayAt
 * resolves the clip through ClipToInt, sends the index if asked to, then plays a temporary copy of
 * the prefab locally. On the receiving side RPCPlayAt checks the values and calls PlayAt again
 * with sending turned off. The `sounds` lists must therefore have the same order on all machines.
 */
#include "game/world/AudioSourceManager.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/net/Network.h"
#include "engine/net/NetworkClient.h"
#include "engine/net/NetworkView.h"

namespace game {

using namespace engine;

Ref<AudioSourceManager> AudioSourceManager::Instance;

int AudioSourceManager::ClipToInt(const std::shared_ptr<AudioClip>& clip) {
  if (!clip) return -1;
  if (auto it = cache_.find(clip.get()); it != cache_.end() && it->second.first.lock() == clip)
    return it->second.second;
  int found = -1;
  for (size_t i = 0; i < sounds.size(); ++i) {
    const AudioClip* s = sounds[i].get();
    if (s && s->name() == clip->name() && s->length() == clip->length()) {
      found = int(i);
      break;
    }
  }
  // A miss is remembered as -1 too, so a later change to `sounds` does not alter the answer for a
  // clip already looked up.
  cache_[clip.get()] = {clip, found};
  return found;
}

AudioSource* AudioSourceManager::PlayAt(const std::shared_ptr<AudioClip>& clip, const Vector3& position, float f1,
                                        float f2, float minDistance, float maxDistance, bool sync) {
  const int i = ClipToInt(clip);
  if (i == -1) {
    Debug::Log((clip ? clip->name() : std::string("(no clip)")) + " not founded!");
  } else if (sync) {
    NetworkView* view = GetComponent<NetworkView>();
    NetworkClient* client = view && view->client() ? view->client() : Network::Current();
    if (view && client && client->IsConnected())
      view->RPC("RPCPlayAt", RpcTarget::Others, i, position, f1, f2, minDistance, maxDistance);
  }
  // A clip outside the list still plays here; it just cannot be sent.
  GameObject* copy = Instantiate(audioSourcePrefab, position, Quaternion::identity);
  if (!copy) return nullptr;
  AudioSource* source = copy->GetComponent<AudioSource>();
  // Scheduled before the source check, so a copy without an AudioSource is removed as well.
  Object::Destroy(copy, clip ? clip->length() : 0.f);
  if (!source) return nullptr;
  source->spatialBlend = 1.f;
  source->clip = clip;
  source->minDistance = minDistance;
  source->maxDistance = maxDistance;
  source->Play();
  return source;
}

void AudioSourceManager::RPCPlayAt(int index, Vector3 position, float f1, float f2, float minDistance,
                                   float maxDistance) {
  if (index < 0 || index >= int(sounds.size())) {
    Debug::LogWarning("[AudioSourceManager]: RPCPlayAt with sound " + std::to_string(index) + " outside the list");
    return;
  }
  // Must come before the range check: comparisons with NaN are false, so a NaN distance would pass
  // it.
  const float values[] = {position.x, position.y, position.z, f1, f2, minDistance, maxDistance};
  for (float v : values)
    if (!std::isfinite(v)) {
      Debug::LogWarning("[AudioSourceManager]: RPCPlayAt with a value that is not a number dropped");
      return;
    }
  if (minDistance < 0.f || minDistance > maxDistance || maxDistance > 1000.f) {
    Debug::LogWarning("[AudioSourceManager]: RPCPlayAt with distances outside 0..1000 dropped");
    return;
  }
  // `sync` is false so that a received sound is not sent back to the room.
  PlayAt(sounds[size_t(index)], position, f1, f2, minDistance, maxDistance, false);
}

}  // namespace game
