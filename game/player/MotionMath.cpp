/*
 * Stateless arithmetic; float rounding goes through the double version so that the scaling keeps
 * more precision.
 */
#include "game/player/MotionMath.h"

#include <cfenv>
#include <cmath>

namespace game::BriskFPController {

float MotionMath::DeadZone(float value, float threshold) { return std::fabs(value) < threshold ? 0.f : value; }

double MotionMath::RoundToDigits(double value, int digits) {
  const double scale = std::pow(10.0, digits);
  // nearbyint follows the default rounding mode, which rounds halves to even.
  return std::nearbyint(value * scale) / scale;
}

float MotionMath::RoundToDigits(float value, int digits) {
  return static_cast<float>(RoundToDigits(static_cast<double>(value), digits));
}

// Factor 0.6 with axis -0.5 gives 1 - 0.4 * 0.5 = 0.8; the axis sign has no effect.
float MotionMath::ScaleByAxis(float factor, float axis) { return 1.f - (1.f - factor) * std::fabs(axis); }

}  // namespace game::BriskFPController
