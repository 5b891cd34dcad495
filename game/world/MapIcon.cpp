/*
 * Paints a small landscape for a map id and hands it out as a sprite. LookOf turns the id into
 * colours and a feature, Paint draws them on a Canvas in memory, and For passes the pixels to a
 * texture and caches the sprite. Row 0 is the bottom of the picture, so a larger y is higher up,
 * and later shapes cover earlier ones.
 */
#include "game/world/MapIcon.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace game {

using namespace engine;

namespace {

enum class Feature { Hills, Island, Flat, Trees, Snow };

struct Look {
  Color sky, haze, ground;
  Feature feature;
};

// The colours of the game's grounds and their air, as the map scenes build them.
Look LookOf(const std::string& id) {
  if (id == "island")
    return {Color(0.42f, 0.62f, 0.86f), Color(0.70f, 0.80f, 0.90f), Color(0.45f, 0.6f, 0.4f), Feature::Island};
  if (id == "superflat")
    return {Color(0.55f, 0.70f, 0.88f), Color(0.86f, 0.84f, 0.78f), Color(0.78f, 0.74f, 0.58f), Feature::Flat};
  if (id == "forest")
    return {Color(0.45f, 0.60f, 0.70f), Color(0.62f, 0.72f, 0.66f), Color(0.26f, 0.42f, 0.24f), Feature::Trees};
  if (id == "snowbattle" || id == "snow_map")
    return {Color(0.55f, 0.66f, 0.82f), Color(0.86f, 0.9f, 0.96f), Color(0.93f, 0.95f, 0.98f), Feature::Snow};
  return {Color(0.45f, 0.62f, 0.85f), Color(0.75f, 0.82f, 0.9f), Color(0.42f, 0.58f, 0.36f), Feature::Hills};
}

// The clamp lets callers pass a t outside 0 to 1: the sky goes up to nearly 1.4, and the lower
// half of the island goes below 0.
Color Mix(const Color& a, const Color& b, float t) {
  t = std::clamp(t, 0.f, 1.f);
  return Color(a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1.f);
}

Color Shade(const Color& c, float f) {
  return Color(std::min(c.r * f, 1.f), std::min(c.g * f, 1.f), std::min(c.b * f, 1.f), 1.f);
}

// A row-by-row pixel buffer. Set drops points outside it, so shapes may run over the edges; At
// makes no such check and needs a valid position.
class Canvas {
 public:
  Canvas(int w, int h) : w_(w), h_(h), px_(size_t(w * h)) {}
  int w() const { return w_; }
  int h() const { return h_; }
  void Set(int x, int y, const Color& c) {
    if (x >= 0 && y >= 0 && x < w_ && y < h_) px_[size_t(y * w_ + x)] = c;
  }
  const Color& At(int x, int y) const { return px_[size_t(y * w_ + x)]; }
  void Disc(float cx, float cy, float r, const Color& c) {
    for (int y = int(cy - r); y <= int(cy + r) + 1; ++y)
      for (int x = int(cx - r); x <= int(cx + r) + 1; ++x)
        if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r) Set(x, y, c);
  }
  // A triangle standing on (cx, base), `half` wide each side and `height` tall.
  void Spire(float cx, float base, float half, float height, const Color& c) {
    for (int y = int(base); y <= int(base + height); ++y) {
      // The width shrinks in a straight line, so height must not be 0. With half 10 and height 40
      // the span is 5 at 20 rows above the base and 0 at the tip.
      const float span = half * (1.f - (y - base) / height);
      for (int x = int(cx - span); x <= int(cx + span); ++x) Set(x, y, c);
    }
  }
  void Box(int x0, int y0, int x1, int y1, const Color& c) {
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) Set(x, y, c);
  }
  std::vector<Color>& pixels() { return px_; }

 private:
  int w_, h_;
  std::vector<Color> px_;
};

