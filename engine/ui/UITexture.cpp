/*
 * Holds UI pixels in memory, reads them from image files and computes simple white shapes. Create
 * and LoadPng make textures, and Sprite::Create wraps one with a rectangle and a nine-slice
 * border. RoundedBox and Circle share DiscCoverage, which turns their geometry into alpha.
 */
#include "engine/ui/UITexture.h"

#include <stb_image.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {

Color32 UITexture::GetPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height || rgba.empty()) return {};
  // Four bytes per pixel, row by row: in a texture 4 wide, pixel (1, 2) starts at (2 * 4 + 1) * 4
  // = 36. The cast widens the product before it can overflow an int.
  const size_t i = (static_cast<size_t>(y) * width + x) * 4;
  return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
}

void UITexture::SetPixel(int x, int y, Color32 c) {
  if (x < 0 || y < 0 || x >= width || y >= height) return;
  const size_t i = (static_cast<size_t>(y) * width + x) * 4;
  rgba[i] = c.r, rgba[i + 1] = c.g, rgba[i + 2] = c.b, rgba[i + 3] = c.a;
  ++version;
}

std::shared_ptr<UITexture> UITexture::Create(int width, int height, Color32 fill) {
  auto t = std::make_shared<UITexture>();
  t->width = std::max(width, 1);
  t->height = std::max(height, 1);
  t->rgba.resize(static_cast<size_t>(t->width) * t->height * 4);
  for (size_t i = 0; i < t->rgba.size(); i += 4)
    t->rgba[i] = fill.r, t->rgba[i + 1] = fill.g, t->rgba[i + 2] = fill.b, t->rgba[i + 3] = fill.a;
  return t;
}

std::shared_ptr<UITexture> UITexture::LoadPng(const std::string& path) {
  int w = 0, h = 0, n = 0;
  // The flip flag is global to stb_image, so it is set back straight after the load, ahead of the
  // failure return; otherwise later loads elsewhere would come out upside down.
  stbi_set_flip_vertically_on_load(1);
  unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 4);
  stbi_set_flip_vertically_on_load(0);
  if (!data) {
    Debug::LogError(Str("Cannot read image \"", path, "\": ", stbi_failure_reason() ? stbi_failure_reason() : "?"));
    return nullptr;
  }
  auto t = std::make_shared<UITexture>();
  t->width = w, t->height = h;
  t->rgba.assign(data, data + static_cast<size_t>(w) * h * 4);
  stbi_image_free(data);
  return t;
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<UITexture> texture, const Vector4& border, std::string name) {
  auto s = std::make_shared<Sprite>();
  // Read before `texture` is moved from; a null texture gives an empty rectangle.
  s->rect = Rect(0.f, 0.f, static_cast<float>(texture ? texture->width : 0), static_cast<float>(texture ? texture->height : 0));
  s->texture = std::move(texture);
  s->border = border;
  s->name = std::move(name);
  return s;
}

std::shared_ptr<Sprite> Sprite::White() {
  // One sprite shared by all callers, so a change to it shows wherever it is used.
  static std::shared_ptr<Sprite> white = Create(UITexture::Create(4, 4), Vector4::zero, "White");
  return white;
}

namespace {
// Coverage of a pixel by a disc, sampled 4x4 for smooth edges.
float DiscCoverage(float px, float py, float cx, float cy, float r) {
  int inside = 0;
  for (int sy = 0; sy < 4; ++sy)
    for (int sx = 0; sx < 4; ++sx) {
      // Samples sit at 1/8, 3/8, 5/8 and 7/8 of the pixel, so coverage comes in steps of 1/16.
      const float x = px + (sx + 0.5f) / 4.f - cx, y = py + (sy + 0.5f) / 4.f - cy;
      if (x * x + y * y <= r * r) ++inside;
    }
  return inside / 16.f;
}
}  // namespace

std::shared_ptr<Sprite> Sprite::RoundedBox(int radius) {
  radius = std::clamp(radius, 1, 64);
  const int size = radius * 2 + 2;
  auto t = UITexture::Create(size, size, Color32(255, 255, 255, 0));
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // With radius 12 the size is 26 and centres lie between 12 and 14. Column 0 measures from
      // 12, while columns 12 and 13 measure from their own middle, which makes the straight edges
      // between the corners.
      const float cx = std::clamp(x + 0.5f, static_cast<float>(radius), static_cast<float>(size - radius));
      const float cy = std::clamp(y + 0.5f, static_cast<float>(radius), static_cast<float>(size - radius));
      const float cover = DiscCoverage(static_cast<float>(x), static_cast<float>(y), cx, cy, static_cast<float>(radius));
      t->SetPixel(x, y, Color32(255, 255, 255, static_cast<uint8_t>(std::lround(cover * 255.f))));
    }
  const float b = static_cast<float>(radius);
  return Create(t, Vector4(b, b, b, b), Str("RoundedBox", radius));
}

std::shared_ptr<Sprite> Sprite::Circle(int size) {
  size = std::clamp(size, 4, 512);
  auto t = UITexture::Create(size, size, Color32(255, 255, 255, 0));
  const float r = size * 0.5f;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const float cover = DiscCoverage(static_cast<float>(x), static_cast<float>(y), r, r, r);
      t->SetPixel(x, y, Color32(255, 255, 255, static_cast<uint8_t>(std::lround(cover * 255.f))));
    }
  return Create(t, Vector4::zero, "Circle");
}

}  // namespace engine
