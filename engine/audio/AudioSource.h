#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Math.h"

namespace engine {

class AudioClip;
class AudioMixerGroup;

// What the audio device was asked to play: the null device only keeps this list.
struct AudioPlayRecord {
  std::string clip;
  std::string source;
  bool oneShot = false;
  float volume = 1.f;
  float pitch = 1.f;
  bool loop = false;
  Vector3 position;
  float spatialBlend = 0.f;
  std::string group;
  int64_t frame = 0;
};

class AudioSource : public Behaviour {
  TINKER_COMPONENT_NOCOPY(AudioSource)
 public:
  AudioSource();
  ~AudioSource() override;

  std::shared_ptr<AudioClip> clip;
  bool loop = false;
  bool playOnAwake = true;
  bool mute = false;
  float spatialBlend = 0.f;  // 0 = 2D, 1 = fully 3D
  float minDistance = 1.f;
  float maxDistance = 500.f;
  AudioMixerGroup* outputAudioMixerGroup = nullptr;

  float volume() const { return volume_; }
  void SetVolume(float v);
  float pitch() const { return pitch_; }
  void SetPitch(float p);

  void Play();
  void Stop();
  void Pause();
  void UnPause();
  // Overlapping plays of a clip that do not interrupt the main one.
  void PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale = 1.f);
  bool isPlaying() const;
  float time() const;
  // Moves the playback position (seconds into the clip) of a playing sound; a sound that is not
  // playing starts from there at its next Play.
  void SetTime(float seconds);

  void Start() override;
  void OnDisable() override;

  // Plays a clip once at a point in the world from a temporary source.
  static void PlayClipAtPoint(std::shared_ptr<AudioClip> clip, const Vector3& position, float volume = 1.f);

 private:
  friend class AudioSystem;
  unsigned source_ = 0;
  std::vector<unsigned> oneShots_;
  float volume_ = 1.f;
  float pitch_ = 1.f;
  bool playing_ = false;
  bool paused_ = false;
  double startedAt_ = 0.0;
  float startAt_ = 0.f;
};

class AudioListener : public Behaviour {
  TINKER_COMPONENT(AudioListener)
 public:
  static float volume();
  static void SetVolume(float v);
  static bool pause();
  static void SetPause(bool p);
};

// Step 7 side: moves the listener and sources, applies mixer gains, ends finished sounds.
class AudioSystem : public EngineSystem {
 public:
  // `useDevice` false (headless): nothing is opened and plays are only recorded.
  explicit AudioSystem(bool useDevice);
  ~AudioSystem() override;
  static AudioSystem& Current();
  static AudioSystem* Find();

  void Render() override;
  bool hasDevice() const { return context_ != nullptr; }
  const std::vector<AudioPlayRecord>& played() const { return played_; }
  void ClearRecord() { played_.clear(); }
  void Record(AudioPlayRecord r);

  float listenerVolume = 1.f;
  bool listenerPaused = false;

 private:
  void* device_ = nullptr;
  void* context_ = nullptr;
  std::vector<AudioPlayRecord> played_;
};

}  // namespace engine
