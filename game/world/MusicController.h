#pragma once

#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"

namespace game {

// A background-music playlist on one source. It never advances by itself: only these operations,
// bound to controls in the scene, change the song.
class MusicController : public engine::Behaviour {
  TINKER_COMPONENT(MusicController)
 public:
  std::vector<std::shared_ptr<engine::AudioClip>> Music;
  engine::Ref<engine::AudioSource> Source;

  int currentSong() const { return current_; }

  void PlayByID(int id);
  void PlayNextSong();
  void PlayLastSong();
  void Pause();
  void Resume();
  void TogglePause();
  void Stop();

 private:
  bool CheckSource();
  int current_ = -1;
};

}  // namespace game
