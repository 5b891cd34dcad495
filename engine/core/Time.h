#pragma once

#include <cstdint>

namespace engine {

// The current engine's clock. Inside FixedUpdate, deltaTime is the fixed step and time the fixed time.
struct Time {
  static float deltaTime();
  static float unscaledDeltaTime();
  static float time();
  static double timeAsDouble();
  static float unscaledTime();
  static float realtimeSinceStartup();
  static float fixedDeltaTime();
  static void SetFixedDeltaTime(float dt);
  static float fixedTime();
  static float timeScale();
  static void SetTimeScale(float scale);
  static float maximumDeltaTime();
  static int64_t frameCount();
  static bool inFixedTimeStep();
  static float timeSinceLevelLoad();
};

struct Application {
  static void Quit();
  static bool isQuitting();
  static bool isPlaying() { return true; }
  static const char* version() { return "0.1.0"; }
};

}  // namespace engine
