// Input scripts (`--script FILE`): any text is read or refused with a line number, never thrown.
#include <cstdlib>

#include "engine/input/InputScript.h"
#include "fuzz/FuzzSupport.h"

TINKER_FUZZ_QUIET

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  engine::InputScript script;
  std::string error;
  if (!script.Parse(std::string(reinterpret_cast<const char*>(data), size), &error) && error.rfind("line ", 0) != 0)
    std::abort();
  return 0;
}
