#pragma once

#include <string>

#include "engine/core/Color.h"

namespace game {

// A colour as hue (a fraction of a turn), saturation, value and alpha, each 0 to 1.
struct HSV {
  float h = 0.f, s = 0.f, v = 0.f, a = 1.f;
  HSV() = default;
  HSV(float h, float s, float v) : h(h), s(s), v(v), a(1.f) {}
  explicit HSV(const engine::Color& c);
  // Alpha is always 1; `a` is not used.
  engine::Color ToColor() const;
  // Six upper-case hexadecimal digits RRGGBB, each channel rounded half to even.
  static std::string ToHex(const engine::Color& c);
};

}  // namespace game
