#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class AudioMixer;

// A bus that sources play into; its volume (decibels) multiplies with its parents'.
class AudioMixerGroup : public Object {
 public:
  AudioMixerGroup(AudioMixer* mixer, std::string name, AudioMixerGroup* parent);
  AudioMixer* audioMixer() const { return mixer_; }
  AudioMixerGroup* parent() const { return parent_; }
  float volumeDb() const { return volumeDb_; }
  void SetVolumeDb(float db) { volumeDb_ = db; }
  // Linear gain of this group and every parent.
  float EffectiveGain() const;

 private:
  AudioMixer* mixer_;
  AudioMixerGroup* parent_;
  float volumeDb_ = 0.f;
};

// A mixer with groups and float parameters exposed by name. The game's mixer has the groups Master,
// Music, SFX and Voice, with "MasterVolume", "MusicVolume", "SFXVolume" and "VoiceVolume" exposed.
class AudioMixer : public Object {
 public:
  explicit AudioMixer(std::string name = "Mixer");
  AudioMixer(const AudioMixer&) = delete;

  // The game's mixer, created on first use.
  static std::shared_ptr<AudioMixer> Main();

  AudioMixerGroup* AddGroup(const std::string& name, AudioMixerGroup* parent = nullptr);
  AudioMixerGroup* FindGroup(std::string_view name) const;
  std::vector<AudioMixerGroup*> FindMatchingGroups(std::string_view prefix) const;
  AudioMixerGroup* master() const { return groups_.empty() ? nullptr : groups_.front().get(); }

  // Exposes the volume of `group` as a parameter.
  void ExposeVolume(const std::string& parameter, AudioMixerGroup* group);
  // False for a parameter that is not exposed (nothing changes).
  bool SetFloat(std::string_view parameter, float value);
  bool GetFloat(std::string_view parameter, float& value) const;
  bool ClearFloat(std::string_view parameter);

  // Decibels to linear gain; -80 dB and below is silence.
  static float DbToGain(float db);

 private:
  std::vector<std::unique_ptr<AudioMixerGroup>> groups_;
  std::map<std::string, AudioMixerGroup*, std::less<>> exposed_;
};

}  // namespace engine
