#include "game/shell/HSV.h"

#include <cstdio>

#include "engine/core/Math.h"

namespace game {

using namespace engine;

HSV::HSV(const Color& c) : a(c.a) { Color::RGBToHSV(c, h, s, v); }

Color HSV::ToColor() const {
  Color c = Color::HSVToRGB(h, s, v, false);
  c.a = 1.f;
  return c;
}

std::string HSV::ToHex(const Color& c) {
  auto channel = [](float x) { return Mathf::Clamp(Mathf::RoundToInt(x * 255.f), 0, 255); };
  char buf[8];
  std::snprintf(buf, sizeof buf, "%02X%02X%02X", channel(c.r), channel(c.g), channel(c.b));
  return buf;
}

}  // namespace game
