#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/Sprite.h"

namespace engine {

struct GlyphInfo {
  // Quad relative to the pen on the baseline, in pixels, y up.
  float x0 = 0.f, y0 = 0.f, x1 = 0.f, y1 = 0.f;
  // Texture coordinates in the atlas (v up).
  float u0 = 0.f, v0 = 0.f, u1 = 0.f, v1 = 0.f;
  float advance = 0.f;
  bool present = false;
};

// A TrueType font baked into glyph atlases, one per pixel size (Latin-1 and a few symbols).
class Font {
 public:
  // Null (and a log line) when the file cannot be read or parsed.
  static std::shared_ptr<Font> Load(const std::string& path);
  // DejaVu Sans from the system fonts, loaded once.
  static std::shared_ptr<Font> Default();
  ~Font();

  // Vertical metrics at a pixel size.
  float Ascent(int pixelSize) const;
  float Descent(int pixelSize) const;  // negative
  float LineHeight(int pixelSize) const;
  const GlyphInfo& Glyph(char32_t c, int pixelSize);
  float Kerning(char32_t a, char32_t b, int pixelSize) const;
  std::shared_ptr<Texture2D> Atlas(int pixelSize);

  // Width of one line of UTF-8 text (no wrapping).
  float MeasureText(std::string_view utf8, int pixelSize);
  // Splits text into lines no wider than maxWidth, breaking at spaces, or inside a word too long
  // for a line; explicit newlines are kept.
  std::vector<std::u32string> WrapText(const std::u32string& text, int pixelSize, float maxWidth);
  // The same as index ranges [first, last) into the text, trailing spaces left out.
  std::vector<std::pair<size_t, size_t>> WrapRanges(const std::u32string& text, int pixelSize, float maxWidth);

  static std::u32string Utf8ToUtf32(std::string_view utf8);
  static std::string Utf32ToUtf8(const std::u32string& text);

 private:
  struct Baked;
  Baked& BakedAt(int pixelSize);
  float Scale(int pixelSize) const;

  std::vector<unsigned char> data_;
  struct Info;
  std::unique_ptr<Info> info_;
  std::map<int, std::unique_ptr<Baked>> baked_;
};

}  // namespace engine
