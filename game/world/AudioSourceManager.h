#pragma once

#include <map>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/net/RemoteCalls.h"
#include "engine/scene/TemplateRegistry.h"

namespace game {

// One-shot sounds at a point in the world, each from a short-lived copy of a source template, and
// mirrored to the room by the sound's index in a list every player shares.
class AudioSourceManager : public engine::Behaviour {
  TINKER_COMPONENT(AudioSourceManager)
 public:
  static engine::Ref<AudioSourceManager> Instance;

  std::vector<std::shared_ptr<engine::AudioClip>> sounds;
  engine::Template audioSourcePrefab;

  // The clip's index in `sounds` (first entry of the same name and length), or -1; cached.
  int ClipToInt(const std::shared_ptr<engine::AudioClip>& clip);
  // Plays the clip once at the position; with `sync` also on the other players' machines. The two
  // further floats only travel with the call.
  engine::AudioSource* PlayAt(const std::shared_ptr<engine::AudioClip>& clip, const engine::Vector3& position, float f1,
                              float f2, float minDistance, float maxDistance, bool sync);

  void RPCPlayAt(int index, engine::Vector3 position, float f1, float f2, float minDistance, float maxDistance);
  static inline const bool rpcRegistered =
      engine::RemoteCalls::Register<AudioSourceManager, void(int, engine::Vector3, float, float, float, float)>(
          "RPCPlayAt", &AudioSourceManager::RPCPlayAt);

  void Awake() override { Instance = this; }

 private:
  // Keyed by the clip's address; the weak pointer tells a reused address from the clip itself.
  std::map<const engine::AudioClip*, std::pair<std::weak_ptr<engine::AudioClip>, int>> cache_;
};

}  // namespace game
