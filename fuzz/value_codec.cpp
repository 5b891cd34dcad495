// Values from the wire: decoding never reads past its bytes, and what decodes encodes to bytes that
// decode to the same encoding again.
#include <cstdlib>

#include "engine/net/NetCodec.h"
#include "fuzz/FuzzSupport.h"

TINKER_FUZZ_QUIET

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  engine::NetList values;
  std::string error;
  if (!engine::DecodeValues(data, size, values, &error)) return 0;
  engine::NetWriter once;
  once.Values(values);
  engine::NetList again;
  if (!engine::DecodeValues(once.bytes().data(), once.size(), again, &error)) std::abort();
  engine::NetWriter twice;
  twice.Values(again);
  if (once.bytes() != twice.bytes()) std::abort();
  return 0;
}
