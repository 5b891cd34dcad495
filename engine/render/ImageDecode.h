#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// Images from outside (blueprint pictures, bundles, downloads) are decoded by libpng and
// libjpeg-turbo only, and only when their first bytes say PNG or JPEG. The size is read from the
// header first: a zero size or one over the cap is refused before any pixel memory is taken.
struct DecodedImage {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;  // top row first, 4 bytes a pixel
};

enum class ImageFormat { Unknown, Png, Jpeg };

inline constexpr int kMaxImageSide = 8192;

ImageFormat DetectImageFormat(const uint8_t* data, size_t size);
// False with `error` set when the bytes are not a PNG or JPEG this game accepts.
bool DecodeImage(const uint8_t* data, size_t size, DecodedImage& out, std::string* error = nullptr,
                 int maxSide = kMaxImageSide);

}  // namespace engine
