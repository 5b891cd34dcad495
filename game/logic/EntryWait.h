#pragma once

#include <functional>
#include <string>

#include "engine/core/Routine.h"

namespace engine {
class Behaviour;
}

namespace game {

// A received edit of a sequencer addresses a row or step that the wiring calls may not have made
// on this copy yet: it is applied once `ready` holds, or dropped with a log line after a bounded
// wait, so a bogus call leaves no routine running. Runs at once when already ready.
void ApplyWhenReady(engine::Behaviour& host, std::function<bool()> ready, std::function<void()> apply, std::string what,
                    float maxSeconds = 10.f);

}  // namespace game
