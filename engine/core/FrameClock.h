#pragma once

namespace engine {

// Turns a real clock read once per frame into the frame time handed to Engine::Frame. The first
// frame has no frame before it: the gap since the clock was made is only the few microseconds of
// setting up the loop, and 1 / that would be read as a frame rate of a million. It gets one
// nominal frame instead; a clock that steps back gives 0, never a negative time.
class FrameClock {
 public:
  static constexpr double kFirstFrame = 1.0 / 60.0;

  // `nowSeconds` from a steady clock; returns the seconds the frame that now starts stands for.
  double Tick(double nowSeconds);

 private:
  double last_ = 0.0;
  bool started_ = false;
};

}  // namespace engine
