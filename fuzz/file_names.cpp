// Names from players and peers reduced to file names, and listing patterns matched against names.
#include <cstdlib>
#include <cstring>

#include "engine/platform/Files.h"
#include "engine/platform/Utf8.h"
#include "fuzz/FuzzSupport.h"

TINKER_FUZZ_QUIET

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::string name = engine::Files::SafeFileName(text, "unnamed", 64);
  if (name.empty() || name.size() > 64 || name.find('/') != std::string::npos || name.front() == '.') std::abort();
  // The result is valid UTF-8 with no control characters.
  char32_t cp;
  bool valid;
  for (size_t i = 0; i < name.size();) {
    i += engine::utf8::Next(name, i, cp, &valid);
    if (!valid || cp < 0x20 || (cp >= 0x7F && cp <= 0x9F)) std::abort();
  }
  const size_t split = text.find('\n');
  if (split != std::string::npos) {
    const std::string_view pattern(text.data(), split), candidate(text.data() + split + 1, size - split - 1);
    const bool match = engine::Files::Matches(candidate, pattern);
    // A pattern with no wildcard matches only the name itself.
    if (pattern.find_first_of("*?") == std::string_view::npos && match != (pattern == candidate)) std::abort();
  }
  return 0;
}
