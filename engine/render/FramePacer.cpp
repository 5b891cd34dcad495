#include "engine/render/FramePacer.h"

#include <algorithm>

namespace engine {

double FramePacer::Interval(int vSyncCount, int targetFrameRate, double refreshHz) {
  if (vSyncCount > 0) return vSyncCount / (refreshHz >= 1.0 ? refreshHz : 60.0);
  if (targetFrameRate >= 1) return 1.0 / targetFrameRate;
  return 0.0;
}

double FramePacer::WaitAfter(double now, double interval) {
  if (interval <= 0.0) {
    next_ = -1.0;
    return 0.0;
  }
  // `next_` is when this frame was due. The first frame, one more than a frame late, or a clock
  // that went back: count from now.
  if (next_ < 0.0 || now > next_ + interval || next_ - now > interval) next_ = now;
  next_ += interval;
  return std::max(0.0, next_ - now);
}

}  // namespace engine
