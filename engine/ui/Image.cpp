/*
 * Draws a rectangle as quads: plain, nine-sliced, partly filled, or as a gradient bar. Populate
 * fits the rectangle to the sprite's aspect first, then picks one way, with a gradient material
 * going before the image type. The paths end in AddRect or AddQuad, which project and store the
 * result.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
Rect SpriteUV(const Sprite* s) {
  // Without a usable texture the whole 0 to 1 range is returned, which also avoids dividing by a
  // zero width.
  if (!s || !s->texture || s->texture->width() == 0) return {0.f, 0.f, 1.f, 1.f};
  const float w = static_cast<float>(s->texture->width()), h = static_cast<float>(s->texture->height());
  // Sprite pixels to texture fractions: x 64 and width 32 in a 256 wide texture give 0.25 and
  // 0.125.
  return {s->rect.x / w, s->rect.y / h, s->rect.width / w, s->rect.height / h};
}
}  // namespace

float Image::preferredWidth() const { return sprite ? sprite->rect.width : 0.f; }
float Image::preferredHeight() const { return sprite ? sprite->rect.height : 0.f; }

void Image::Populate(UIDrawContext& ctx) {
  RectTransform* rt = rectTransform();
  if (!rt) return;
  Rect r = rt->rect();
  const Color c = FinalColor(ctx, color_);
  if (c.a <= 0.f) return;
  auto tex = sprite ? sprite->texture : nullptr;
  Rect uv = SpriteUV(sprite.get());
  if (preserveAspect && sprite && sprite->rect.height > 0.f && r.height > 0.f) {
    const float aspect = sprite->rect.width / sprite->rect.height;
    // Too wide a rectangle is narrowed about its centre, too tall a one lowered: a 2:1 sprite in
    // 200 by 50 is drawn 100 wide, starting 50 further in.
    if (r.width / r.height > aspect) {
      const float w = r.height * aspect;
      r = {r.center().x - w * 0.5f, r.y, w, r.height};
    } else {
      const float h = r.width / aspect;
      r = {r.x, r.center().y - h * 0.5f, r.width, h};
    }
  }
  if (material && material->shader != UIShader::Default) {
    PopulateGradient(ctx, r);
    return;
  }
  if (type == ImageType::Sliced && sprite && sprite->hasBorder()) {
    PopulateSliced(ctx, r, c);
    return;
  }
  if (type == ImageType::Filled) {
    if (fillAmount_ <= 0.f) return;
    if (fillMethod == FillMethod::Radial360) {
      PopulateRadial(ctx, r, uv, c);
      return;
    }
    const int axis = fillMethod == FillMethod::Horizontal ? 0 : 1;
    const bool fromEnd = fillOrigin == 1;
    // Pointers to the chosen axis let one piece of code serve both directions.
    float* pos = axis == 0 ? &r.x : &r.y;
    float* len = axis == 0 ? &r.width : &r.height;
    float* upos = axis == 0 ? &uv.x : &uv.y;
    float* ulen = axis == 0 ? &uv.width : &uv.height;
    const float keep = *len * fillAmount_, ukeep = *ulen * fillAmount_;
    // Rectangle and texture range are cut alike, so the sprite is cropped, not squeezed. A width
    // of 100 filled to 0.25 from the end keeps 25 and starts at 75.
    if (fromEnd) *pos += *len - keep, *upos += *ulen - ukeep;
    *len = keep, *ulen = ukeep;
  }
  AddRect(ctx, r, uv, c, tex);
}

void Image::PopulateGradient(UIDrawContext& ctx, const Rect& r) {
  const float alpha = material->GetFloat("_Alpha", 1.f);
  auto shade = [&](Color c) {
    c = FinalColor(ctx, c * color_);
    c.a *= alpha;
    return c;
  };
  auto bar = [&](float x0, float x1, const Color& left, const Color& right) {
    const Vector2 p[4] = {{x0, r.yMin()}, {x1, r.yMin()}, {x1, r.yMax()}, {x0, r.yMax()}};
    const Vector2 uv[4] = {{0.f, 0.f}, {1.f, 0.f}, {1.f, 1.f}, {0.f, 1.f}};
    const Color cs[4] = {shade(left), shade(right), shade(right), shade(left)};
    AddQuad(ctx, p, uv, cs, nullptr);
  };
  if (material->shader == UIShader::Gradient) {
    bar(r.xMin(), r.xMax(), material->GetColor("_DarkColor"), material->GetColor("_Color"));
    return;
  }
  // Between neighbouring sixths of the hue circle only one colour channel changes, and linearly,
  // so six two-colour bars show every hue from red round to red.
  for (int i = 0; i < 6; ++i)
    bar(r.xMin() + r.width * i / 6.f, r.xMin() + r.width * (i + 1) / 6.f, Color::HSVToRGB(i / 6.f, 1.f, 1.f),
        Color::HSVToRGB((i + 1) / 6.f, 1.f, 1.f));
}

void Image::PopulateSliced(UIDrawContext& ctx, const Rect& r, const Color& c) {
  const Sprite& s = *sprite;
  const float tw = static_cast<float>(s.texture->width()), th = static_cast<float>(s.texture->height());
  // Borders are in sprite pixels; on screen they keep their size in canvas units, shrunk when the rectangle is too
  // small.
  const float ppu = s.pixelsPerUnit / 100.f;
  float bl = s.border.x / ppu, bb = s.border.y / ppu, br = s.border.z / ppu, bt = s.border.w / ppu;
  // Borders of 30 and 10 in a width of 20 shrink by 0.5 to 15 and 5. The middle column is then
  // empty and AddRect drops it.
  if (bl + br > r.width && bl + br > 0.f) {
    const float k = r.width / (bl + br);
    bl *= k, br *= k;
  }
  if (bb + bt > r.height && bb + bt > 0.f) {
    const float k = r.height / (bb + bt);
    bb *= k, bt *= k;
  }
  const float xs[4] = {r.xMin(), r.xMin() + bl, r.xMax() - br, r.xMax()};
  const float ys[4] = {r.yMin(), r.yMin() + bb, r.yMax() - bt, r.yMax()};
  // Texture cuts use the full borders, even when those on screen were shrunk.
  const float us[4] = {s.rect.xMin() / tw, (s.rect.xMin() + s.border.x) / tw, (s.rect.xMax() - s.border.z) / tw,
                       s.rect.xMax() / tw};
  const float vs[4] = {s.rect.yMin() / th, (s.rect.yMin() + s.border.y) / th, (s.rect.yMax() - s.border.w) / th,
                       s.rect.yMax() / th};
  // Corners keep their border size, edges stretch along one axis and the centre along both.
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 3; ++x)
      AddRect(ctx, Rect::MinMaxRect(xs[x], ys[y], xs[x + 1], ys[y + 1]),
              Rect::MinMaxRect(us[x], vs[y], us[x + 1], vs[y + 1]), c, s.texture);
}

void Image::PopulateRadial(UIDrawContext& ctx, const Rect& r, const Rect& uv, const Color& c) {
  // Triangles from the centre over the swept part of the outline, at most 1/32 of a turn each.
  const int steps = std::max(1, static_cast<int>(std::ceil(fillAmount_ * 32.f)));
  // Origins 0 to 3 start at -90, 0, 90 and 180 degrees: bottom, right, top, left. Angles grow
  // counterclockwise, hence the negative sign for clockwise.
  const float startAngle = (fillOrigin % 4) * 90.f - 90.f;  // 0 = bottom
  const float sign = fillClockwise ? -1.f : 1.f;
  auto edgePoint = [&](float deg) {
    const float a = deg * Mathf::Deg2Rad;
    Vector2 d(std::cos(a), std::sin(a));
    // Dividing by the larger component puts 45 degrees at (1, 1), the corner. That component is at
    // least about 0.7, so the division cannot fail.
    const float k = 1.f / std::max(std::fabs(d.x), std::fabs(d.y));
    d = d * k;  // onto the unit square's outline
    return Vector2(0.5f + d.x * 0.5f, 0.5f + d.y * 0.5f);
  };
  const Vector2 centre(0.5f, 0.5f);
  const auto tex = sprite ? sprite->texture : nullptr;
  for (int i = 0; i < steps; ++i) {
    const float a0 = startAngle + sign * 360.f * fillAmount_ * i / steps;
    const float a1 = startAngle + sign * 360.f * fillAmount_ * (i + 1) / steps;
    const Vector2 n[3] = {centre, edgePoint(a0), edgePoint(a1)};
    Vector2 p[4], t[4];
    for (int k = 0; k < 4; ++k) {
      // The draw list takes quads, so the third point is used twice to make a triangle.
      const Vector2& f = n[k < 3 ? k : 2];
      p[k] = Vector2(r.x + f.x * r.width, r.y + f.y * r.height);
      t[k] = Vector2(uv.x + f.x * uv.width, uv.y + f.y * uv.height);
    }
    const Color cs[4] = {c, c, c, c};
    AddQuad(ctx, p, t, cs, tex);
  }
}

void RawImage::Populate(UIDrawContext& ctx) {
  RectTransform* rt = rectTransform();
  if (!rt) return;
  const Color c = FinalColor(ctx, color_);
  if (c.a <= 0.f) return;
  AddRect(ctx, rt->rect(), uvRect, c, texture);
}

}  // namespace engine
