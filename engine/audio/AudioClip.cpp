/*
 * Turns WAV bytes or simple formulas into 16-bit clips and hands their samples to OpenAL when they
 * are needed. LoadWav reads a file into memory and leaves the parsing to FromWavBytes, while Tone
 * and Noise compute mono samples themselves. A clip needs no sound device to exist: only ALBuffer
 * and the destructor touch OpenAL, and both check for an open context first.
 */
#include "engine/audio/AudioClip.h"

#include <AL/al.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/audio/AudioDevice.h"

namespace engine {

AudioClip::AudioClip(std::string name, int channels, int frequency, std::vector<int16_t> samples)
    : channels_(channels), frequency_(frequency), data_(std::move(samples)) {
  SetName(std::move(name));
}

AudioClip::~AudioClip() {
  if (buffer_ && audio_detail::HasContext()) alDeleteBuffers(1, &buffer_);
}

namespace {
// Builds the value from little-endian bytes whatever the host order or alignment: 44 AC 00 00
// gives 44100.
uint32_t U32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint16_t U16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
}  // namespace

std::shared_ptr<AudioClip> AudioClip::FromWavBytes(const std::vector<uint8_t>& b, const std::string& name) {
  if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0)
    return nullptr;
  int channels = 0, rate = 0, bits = 0, format = 0;
  size_t pos = 12;
  while (pos + 8 <= b.size()) {
    const uint32_t size = U32(&b[pos + 4]);
    const size_t body = pos + 8;
    // The loop condition keeps body within b.size(), so this subtraction cannot wrap, whereas
    // adding size to body might.
    if (size > b.size() - body) return nullptr;  // a chunk running past the end of the file
    if (std::memcmp(&b[pos], "fmt ", 4) == 0 && size >= 16) {
      format = U16(&b[body]);
      channels = U16(&b[body + 2]);
      rate = int(U32(&b[body + 4]));
      bits = U16(&b[body + 14]);
    } else if (std::memcmp(&b[pos], "data", 4) == 0) {
      // The format chunk has to come before the data; otherwise format is still 0 and the clip is
      // refused here.
      if (format != 1 || bits != 16 || channels < 1 || channels > 2 || rate <= 0) return nullptr;
      // Whole sample frames only; a data chunk without one is no sound.
      const size_t frames = size / (2u * size_t(channels));
      if (frames == 0) return nullptr;
      // A trailing partial frame is dropped: 10 bytes of stereo make 2 frames, so 4 samples and 8
      // bytes are copied.
      std::vector<int16_t> s(frames * size_t(channels));
      std::memcpy(s.data(), &b[body], s.size() * 2);
      return std::make_shared<AudioClip>(name, channels, rate, std::move(s));
    }
    // RIFF chunks are padded to an even length, so a 5-byte body is stepped over as 6.
    pos = body + size + (size & 1);
  }
  return nullptr;
}

std::shared_ptr<AudioClip> AudioClip::LoadWav(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return nullptr;
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const auto slash = path.find_last_of('/');
  std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  return FromWavBytes(bytes, base.substr(0, base.find_last_of('.')));
}

std::shared_ptr<AudioClip> AudioClip::Tone(const std::string& name, float hz, float seconds, int frequency) {
  const int n = std::max(1, int(seconds * float(frequency)));
  std::vector<int16_t> s(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    const float t = float(i) / float(frequency);
    // The envelope falls from 1 to about 0.018 at the end; the 0.01 floor avoids dividing by a
    // zero length.
    const float env = std::exp(-4.f * t / std::max(0.01f, seconds));
    s[size_t(i)] = int16_t(std::sin(2.f * 3.14159265f * hz * t) * env * 20000.f);
  }
  return std::make_shared<AudioClip>(name, 1, frequency, std::move(s));
}

std::shared_ptr<AudioClip> AudioClip::Noise(const std::string& name, float seconds, uint32_t seed, int frequency) {
  const int n = std::max(1, int(seconds * float(frequency)));
  std::vector<int16_t> s(static_cast<size_t>(n));
  // Xorshift never leaves a state of 0, so seed 0 gives the same noise as seed 1.
  uint32_t x = seed ? seed : 1;
  for (int i = 0; i < n; ++i) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    const float env = 1.f - float(i) / float(n);
    s[size_t(i)] = int16_t((int(x & 0xFFFF) - 32768) * env * 0.6f);
  }
  return std::make_shared<AudioClip>(name, 1, frequency, std::move(s));
}

unsigned AudioClip::ALBuffer() {
  // Without a context this returns 0 and makes nothing, so a later call can still create the
  // buffer.
  if (buffer_ || !audio_detail::HasContext()) return buffer_;
  alGenBuffers(1, &buffer_);
  alBufferData(buffer_, channels_ == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, data_.data(),
               ALsizei(data_.size() * sizeof(int16_t)), frequency_);
  return buffer_;
}

}  // namespace engine
