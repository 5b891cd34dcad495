/*
 * Eases the global fog and ambient light toward this controller's targets and keeps the collected
 * cameras matched to the result. Start waits for the camera collector and then sets the targets at
 * once through ApplyFog, while Update moves the render settings a step closer each frame. Both end
 * in FitCameras, which does nothing as long as there is no collector.
 */
#include "game/world/AtmosphereController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "game/world/CamerasCollector.h"

namespace game {

using namespace engine;

Ref<AtmosphereController> AtmosphereController::Instance;

float AtmosphereController::density() {
  if (density_ < 0.f) density_ = 0.f;
  return density_;
}

void AtmosphereController::SetDensity(float value) { density_ = value < 0.f ? 0.f : value; }

float AtmosphereController::FarClipFor(float density) {
  // The divisor stops growing at density 2, and zero density divides by 1 instead of 0. Density 3
  // gives 7 * 7 * 7 / 5 = 68.6, and density 0 gives 1000. Above 10 the cube turns negative and the
  // final clamp returns 50.
  float d = 2.5f * std::clamp(density, 0.f, 2.f);
  if (d == 0.f) d = 1.f;
  const float far = (10.f - density) * (10.f - density) * (10.f - density) / d;
  return std::clamp(far, 50.f, 1000.f);
}

void AtmosphereController::ApplyFog() {
  RenderSettings::fog = true;
  RenderSettings::fogMode = FogMode::ExponentialSquared;
  RenderSettings::fogColor = fogColor;
  RenderSettings::ambientSkyColor = ambientColor;
  RenderSettings::fogDensity = density() / 100.f;
  FitCameras(false);
}

void AtmosphereController::Start() { StartRoutine(WaitForCameras()); }

Routine AtmosphereController::WaitForCameras() {
  while (!CamerasCollector::Instance) co_await NextFrame();
  ApplyFog();
}

void AtmosphereController::Update() {
  const float k = lerp * Time::unscaledDeltaTime();
  if (!RenderSettings::fog) RenderSettings::fog = true;
  RenderSettings::fogColor = Color::Lerp(RenderSettings::fogColor, fogColor, k);
  RenderSettings::ambientSkyColor = Color::Lerp(RenderSettings::ambientSkyColor, ambientColor, k);
  RenderSettings::fogDensity = Mathf::Lerp(RenderSettings::fogDensity, density() / 100.f, k);
  FitCameras(true);
}

void AtmosphereController::FitCameras(bool farPlane) {
  CamerasCollector* collector = CamerasCollector::Instance.get();
  if (!collector) return;
  const float far = FarClipFor(density());
  for (const Ref<Camera>& ref : collector->cameras) {
    Camera* cam = ref.get();
    if (!cam) continue;
    if (cam->clearFlags != CameraClearFlags::SolidColor && cam->clearFlags != CameraClearFlags::Depth)
      cam->clearFlags = CameraClearFlags::SolidColor;
    if (farPlane) cam->farClipPlane = far;
    // Takes the eased colour, not the target, so the background matches the fog drawn this frame.
    cam->backgroundColor = RenderSettings::fogColor;
  }
}

}  // namespace game
