/*
 * Turns PNG or JPEG bytes into tightly packed RGBA. The leading bytes choose the decoder, and each
 * decoder reads the header, checks the size, allocates and then decodes. The result is built in a
 * local buffer and moved to the caller's image as the last step, so a failed decode leaves that
 * image as it was.
 */
#include "engine/render/ImageDecode.h"

#include <png.h>
#include <turbojpeg.h>

#include <cstring>
#include <memory>

#include "engine/core/Log.h"

namespace engine {

namespace {
// Returns false so that callers can report and leave in one statement; a null error pointer drops
// the text.
bool Fail(std::string* error, std::string why) {
  if (error) *error = std::move(why);
  return false;
}

// The wide parameters hold both libpng's unsigned sizes and libjpeg-turbo's ints without wrapping.
// A side equal to maxSide passes; at 8192 by 8192 the pixels take 256 MiB.
bool SizeAllowed(long long w, long long h, int maxSide, std::string* error) {
  if (w <= 0 || h <= 0) return Fail(error, "the image has no pixels");
  if (w > maxSide || h > maxSide)
    return Fail(error, Str("the image is ", w, "x", h, ", more than ", maxSide, "x", maxSide));
  return true;
}

bool DecodePng(const uint8_t* data, size_t size, DecodedImage& out, std::string* error, int maxSide) {
  png_image image;
  // libpng's simplified API expects a zeroed struct with the version set before the first call.
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, data, size)) return Fail(error, Str("bad PNG: ", image.message));
  // Releases libpng's state on each return below, including a refused size.
  struct Free {
    png_image* p;
    ~Free() { png_image_free(p); }
  } release{&image};
  if (!SizeAllowed(image.width, image.height, maxSide, error)) return false;
  // The format must be set before the buffer is sized, because PNG_IMAGE_SIZE works from it: 100
  // by 50 in RGBA is 20000 bytes.
  image.format = PNG_FORMAT_RGBA;
  std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr))
    return Fail(error, Str("bad PNG: ", image.message));
  out.width = int(image.width);
  out.height = int(image.height);
  out.rgba = std::move(pixels);
  return true;
}

bool DecodeJpeg(const uint8_t* data, size_t size, DecodedImage& out, std::string* error, int maxSide) {
  // The library takes an unsigned long, which has 32 bits on some platforms, so a larger size
  // would be cut by the casts below.
  if (size > 0xFFFFFFFFu) return Fail(error, "the JPEG file is too large");
  std::unique_ptr<void, int (*)(tjhandle)> handle(tjInitDecompress(), tjDestroy);
  if (!handle) return Fail(error, "cannot start the JPEG decoder");
  int w = 0, h = 0, subsampling = 0, colorspace = 0;
  if (tjDecompressHeader3(handle.get(), data, static_cast<unsigned long>(size), &w, &h, &subsampling, &colorspace) != 0)
    return Fail(error, Str("bad JPEG: ", tjGetErrorStr2(handle.get())));
  if (!SizeAllowed(w, h, maxSide, error)) return false;
  // Widened before multiplying, so the product is not computed in int.
  std::vector<uint8_t> pixels(size_t(w) * size_t(h) * 4);
  // Scan count limited: a progressive file of endless tiny scans would otherwise take minutes.
  if (tjDecompress2(handle.get(), data, static_cast<unsigned long>(size), pixels.data(), w, 0, h, TJPF_RGBA,
                    TJFLAG_LIMITSCANS) != 0) {
    // A warning (such as a file cut short) still leaves a picture; an error does not.
    if (tjGetErrorCode(handle.get()) != TJERR_WARNING)
      return Fail(error, Str("bad JPEG: ", tjGetErrorStr2(handle.get())));
  }
  out.width = w;
  out.height = h;
  out.rgba = std::move(pixels);
  return true;
}
}  // namespace

ImageFormat DetectImageFormat(const uint8_t* data, size_t size) {
  static const uint8_t png[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  // The length is tested before the bytes are compared, so short or null input ends as Unknown.
  if (data && size >= 8 && std::memcmp(data, png, 8) == 0) return ImageFormat::Png;
  if (data && size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF) return ImageFormat::Jpeg;
  return ImageFormat::Unknown;
}

bool DecodeImage(const uint8_t* data, size_t size, DecodedImage& out, std::string* error, int maxSide) {
  switch (DetectImageFormat(data, size)) {
    case ImageFormat::Png:
      return DecodePng(data, size, out, error, maxSide);
    case ImageFormat::Jpeg:
      return DecodeJpeg(data, size, out, error, maxSide);
    default:
      return Fail(error, "not a PNG or JPEG image");
  }
}

}  // namespace engine
