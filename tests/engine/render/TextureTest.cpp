/*
 * Checks that textures survive encoding and decoding, that bad input leaves them as they were, and
 * that the decoder refuses images with impossible sizes. The helpers encode a genuine image and
 * overwrite just the size fields in its header, so the claim is the one thing wrong with the file.
 * A table then passes such files, and other formats, to both DecodeImage and LoadImage.
 */
#include <gtest/gtest.h>

#include "engine/render/ImageDecode.h"
#include "engine/render/Texture.h"

using namespace engine;

TEST(Texture2D, PixelsRoundTripThroughPngKeepingBottomRowFirst) {
  Texture2D t(3, 2);
  // The two marked pixels sit in opposite corners, so a flip in only one of writing and reading
  // would move them.
  t.SetPixel(0, 0, Color::red);
  t.SetPixel(2, 1, Color::blue);
  t.Apply();
  auto png = t.EncodeToPNG();
  ASSERT_FALSE(png.empty());
  auto back = Texture2D::FromBytes(png);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->width(), 3);
  EXPECT_EQ(back->height(), 2);
  EXPECT_EQ(Color32(back->GetPixel(0, 0)), Color32(255, 0, 0, 255));
  EXPECT_EQ(Color32(back->GetPixel(2, 1)), Color32(0, 0, 255, 255));
  // A pixel that was not set stays transparent black, and its zero alpha survives the PNG.
  EXPECT_EQ(Color32(back->GetPixel(1, 0)), Color32(0, 0, 0, 0));
}

TEST(Texture2D, RejectsBadBytesAndWrongSizedPixelArrays) {
  Texture2D t(2, 2, Color32(1, 2, 3, 4));
  EXPECT_FALSE(t.LoadImage(std::vector<uint8_t>{1, 2, 3}));
  EXPECT_EQ(t.width(), 2);
  // A 2 by 2 texture needs 4 pixels; an array of 3 is ignored as a whole and the old contents
  // stay.
  t.SetPixels32(std::vector<Color32>(3));
  EXPECT_EQ(t.GetPixels32()[0], Color32(1, 2, 3, 4));
  EXPECT_EQ(Texture2D::FromFile("/nonexistent/file.png"), nullptr);
  // Writes outside the image are ignored; reads clamp to the edge.
  t.SetPixel(5, 5, Color::white);
  // Each axis clamps on its own: 9 becomes 1 and -3 becomes 0.
  EXPECT_EQ(Color32(t.GetPixel(9, -3)), Color32(1, 2, 3, 4));
}

TEST(Texture2D, JpegEncodesAndBase64RoundTrips) {
  Texture2D t(8, 8, Color32(200, 100, 50, 255));
  auto jpg = t.EncodeToJPG(90);
  ASSERT_GT(jpg.size(), 4u);
  // A JPEG stream starts with the marker bytes FF D8.
  EXPECT_EQ(jpg[0], 0xFF);
  EXPECT_EQ(jpg[1], 0xD8);
  // Lengths 0 to 4 cover each remainder modulo 3, and so Base64 endings with no, one and two
  // padding signs.
  for (std::vector<uint8_t> bytes : {std::vector<uint8_t>{}, {1}, {1, 2}, {1, 2, 3}, {0, 255, 128, 7}}) {
    std::vector<uint8_t> back;
    ASSERT_TRUE(Base64Decode(Base64Encode(bytes), back));
    EXPECT_EQ(back, bytes);
  }
  EXPECT_EQ(Base64Encode({'M', 'a'}), "TWE=");
  std::vector<uint8_t> out;
  // The dollar sign is not in the Base64 alphabet, so the whole text is refused.
  EXPECT_FALSE(Base64Decode("ab$c", out));
}

namespace {
// Works bit by bit from the low end, starting from all ones and inverting at the end, as PNG
// checksums require. The term 0u - (c & 1u) is all ones when the low bit is set and zero
// otherwise, so it applies the polynomial without a branch.
uint32_t Crc32(const uint8_t* p, size_t n) {
  uint32_t c = 0xFFFFFFFFu;
  for (size_t i = 0; i < n; ++i) {
    c ^= p[i];
    for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
  }
  return ~c;
}

// Writes the highest byte first, as PNG stores numbers: 4 becomes 0, 0, 0, 4. The four bytes must
// already exist in the vector.
void PutU32BE(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + size_t(i)] = uint8_t(v >> (24 - 8 * i));
}

