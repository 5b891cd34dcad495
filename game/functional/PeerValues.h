#pragma once

#include <cmath>

#include "engine/core/Color.h"
#include "engine/core/Math.h"

namespace game {

// Checks on values a peer or a file hands to a part's setter: a part applies only finite values
// in the range its controls offer, and drops the rest with a log line.
struct PeerValues {
  static bool InRange(float v, float lo, float hi) { return std::isfinite(v) && v >= lo && v <= hi; }
  static bool IsColor(float r, float g, float b, float a = 1.f) {
    return InRange(r, 0.f, 1.f) && InRange(g, 0.f, 1.f) && InRange(b, 0.f, 1.f) && InRange(a, 0.f, 1.f);
  }
  static bool IsColor(const engine::Color& c) { return IsColor(c.r, c.g, c.b, c.a); }
};

}  // namespace game
