#include <gtest/gtest.h>

#include "engine/render/Texture.h"

using namespace engine;

TEST(Texture2D, PixelsRoundTripThroughPngKeepingBottomRowFirst) {
  Texture2D t(3, 2);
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
  EXPECT_EQ(Color32(back->GetPixel(1, 0)), Color32(0, 0, 0, 0));
}

TEST(Texture2D, RejectsBadBytesAndWrongSizedPixelArrays) {
  Texture2D t(2, 2, Color32(1, 2, 3, 4));
  EXPECT_FALSE(t.LoadImage(std::vector<uint8_t>{1, 2, 3}));
  EXPECT_EQ(t.width(), 2);
  t.SetPixels32(std::vector<Color32>(3));
  EXPECT_EQ(t.GetPixels32()[0], Color32(1, 2, 3, 4));
  EXPECT_EQ(Texture2D::FromFile("/nonexistent/file.png"), nullptr);
  // Writes outside the image are ignored; reads clamp to the edge.
  t.SetPixel(5, 5, Color::white);
  EXPECT_EQ(Color32(t.GetPixel(9, -3)), Color32(1, 2, 3, 4));
}

TEST(Texture2D, JpegEncodesAndBase64RoundTrips) {
  Texture2D t(8, 8, Color32(200, 100, 50, 255));
  auto jpg = t.EncodeToJPG(90);
  ASSERT_GT(jpg.size(), 4u);
  EXPECT_EQ(jpg[0], 0xFF);
  EXPECT_EQ(jpg[1], 0xD8);
  for (std::vector<uint8_t> bytes : {std::vector<uint8_t>{}, {1}, {1, 2}, {1, 2, 3}, {0, 255, 128, 7}}) {
    std::vector<uint8_t> back;
    ASSERT_TRUE(Base64Decode(Base64Encode(bytes), back));
    EXPECT_EQ(back, bytes);
  }
  EXPECT_EQ(Base64Encode({'M', 'a'}), "TWE=");
  std::vector<uint8_t> out;
  EXPECT_FALSE(Base64Decode("ab$c", out));
}