// A real PNG of ours whose header then claims another size (with its checksum mended).
std::vector<uint8_t> PngClaiming(uint32_t w, uint32_t h) {
  auto png = Texture2D(4, 4, Color32(9, 8, 7, 255)).EncodeToPNG();
  // After the 8-byte signature and a 4-byte length, the chunk name starts at 12, the width at 16,
  // the height at 20 and the checksum at 29. The checksum covers the sizes, so it has to be
  // computed after both are written.
  PutU32BE(png, 16, w);
  PutU32BE(png, 20, h);
  PutU32BE(png, 29, Crc32(&png[12], 17));  // over "IHDR" and its 13 bytes
  return png;
}

// A real JPEG of ours whose frame header then claims another size.
std::vector<uint8_t> JpegClaiming(uint16_t w, uint16_t h) {
  auto jpg = Texture2D(16, 16, Color32(200, 100, 50, 255)).EncodeToJPG();
  // Starts after the two opening bytes and looks for a baseline or progressive frame header.
  // Marker, length and precision take 5 bytes, then comes the height and after it the width. The
  // loop bound keeps the write at i + 8 inside the data.
  for (size_t i = 2; i + 9 < jpg.size(); ++i) {
    if (jpg[i] == 0xFF && (jpg[i + 1] == 0xC0 || jpg[i + 1] == 0xC2)) {
      jpg[i + 5] = uint8_t(h >> 8), jpg[i + 6] = uint8_t(h);
      jpg[i + 7] = uint8_t(w >> 8), jpg[i + 8] = uint8_t(w);
      break;
    }
  }
  return jpg;
}
}  // namespace

TEST(ImageDecode, OnlyPngAndJpegWithinTheSizeCapAreDecoded) {
  DecodedImage image;
  std::string error;
  // Claiming the true size must still decode, which shows that the patching itself does no damage
  // and that the refusals below come from the size. 4 * 4 pixels of 4 bytes make 64.
  ASSERT_TRUE(DecodeImage(PngClaiming(4, 4).data(), PngClaiming(4, 4).size(), image, &error)) << error;
  EXPECT_EQ(image.width, 4);
  EXPECT_EQ(image.rgba.size(), 64u);
  const auto jpg = JpegClaiming(16, 16);
  ASSERT_TRUE(DecodeImage(jpg.data(), jpg.size(), image, &error)) << error;
  EXPECT_EQ(image.height, 16);

  // The cap is inclusive: a side of exactly kMaxImageSide is read and one more is refused.
  const auto wide = Texture2D(kMaxImageSide, 1).EncodeToPNG();
  EXPECT_TRUE(DecodeImage(wide.data(), wide.size(), image, &error)) << error;
  const auto tooWide = Texture2D(kMaxImageSide + 1, 1).EncodeToPNG();
  EXPECT_FALSE(DecodeImage(tooWide.data(), tooWide.size(), image, &error));

  // Headers that claim a huge or empty picture over a few bytes of data are refused before any
  // pixel memory is taken; other formats (such as a 16-bit PNM cut short) are not read at all.
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  } refused[] = {
      {"PNG 60000x60000", PngClaiming(60000, 60000)},
      {"PNG 0x4", PngClaiming(0, 4)},
      {"JPEG 65535x65535", JpegClaiming(65535, 65535)},
      {"JPEG 0x16", JpegClaiming(0, 16)},
      {"JPEG 16x9000", JpegClaiming(16, 9000)},
      {"PNM 16-bit", {'P', '5', ' ', '4', ' ', '4', ' ', '6', '5', '5', '3', '5', '\n', 0, 1}},
      {"BMP", {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, 40, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 24}},
      {"GIF", {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0, ';'}},
      {"PNG signature only", {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}},
      {"JPEG start only", {0xFF, 0xD8, 0xFF}},
      {"nothing", {}},
  };
  for (auto& c : refused) {
    EXPECT_FALSE(DecodeImage(c.bytes.data(), c.bytes.size(), image, &error)) << c.what;
    // A new texture for each case, so the width check shows that the failed load left it as it
    // was.
    Texture2D t(2, 2);
    EXPECT_FALSE(t.LoadImage(c.bytes)) << c.what;
    EXPECT_EQ(t.width(), 2) << c.what;
  }
}