void Paint(Canvas& c, const Look& look) {
  // For a height of 126 this is row 52, which leaves 74 rows of sky.
  const int horizon = int(c.h() * 0.42f);
  // Sky: the haze at the horizon fading into the sky colour above; the ground darkens toward the
  // viewer so the flat plane reads as lying down.
  for (int y = 0; y < c.h(); ++y)
    for (int x = 0; x < c.w(); ++x) {
      if (y >= horizon) {
        // The factor 1.4 completes the fade before the top edge: from row 105 up the colour is
        // pure sky.
        c.Set(x, y, Mix(look.haze, look.sky, float(y - horizon) / float(c.h() - horizon) * 1.4f));
      } else {
        c.Set(x, y, Mix(Shade(look.ground, 0.82f), look.ground, float(y) / float(horizon)));
      }
    }
  c.Disc(c.w() * 0.8f, c.h() * 0.78f, 9.f, Color(1.f, 0.96f, 0.78f));
  switch (look.feature) {
    case Feature::Island: {
      // Sea from the horizon down, the island a green mound with a sandy rim in the middle.
      const Color sea(0.22f, 0.46f, 0.72f);
      c.Box(0, 0, c.w() - 1, horizon - 1, Shade(sea, 0.9f));
      for (int y = 0; y < horizon; y += 5) c.Box(0, y, c.w() - 1, y, Shade(sea, 1.15f));
      const float cx = c.w() * 0.5f;
      // An ellipse centred on (120, 26) that reaches 86.4 pixels sideways and 48 up, so its top at
      // row 74 stands above the horizon. Where d is over 0.8 lies the sandy rim.
      for (int y = 0; y < horizon + 24; ++y)
        for (int x = 0; x < c.w(); ++x) {
          const float dx = (x - cx) / (c.w() * 0.36f), dy = (y - horizon * 0.5f) / (horizon * 0.5f + 22.f);
          const float d = dx * dx + dy * dy;
          if (d <= 1.f)
            c.Set(x, y, d > 0.8f ? Color(0.9f, 0.84f, 0.6f) : Mix(look.ground, Shade(look.ground, 1.2f), dy));
        }
      break;
    }
    case Feature::Flat:
      // Furrows that meet at the horizon's middle, so the plane looks endless and level.
      for (int i = -8; i <= 8; ++i)
        for (int y = 0; y < horizon; ++y) {
          // The lines are 22 pixels apart at row 0 and close in on the middle as y nears the
          // horizon. The outer ones start off the canvas, where Set drops them.
          const float x = c.w() * 0.5f + i * 22.f * (1.f - float(y) / float(horizon));
          c.Set(int(x), y, Shade(look.ground, 0.88f));
        }
      break;
    case Feature::Trees:
      for (int i = 0; i < 9; ++i) {
        // Remainders vary the trees without random numbers, so the picture is the same on every
        // run: tree 1 stands at x 47 on row 38 and is 41 tall.
        const float x = 14.f + i * 27.f + (i % 2) * 6.f, base = horizon - 6.f - (i % 3) * 8.f;
        const float height = 34.f + (i * 7 % 13);
        c.Box(int(x) - 1, int(base) - 6, int(x) + 1, int(base), Color(0.4f, 0.27f, 0.16f));
        c.Spire(x, base, 10.f, height, Shade(look.ground, 0.75f + (i % 3) * 0.1f));
      }
      break;
    case Feature::Snow:
      for (int i = 0; i < 3; ++i)
        c.Spire(40.f + i * 80.f, float(horizon), 46.f, 30.f + i * 6.f, Color(0.8f, 0.85f, 0.93f));
      break;
    case Feature::Hills:
      for (int x = 0; x < c.w(); ++x) {
        // The two waves together stay within 13 rows of the horizon. Where they dip below it, the
        // flat horizon line shows.
        const int top = horizon + int(8.f * std::sin(x * 0.045f) + 5.f * std::sin(x * 0.11f + 1.f));
        for (int y = horizon - 2; y < top; ++y) c.Set(x, y, Shade(look.ground, 1.08f));
      }
      break;
  }
}

}  // namespace

std::shared_ptr<Sprite> MapIcon::For(const std::string& mapId) {
  // Nothing is removed from this cache, so an id is painted once per run and its callers share one
  // sprite.
  static std::map<std::string, std::shared_ptr<Sprite>> made;
  if (auto it = made.find(mapId); it != made.end()) return it->second;
  Canvas canvas(kWidth, kHeight);
  Paint(canvas, LookOf(mapId));
  auto texture = std::make_shared<Texture2D>(kWidth, kHeight);
  texture->SetPixels(canvas.pixels());
  texture->Apply();
  auto sprite = Sprite::Create(texture, Vector4::zero, "map_" + mapId);
  made.emplace(mapId, sprite);
  return sprite;
}

}  // namespace game
