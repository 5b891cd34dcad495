// World saves and blueprints are shared between players: the first byte picks the reader.
#include "fuzz/FuzzSupport.h"
#include "game/persistence/WorldFileFormat.h"

TINKER_FUZZ_QUIET

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  std::string error;
  if (data[0] % 2 == 0) {
    if (auto world = game::WorldFileFormat::ReadWorld(text, &error)) {
      // What was read must write and read back.
      const std::string again = game::WorldFileFormat::WriteWorld(*world);
      if (!game::WorldFileFormat::ReadWorld(again, &error)) __builtin_trap();
    }
  } else {
    (void)game::WorldFileFormat::ReadBlueprint(text, &error);
  }
  return 0;
}
