/*
 * Makes sprites from image files or from pixels drawn in code, all finished by Create, whose rect
 * covers the whole texture. The generated shapes are white with their outline in the alpha
 * channel, which leaves the colour to the image that shows them. RoundedBox and Circle build a new
 * texture on each call, while White shares one.
 */
#include "engine/ui/Sprite.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {

std::shared_ptr<Sprite> Sprite::Load(const std::string& path, const Vector4& border) {
  auto t = Texture2D::FromFile(path);
  if (!t) {
    Debug::LogError(Str("Cannot read image \"", path, "\""));
    return nullptr;
  }
  // Clamping keeps filtering at an edge from blending in pixels of the opposite edge.
  t->SetWrapMode(TextureWrapMode::Clamp);
  return Create(t, border, path);
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> texture, const Vector4& border, std::string name) {
  auto s = std::make_shared<Sprite>();
  // The size must be read before the texture is moved from below. A null texture gives an empty
  // rect.
  s->rect = Rect(0.f, 0.f, static_cast<float>(texture ? texture->width() : 0),
                 static_cast<float>(texture ? texture->height() : 0));
  s->texture = std::move(texture);
  s->border = border;
  s->name = std::move(name);
  return s;
}

std::shared_ptr<Sprite> Sprite::White() {
  // Built on the first call and shared afterwards, so a change to its fields shows up for every
  // user.
  static std::shared_ptr<Sprite> white =
      Create(std::make_shared<Texture2D>(4, 4, Color32(255, 255, 255, 255)), Vector4::zero, "White");
  return white;
}

namespace {
// Coverage of a pixel by a disc, sampled 4x4 for smooth edges.
float DiscCoverage(float px, float py, float cx, float cy, float r) {
  int inside = 0;
  for (int sy = 0; sy < 4; ++sy)
    for (int sx = 0; sx < 4; ++sx) {
      // Samples sit at 1/8, 3/8, 5/8 and 7/8 of the pixel on each axis.
      const float x = px + (sx + 0.5f) / 4.f - cx, y = py + (sy + 0.5f) / 4.f - cy;
      if (x * x + y * y <= r * r) ++inside;
    }
  return inside / 16.f;
}
}  // namespace

std::shared_ptr<Sprite> Sprite::RoundedBox(int radius) {
  radius = std::clamp(radius, 1, 64);
  // Two corners plus a two-pixel middle for slicing to stretch: radius 10 gives 22 pixels.
  const int size = radius * 2 + 2;
  auto t = std::make_shared<Texture2D>(size, size, Color32(255, 255, 255, 0));
  t->SetWrapMode(TextureWrapMode::Clamp);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // The disc centre is the nearest point of the inner rectangle. With radius 10, column 0 uses
      // 10 and column 21 uses 12, while column 10 uses its own 10.5, so only the corners are
      // rounded.
      const float cx = std::clamp(x + 0.5f, static_cast<float>(radius), static_cast<float>(size - radius));
      const float cy = std::clamp(y + 0.5f, static_cast<float>(radius), static_cast<float>(size - radius));
      const float cover =
          DiscCoverage(static_cast<float>(x), static_cast<float>(y), cx, cy, static_cast<float>(radius));
      t->SetPixel(x, y, Color(1.f, 1.f, 1.f, cover));
    }
  const float b = static_cast<float>(radius);
  return Create(t, Vector4(b, b, b, b), Str("RoundedBox", radius));
}

std::shared_ptr<Sprite> Sprite::Circle(int size) {
  size = std::clamp(size, 4, 512);
  auto t = std::make_shared<Texture2D>(size, size, Color32(255, 255, 255, 0));
  t->SetWrapMode(TextureWrapMode::Clamp);
  const float r = size * 0.5f;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const float cover = DiscCoverage(static_cast<float>(x), static_cast<float>(y), r, r, r);
      t->SetPixel(x, y, Color(1.f, 1.f, 1.f, cover));
    }
  return Create(t, Vector4::zero, "Circle");
}

}  // namespace engine
