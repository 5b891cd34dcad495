// Colour and identifier text: hex colours, HSV values from saves, GUID strings.
#include <cstdlib>
#include <cstring>

#include "engine/core/Color.h"
#include "engine/core/Random.h"
#include "fuzz/FuzzSupport.h"
#include "game/shell/HSV.h"

TINKER_FUZZ_QUIET

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  engine::Color color;
  if (engine::ColorUtility::TryParseHtmlString(text, color)) (void)engine::ColorUtility::ToHtmlStringRGBA(color);
  engine::Guid guid;
  if (engine::Guid::TryParse(text, guid)) {
    engine::Guid back;
    // Whatever text was accepted, the printed form must parse back to an equal value; anything
    // else counts as a failure.
    if (!engine::Guid::TryParse(guid.ToString(), back) || back != guid) std::abort();
  }
  // Three floats need 12 bytes. They are copied because the input may be unaligned, and arbitrary
  // bits mean NaN and infinities reach the conversion too.
  if (size >= 12) {
    float hsv[3];
    std::memcpy(hsv, data, sizeof hsv);
    const engine::Color c = game::HSV(hsv[0], hsv[1], hsv[2]).ToColor();
    (void)game::HSV::ToHex(c);
    (void)game::HSV(c);
  }
  return 0;
}
