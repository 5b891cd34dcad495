/*
 * Applies an edit at once when its target exists, and otherwise checks again each frame in a
 * routine started on the host.
 */
#include "game/logic/EntryWait.h"

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace game {

namespace {
// The arguments are taken by value, so the routine owns them after the caller returns. Unscaled
// time keeps the limit running when game time is slowed or paused.
engine::Routine Wait(std::function<bool()> ready, std::function<void()> apply, std::string what, float maxSeconds) {
  float waited = 0.f;
  while (!ready()) {
    if (waited > maxSeconds) {
      engine::Debug::LogWarning(what + " for a row or step this copy never got; dropped");
      co_return;
    }
    co_await engine::NextFrame();
    waited += engine::Time::unscaledDeltaTime();
  }
  apply();
}
}  // namespace

void ApplyWhenReady(engine::Behaviour& host, std::function<bool()> ready, std::function<void()> apply, std::string what,
                    float maxSeconds) {
  if (ready()) return apply();
  host.StartRoutine(Wait(std::move(ready), std::move(apply), std::move(what), maxSeconds));
}

}  // namespace game
