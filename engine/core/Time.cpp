/*
 * Answers clock queries by reading the current engine's TimeState on each call, so nothing is
 * cached here. Except for timeAsDouble, times and steps are narrowed to float, and the two setters
 * screen their argument before writing to the same state. Quit and isQuitting check for an engine
 * first: without one, the former does nothing and the latter gives false.
 */
#include "engine/core/Time.h"

#include "engine/core/Engine.h"

namespace engine {

namespace {
const TimeState& T() { return Engine::Current().time(); }
}  // namespace

float Time::deltaTime() {
  const TimeState& t = T();
  return static_cast<float>(t.inFixedTimeStep ? t.fixedDeltaTime : t.deltaTime);
}
float Time::unscaledDeltaTime() { return static_cast<float>(T().unscaledDeltaTime); }
float Time::time() { return static_cast<float>(timeAsDouble()); }
double Time::timeAsDouble() {
  const TimeState& t = T();
  return t.inFixedTimeStep ? t.fixedTime : t.time;
}
float Time::unscaledTime() { return static_cast<float>(T().unscaledTime); }
float Time::realtimeSinceStartup() { return static_cast<float>(T().realtime); }
float Time::fixedDeltaTime() { return static_cast<float>(T().fixedDeltaTime); }
void Time::SetFixedDeltaTime(float dt) {
  // A zero or negative step is ignored and the old one stays.
  if (dt > 0.0f) Engine::Current().time().fixedDeltaTime = dt;
}
float Time::fixedTime() { return static_cast<float>(T().fixedTime); }
float Time::timeScale() { return static_cast<float>(T().timeScale); }
void Time::SetTimeScale(float scale) { Engine::Current().time().timeScale = scale < 0.0f ? 0.0f : scale; }
float Time::maximumDeltaTime() { return static_cast<float>(T().maximumDeltaTime); }
int64_t Time::frameCount() { return T().frameCount; }
bool Time::inFixedTimeStep() { return T().inFixedTimeStep; }
float Time::timeSinceLevelLoad() {
  const TimeState& t = T();
  // Stays on the frame clock even inside a fixed step, unlike time().
  return static_cast<float>(t.time - t.sceneLoadTime);
}

void Application::Quit() {
  if (Engine::HasCurrent()) Engine::Current().NotifyQuit();
}
bool Application::isQuitting() { return Engine::HasCurrent() && Engine::Current().quitting; }

}  // namespace engine
