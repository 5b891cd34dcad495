#pragma once

#include <chrono>
#include <functional>
#include <thread>

#include "tests/support/TestWorld.h"

namespace testing_support {

// A test world whose frames can wait for loopback answers: StepUntil steps frames until `done`
// holds or `realSeconds` of wall time pass, giving the server thread a moment between frames.
class WebWorld : public TestWorld {
 protected:
  bool StepUntil(const std::function<bool()>& done, double realSeconds = 5.0) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(realSeconds);
    while (!done()) {
      if (std::chrono::steady_clock::now() > until) return false;
      Step();
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
  }
};

}  // namespace testing_support
