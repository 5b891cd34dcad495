/*
 * Reads a TrueType file, bakes its glyphs into one atlas per pixel size, and measures and wraps
 * text with the baked advances. Load fills data_ and info_, which the metrics scale on each call.
 * BakedAt does the packing the first time a size is asked for; Glyph and Atlas go through it, and
 * the text methods reach it through Glyph. Baked sizes stay until the font is destroyed.
 */
#include "engine/ui/Font.h"

#include <stb_rect_pack.h>
#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include "engine/core/Log.h"
#include "engine/platform/Utf8.h"

namespace engine {

// The stb font info points into data_, so those bytes must not change or move while it is used.
// The metrics are in unscaled font units.
struct Font::Info {
  stbtt_fontinfo font;
  int ascent = 0, descent = 0, lineGap = 0;
};

namespace {
struct Range {
  char32_t first, count;
};
// First code point and count: {32, 95} covers 32 to 126. A character outside these ranges is drawn
// as '?'.
constexpr Range kRanges[] = {{32, 95}, {160, 96}, {0x2013, 20}, {0x2190, 4}, {0x25A0, 32}};
}  // namespace

struct Font::Baked {
  std::shared_ptr<Texture2D> atlas;
  std::map<char32_t, GlyphInfo> glyphs;
};

// Defined here because the unique_ptr members need Info and Baked complete to destroy them.
Font::~Font() = default;

std::shared_ptr<Font> Font::Load(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Debug::LogError(Str("Cannot open font \"", path, "\""));
    return nullptr;
  }
  auto f = std::shared_ptr<Font>(new Font());
  f->data_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  f->info_ = std::make_unique<Info>();
  const int offset = stbtt_GetFontOffsetForIndex(f->data_.data(), 0);
  if (f->data_.empty() || offset < 0 || !stbtt_InitFont(&f->info_->font, f->data_.data(), offset)) {
    Debug::LogError(Str("Cannot parse font \"", path, "\""));
    return nullptr;
  }
  stbtt_GetFontVMetrics(&f->info_->font, &f->info_->ascent, &f->info_->descent, &f->info_->lineGap);
  return f;
}

// The static is set once, so a failed load stays null and is not tried again.
std::shared_ptr<Font> Font::Default() {
  static std::shared_ptr<Font> font = Load("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
  return font;
}

// The scale makes ascent minus descent equal the pixel size. With ascent 1900, descent -500 and
// size 24 it is 0.01, giving 19 above the baseline and 5 below.
float Font::Scale(int pixelSize) const {
  return stbtt_ScaleForPixelHeight(&info_->font, static_cast<float>(pixelSize));
}
float Font::Ascent(int pixelSize) const { return info_->ascent * Scale(pixelSize); }
float Font::Descent(int pixelSize) const { return info_->descent * Scale(pixelSize); }
float Font::LineHeight(int pixelSize) const {
  return (info_->ascent - info_->descent + info_->lineGap) * Scale(pixelSize);
}

float Font::Kerning(char32_t a, char32_t b, int pixelSize) const {
  return stbtt_GetCodepointKernAdvance(&info_->font, static_cast<int>(a), static_cast<int>(b)) * Scale(pixelSize);
}

Font::Baked& Font::BakedAt(int pixelSize) {
  // Sizes beyond the limits share the entry of the nearest limit.
  pixelSize = std::clamp(pixelSize, 4, 256);
  auto it = baked_.find(pixelSize);
  if (it != baked_.end()) return *it->second;
  auto baked = std::make_unique<Baked>();
  int total = 0;
  for (const Range& r : kRanges) total += static_cast<int>(r.count);
  const int over = pixelSize < 24 ? 2 : 1;
  std::vector<std::vector<stbtt_packedchar>> packed(std::size(kRanges));
  std::vector<stbtt_pack_range> ranges(std::size(kRanges));
  // First guess by area: at size 16, 247 glyphs × 256 pixels × 2 for oversampling is 126464, so
  // the side grows from 128 to 512.
  int side = 128;
  while (side * side < total * pixelSize * pixelSize * over) side *= 2;
  std::vector<unsigned char> pixels;
  for (;; side *= 2) {
    pixels.assign(static_cast<size_t>(side) * side, 0);
    stbtt_pack_context pc;
    // One pixel of padding keeps neighbouring glyphs from bleeding into each other when the atlas
    // is filtered.
    if (!stbtt_PackBegin(&pc, pixels.data(), side, side, 0, 1, nullptr)) break;
    stbtt_PackSetOversampling(&pc, over, 1);
    for (size_t i = 0; i < std::size(kRanges); ++i) {
      packed[i].assign(kRanges[i].count, stbtt_packedchar{});
      ranges[i] = stbtt_pack_range{};
      ranges[i].font_size = static_cast<float>(pixelSize);
      ranges[i].first_unicode_codepoint_in_range = static_cast<int>(kRanges[i].first);
      ranges[i].num_chars = static_cast<int>(kRanges[i].count);
      ranges[i].chardata_for_range = packed[i].data();
    }
    const int ok = stbtt_PackFontRanges(&pc, data_.data(), 0, ranges.data(), static_cast<int>(ranges.size()));
    stbtt_PackEnd(&pc);
    // Tries again at double the side until every glyph fits, and settles for what was packed at
    // 4096.
    if (ok || side >= 4096) break;
  }
  auto atlas = std::make_shared<Texture2D>(side, side);
  // White with the coverage as alpha, so the quad's colour alone decides the colour of the text.
  std::vector<Color32> rgba(static_cast<size_t>(side) * side, Color32(255, 255, 255, 0));
  // The packer's rows run downwards and the texture's upwards, so row 0 lands in row side - 1.
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x)
      rgba[static_cast<size_t>(side - 1 - y) * side + x].a = pixels[static_cast<size_t>(y) * side + x];
  atlas->SetPixels32(rgba);
  atlas->SetWrapMode(TextureWrapMode::Clamp);
  atlas->Apply();
  baked->atlas = atlas;
  for (size_t i = 0; i < std::size(kRanges); ++i)
    for (char32_t k = 0; k < kRanges[i].count; ++k) {
      const char32_t c = kRanges[i].first + k;
      float px = 0.f, py = 0.f;
      stbtt_aligned_quad q;
      stbtt_GetPackedQuad(packed[i].data(), side, side, static_cast<int>(k), &px, &py, &q, 0);
      GlyphInfo g;
      // The packer's y points down: a quad from -12 to 3 becomes -3 to 12 with y up. The v
      // coordinates are turned the same way.
      g.x0 = q.x0, g.x1 = q.x1, g.y0 = -q.y1, g.y1 = -q.y0;
      g.u0 = q.s0, g.u1 = q.s1, g.v0 = 1.f - q.t1, g.v1 = 1.f - q.t0;
      g.advance = packed[i][k].xadvance;
      // Glyph index 0 means the font lacks the character. A space counts as present regardless, so
      // it is not replaced by '?'.
      g.present = stbtt_FindGlyphIndex(&info_->font, static_cast<int>(c)) != 0 || c == U' ';
      baked->glyphs[c] = g;
    }
  // Taken before the move: only the owning pointer moves into the map, while the Baked object
  // stays where it is.
  auto& ref = *baked;
  baked_[pixelSize] = std::move(baked);
  return ref;
}

