#include "game/shell/HSV.h"

#include <cmath>
#include <cstdio>

#include "engine/core/Math.h"

namespace game {

using namespace engine;

HSV::HSV(const Color& c) : a(c.a) { Color::RGBToHSV(c, h, s, v); }

Color HSV::ToColor() const {
  // A hue, saturation or value that is not a finite number (a broken save, a peer's paint) reads as 0:
  // the colour stays defined instead of coming from a NaN cast to a sector index.
  auto finite = [](float x) { return std::isfinite(x) ? x : 0.f; };
  Color c = Color::HSVToRGB(finite(h), Mathf::Clamp01(finite(s)), Mathf::Clamp01(finite(v)), false);
  c.a = 1.f;
  return c;
}

std::string HSV::ToHex(const Color& c) {
  // Clamped before rounding, so an infinite channel cannot overflow the conversion; NaN reads as 0.
  auto channel = [](float x) { return Mathf::RoundToInt((std::isnan(x) ? 0.f : Mathf::Clamp01(x)) * 255.f); };
  char buf[8];
  std::snprintf(buf, sizeof buf, "%02X%02X%02X", channel(c.r), channel(c.g), channel(c.b));
  return buf;
}

}  // namespace game
