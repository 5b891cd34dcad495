// Image bytes from outside, as blueprint pictures and bundles bring them.
#include "engine/render/ImageDecode.h"
#include "engine/render/Texture.h"
#include "fuzz/FuzzSupport.h"

TINKER_FUZZ_QUIET

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  engine::DecodedImage image;
  // A smaller cap than the game's keeps each run quick; the code path is the same.
  if (engine::DecodeImage(data, size, image, nullptr, 1024)) {
    if (image.rgba.size() != size_t(image.width) * size_t(image.height) * 4) __builtin_trap();
  }
  if (size < 4096) {
    engine::Texture2D texture;
    texture.LoadImage(data, size);
  }
  return 0;
}
