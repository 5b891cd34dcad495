/*
 * Produces catalogue icons in two ways and caches both. Make paints a flat shape pixel by pixel
 * with Coverage as its mask; OfTemplate has the icon renderer draw a part and picks the colour of
 * each mesh through a callback. The caches differ in ownership: shapes are held weakly and vanish
 * with their last user, while pictures stay for the life of the program.
 */
#include "game/items/ItemIcons.h"

#include <cmath>
#include <map>
#include <tuple>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/IconRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "game/construction/Colorful.h"

namespace game {

namespace {

constexpr int kSize = 64;

// Tests a pixel against the shape and returns 1 inside, 0 outside, with no soft edge. The centre
// is 31.5, between the two middle pixels, so the shapes are symmetric.
float Coverage(IconShape shape, float x, float y) {
  const float c = (kSize - 1) * 0.5f;
  const float dx = std::abs(x - c), dy = std::abs(y - c);
  switch (shape) {
    case IconShape::Circle:
      return std::hypot(dx, dy) <= c - 3.f ? 1.f : 0.f;
    case IconShape::Diamond:
      return dx + dy <= c - 2.f ? 1.f : 0.f;
    case IconShape::Square:
    default: {
      // A rounded square with corners of radius 10.
      const float r = 10.f, half = c - 4.f;
      // Distance past the inner square of half-width 17.5. At dx = dy = 27.5 both are 10, their
      // hypotenuse 14.1 exceeds the radius and the corner is cut; at dx = 27.5, dy = 10 it is
      // exactly 10 and the pixel stays.
      const float qx = std::max(dx - (half - r), 0.f), qy = std::max(dy - (half - r), 0.f);
      return (dx <= half && dy <= half && std::hypot(qx, qy) <= r) ? 1.f : 0.f;
    }
  }
}

}  // namespace

std::shared_ptr<engine::Sprite> ItemIcons::Make(const engine::Color& color, IconShape shape) {
  using Key = std::tuple<int, int, int, int, int>;
  static std::map<Key, std::weak_ptr<engine::Sprite>> cache;
  const Key key{int(color.r * 255.f), int(color.g * 255.f), int(color.b * 255.f), int(color.a * 255.f), int(shape)};
  // An expired entry locks to null, so the sprite is drawn again and its slot overwritten below.
  if (auto hit = cache[key].lock()) return hit;
  auto tex = std::make_shared<engine::Texture2D>(kSize, kSize, engine::Color32(0, 0, 0, 0));
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      if (Coverage(shape, float(x), float(y)) <= 0.f) continue;
      // Lighter towards the top, with a dark rim, so neighbouring icons of one colour still read.
      const bool rim = Coverage(shape, float(x - 2), float(y)) <= 0.f ||
                       Coverage(shape, float(x + 2), float(y)) <= 0.f ||
                       Coverage(shape, float(x), float(y - 2)) <= 0.f || Coverage(shape, float(x), float(y + 2)) <= 0.f;
      // The factor can pass 1 (about 1.11 at y = 57), hence the clamping of each channel.
      const float light = rim ? 0.55f : 0.8f + 0.35f * float(y) / float(kSize);
      tex->SetPixel(x, y,
                    engine::Color(std::min(color.r * light, 1.f), std::min(color.g * light, 1.f),
                                  std::min(color.b * light, 1.f), 1.f));
    }
  tex->Apply();
  auto sprite = engine::Sprite::Create(tex);
  cache[key] = sprite;
  return sprite;
}

std::shared_ptr<engine::Sprite> ItemIcons::OfTemplate(const std::string& path, const engine::Color* paint) {
  using Key = std::tuple<std::string, bool, float, float, float>;
  static std::map<Key, std::shared_ptr<engine::Sprite>> made;
  // The flag keeps black paint apart from no paint, as both give 0, 0, 0.
  const Key key{path, paint != nullptr, paint ? paint->r : 0.f, paint ? paint->g : 0.f, paint ? paint->b : 0.f};
  if (auto it = made.find(key); it != made.end()) return it->second;
  engine::IconRenderer::View view;
  view.size = kPictureSize;
  view.colourOf = [paint](const engine::MeshRenderer& r) {
    engine::Color c = r.firstMaterial() ? r.firstMaterial()->GetColor("_Color") : engine::Color::white;
    if (!paint) return c;
    // The Colorful component is looked up on the root object, while the renderer may sit on a
    // nested child.
    const engine::Transform* top = r.transform();
    while (top->parent()) top = top->parent();
    // Only renderers listed there take the paint; others keep their material colour, or white
    // without a material.
    if (const auto* colorful = top->gameObject()->GetComponent<Colorful>())
      for (const auto& entry : colorful->colorfulRenderers)
        if (entry.renderer.get() == &r) return *paint;
    return c;
  };
  std::shared_ptr<engine::Sprite> sprite;
  if (auto texture = engine::IconRenderer::RenderTemplate(path, view))
    sprite = engine::Sprite::Create(texture, engine::Vector4::zero, path);
  // A null result is stored too, so a template that gave no picture is not rendered again.
  made.emplace(key, sprite);
  return sprite;
}

}  // namespace game
