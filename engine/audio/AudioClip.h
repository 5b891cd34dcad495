#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

// Mono or stereo 16-bit samples. Clips are shared assets: hold them by shared_ptr.
class AudioClip : public Object {
 public:
  AudioClip(std::string name, int channels, int frequency, std::vector<int16_t> samples);
  ~AudioClip() override;

  // Null when the file is missing or not a 16-bit PCM WAV.
  static std::shared_ptr<AudioClip> LoadWav(const std::string& path);
  static std::shared_ptr<AudioClip> FromWavBytes(const std::vector<uint8_t>& bytes, const std::string& name);
  // Effects made in code until recorded sounds exist: a decaying tone or a noise burst.
  static std::shared_ptr<AudioClip> Tone(const std::string& name, float hz, float seconds, int frequency = 22050);
  static std::shared_ptr<AudioClip> Noise(const std::string& name, float seconds, uint32_t seed = 1,
                                          int frequency = 22050);

  int channels() const { return channels_; }
  int frequency() const { return frequency_; }
  int samples() const { return channels_ ? int(data_.size()) / channels_ : 0; }
  float length() const { return frequency_ ? float(samples()) / float(frequency_) : 0.f; }
  const std::vector<int16_t>& data() const { return data_; }

  // The OpenAL buffer, made on first play.
  unsigned ALBuffer();

 private:
  int channels_;
  int frequency_;
  std::vector<int16_t> data_;
  unsigned buffer_ = 0;
};

}  // namespace engine
