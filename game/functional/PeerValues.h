#pragma once

#include <cmath>

#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "game/logic/Mechanism.h"

namespace game {

// Checks on values a peer or a file hands to a part's setter: a part applies only finite values
// in the range its controls offer, and drops the rest with a log line.
struct PeerValues {
  static bool InRange(float v, float lo, float hi) { return std::isfinite(v) && v >= lo && v <= hi; }
  static bool IsColor(float r, float g, float b, float a = 1.f) {
    return InRange(r, 0.f, 1.f) && InRange(g, 0.f, 1.f) && InRange(b, 0.f, 1.f) && InRange(a, 0.f, 1.f);
  }
  static bool IsColor(const engine::Color& c) { return IsColor(c.r, c.g, c.b, c.a); }
  // Runs a part's setter for a value a peer sent, with the echo flag raised so that nothing goes
  // back, then puts the flag back as it was for a state call still waiting for it.
  template <class F>
  static void ApplyReceived(Mechanism& part, F setter) {
    const bool was = part.getSync;
    part.getSync = true;
    setter();
    part.getSync = was;
  }
};

}  // namespace game
