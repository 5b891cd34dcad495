/*
 * Subtracts successive clock readings, storing each one, so after a backward step timing resumes
 * from the lower value.
 */
#include "engine/core/FrameClock.h"

namespace engine {

double FrameClock::Tick(double nowSeconds) {
  if (!started_) {
    started_ = true;
    last_ = nowSeconds;
    return kFirstFrame;
  }
  const double dt = nowSeconds - last_;
  last_ = nowSeconds;
  return dt > 0.0 ? dt : 0.0;
}

}  // namespace engine