const GlyphInfo& Font::Glyph(char32_t c, int pixelSize) {
  Baked& b = BakedAt(pixelSize);
  auto it = b.glyphs.find(c);
  if (it == b.glyphs.end() || !it->second.present) return b.glyphs[U'?'];
  return it->second;
}

std::shared_ptr<Texture2D> Font::Atlas(int pixelSize) { return BakedAt(pixelSize).atlas; }

float Font::MeasureText(std::string_view utf8, int pixelSize) {
  const std::u32string text = Utf8ToUtf32(utf8);
  float w = 0.f;
  for (size_t i = 0; i < text.size(); ++i) {
    w += Glyph(text[i], pixelSize).advance;
    // Kerning applies between neighbours, so the last character adds none.
    if (i + 1 < text.size()) w += Kerning(text[i], text[i + 1], pixelSize);
  }
  return w;
}

// Fills each line greedily. With glyphs 10 wide and a maxWidth of 40, "aa bb" overflows at the
// last b, breaks at the space and gives [0, 2) and [3, 5). Kerning is not counted.
std::vector<std::pair<size_t, size_t>> Font::WrapRanges(const std::u32string& text, int pixelSize, float maxWidth) {
  std::vector<std::pair<size_t, size_t>> lines;
  size_t start = 0, lastSpace = std::u32string::npos;
  float width = 0.f;
  auto trimmed = [&](size_t a, size_t b) {
    while (b > a && text[b - 1] == U' ') --b;
    return std::make_pair(a, b);
  };
  for (size_t i = 0; i < text.size(); ++i) {
    const char32_t c = text[i];
    if (c == U'\n') {
      lines.push_back(trimmed(start, i));
      start = i + 1, width = 0.f, lastSpace = std::u32string::npos;
      continue;
    }
    const float adv = Glyph(c, pixelSize).advance;
    // A space does not break a line itself; it may hang over the edge and is trimmed off.
    if (c == U' ') {
      lastSpace = i;
      width += adv;
      continue;
    }
    // The first character of a line is kept even when it is wider than maxWidth; otherwise an
    // empty line would come before it.
    if (width + adv > maxWidth && i > start) {
      size_t next = i;
      if (lastSpace != std::u32string::npos && lastSpace >= start) {
        lines.push_back(trimmed(start, lastSpace));
        next = lastSpace + 1;
      } else {
        lines.push_back(trimmed(start, i));
      }
      start = next, lastSpace = std::u32string::npos, width = 0.f;
      // Counts again the part of the word that moves to the new line; after a break inside a word
      // there is none.
      for (size_t k = start; k < i; ++k) width += Glyph(text[k], pixelSize).advance;
    }
    width += adv;
  }
  // Runs for empty text too, so there is at least one line, and a final newline leaves an empty
  // one.
  lines.push_back(trimmed(start, text.size()));
  return lines;
}

std::vector<std::u32string> Font::WrapText(const std::u32string& text, int pixelSize, float maxWidth) {
  std::vector<std::u32string> out;
  for (auto [a, b] : WrapRanges(text, pixelSize, maxWidth)) out.push_back(text.substr(a, b - a));
  return out;
}

std::u32string Font::Utf8ToUtf32(std::string_view s) { return utf8::Decode(s); }

std::string Font::Utf32ToUtf8(const std::u32string& text) { return utf8::Encode(text); }

}  // namespace engine
