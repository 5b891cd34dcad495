#pragma once

namespace engine {

// Keeps a windowed game from drawing faster than the display (vertical sync) or the target frame
// rate. Drivers that do not block on vertical sync (virtual displays, software GL) would otherwise
// draw a still scene as fast as the machine allows.
class FramePacer {
 public:
  // Seconds one frame should last: `vSyncCount` refreshes when vertical sync is on, else one over
  // the target rate; 0 when nothing limits. A rate below 1 (or an unknown refresh) means none.
  static double Interval(int vSyncCount, int targetFrameRate, double refreshHz);

  // Called as a frame is presented at `now` (seconds); returns how long to wait before the next
  // frame starts. A late frame starts the count afresh rather than hurrying later ones.
  double WaitAfter(double now, double interval);

 private:
  double next_ = -1.0;
};

}  // namespace engine
