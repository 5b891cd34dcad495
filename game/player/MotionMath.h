#pragma once

namespace game::BriskFPController {

// Small numeric helpers of the first-person stack.
struct MotionMath {
  // 0 when |value| is strictly below the threshold, else the value.
  static float DeadZone(float value, float threshold);
  // Rounds to `digits` decimals, halves to even.
  static double RoundToDigits(double value, int digits);
  static float RoundToDigits(float value, int digits);
  // 1 - (1 - factor) * |axis|: the full factor along the axis, none across it.
  static float ScaleByAxis(float factor, float axis);
};

}  // namespace game::BriskFPController
