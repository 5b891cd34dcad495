#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/net/Transport.h"

namespace fuzz {

// A stream of messages in one input: each is [who u8][length u16 little-endian][bytes]. `who`
// picks the peer (and, in its high bits, what else happens before the message); a length past the
// end takes what is left.
struct Chunk {
  uint8_t who = 0;
  std::vector<uint8_t> bytes;
  engine::NetChannel channel() const {
    return (who & 0x80) ? engine::NetChannel::Unreliable : engine::NetChannel::Reliable;
  }
};

inline std::vector<Chunk> SplitChunks(const uint8_t* data, size_t size, size_t maxChunks = 256) {
  std::vector<Chunk> out;
  size_t i = 0;
  while (i + 3 <= size && out.size() < maxChunks) {
    Chunk c;
    c.who = data[i];
    size_t length = size_t(data[i + 1]) | size_t(data[i + 2]) << 8;
    i += 3;
    if (length > size - i) length = size - i;
    c.bytes.assign(data + i, data + i + length);
    i += length;
    out.push_back(std::move(c));
  }
  return out;
}

inline void AppendChunk(std::vector<uint8_t>& out, uint8_t who, const std::vector<uint8_t>& bytes) {
  const size_t n = bytes.size() > 0xFFFF ? 0xFFFF : bytes.size();
  out.push_back(who);
  out.push_back(uint8_t(n & 0xFF));
  out.push_back(uint8_t(n >> 8));
  out.insert(out.end(), bytes.begin(), bytes.begin() + long(n));
}

// Logging is silenced: a target that prints a line per refused message spends its time writing.
inline void Quiet() {
  engine::Debug::SetEchoEnabled(false);
  engine::Debug::SetEchoLevel(engine::LogType::Exception);
}

}  // namespace fuzz

#define TINKER_FUZZ_QUIET                              \
  extern "C" int LLVMFuzzerInitialize(int*, char***) { \
    fuzz::Quiet();                                     \
    return 0;                                          \
  }
