// WAV bytes, as sound files in downloaded content bring them.
#include "engine/audio/AudioClip.h"
#include "fuzz/FuzzSupport.h"

TINKER_FUZZ_QUIET

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<uint8_t> bytes(data, data + size);
  auto clip = engine::AudioClip::FromWavBytes(bytes, "fuzz");
  if (clip && clip->samples() <= 0) __builtin_trap();
  return 0;
}
