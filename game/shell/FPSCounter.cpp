/*
 * Writes the frame rate into a text from an endless half-second loop that a single surviving
 * instance runs.
 */
#include "game/shell/FPSCounter.h"

#include <cmath>
#include <limits>

#include "engine/core/Time.h"
#include "engine/scene/Singleton.h"
#include "engine/ui/Text.h"

namespace game {

using namespace engine;

Ref<FPSCounter> FPSCounter::Instance;

int FPSCounter::FramesPerSecond(float dt) {
  // Zero, negative and NaN times all fail this test; 0.016 s gives 62.5, cut to 62.
  if (!(dt > 0.f)) return 0;
  const double fps = std::trunc(1.0 / static_cast<double>(dt));
  return fps >= std::numeric_limits<int>::max() ? std::numeric_limits<int>::max() : static_cast<int>(fps);
}

void FPSCounter::Start() {
  started_ = true;
  StartRoutine(Count());
}

void FPSCounter::OnEnable() {
  // Start launches the first count, so the enable that comes before it must not start another.
  if (started_) StartRoutine(Count());
}

Routine FPSCounter::Count() {
  if (!KeepFirstInstance(Instance, this)) co_return;
  for (;;) {
    if (text) text->SetText(std::to_string(FramesPerSecond(Time::unscaledDeltaTime())));
    co_await Seconds(0.5);
  }
}

}  // namespace game
