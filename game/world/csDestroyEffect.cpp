/*
 * Times an effect by its particles. Start takes the longest lifetime, runs the light fade over it
 * and schedules the object's destruction after the same time, so both end together.
 */
#include "game/world/csDestroyEffect.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/ParticleSystem.h"

namespace game {

using namespace engine;

float csDestroyEffect::Lifetime() const {
  float d = 0.f;
  for (ParticleSystem* p : GetComponentsInChildren<ParticleSystem>(true)) d = std::max(d, p->main.startLifetime.max);
  return d;
}

float csDestroyEffect::LightFactor(float remaining, float remainingFadeIn, float length) {
  if (length <= 0.f) return 1.f;
  const float third = length / 3.f;
  // With length 3, after half a second the fade-in has 0.5 of its 1 second left and gives 0.5;
  // with 1.5 seconds remaining the second branch gives 1.5 / 3 = 0.5.
  const float f = remainingFadeIn > 0.f ? 1.f - remainingFadeIn / third : remaining / length;
  return std::max(0.f, f);
}

void csDestroyEffect::Start() {
  const float d = Lifetime();
  StartRoutine(FadeLights(d));
  Object::Destroy(gameObject(), d);
}

Routine csDestroyEffect::FadeLights(float length) {
  std::vector<Ref<Light>> lights;
  for (Light* l : GetComponentsInChildren<Light>(true)) lights.emplace_back(l);
  // Without particles the effect ends in this frame: its lights are left as they are.
  if (lights.empty() || length <= 0.f) co_return;
  std::vector<float> full(lights.size(), 0.f);
  std::vector<bool> met(lights.size(), false);
  float remaining = length;
  float fadeIn = length / 3.f;
  for (;;) {
    const float dt = Time::deltaTime();
    remaining -= dt;
    fadeIn -= dt;
    for (size_t i = 0; i < lights.size(); ++i) {
      Light* light = lights[i].get();
      // A light may be destroyed before the effect ends.
      if (!light) continue;
      // The full intensity is read when the loop first meets the light, before the fade overwrites
      // it.
      if (!met[i]) {
        met[i] = true;
        full[i] = light->intensity;
        light->intensity = 0.f;
      }
      light->intensity = full[i] * LightFactor(remaining, fadeIn, length);
    }
    co_await NextFrame();
  }
}

}  // namespace game
