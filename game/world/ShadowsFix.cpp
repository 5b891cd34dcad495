/*
 * Start saves the global shadow distance before overwriting it, and OnDisable writes the saved
 * value back.
 */
#include "game/world/ShadowsFix.h"

#include "engine/render/Light.h"

namespace game {

using namespace engine;

float ShadowsFix::shadowDistance() { return QualitySettings::shadowDistance; }
void ShadowsFix::SetShadowDistance(float value) { QualitySettings::shadowDistance = value; }
int ShadowsFix::mainLightShadowResolution() { return QualitySettings::mainLightShadowmapResolution; }
void ShadowsFix::SetMainLightShadowResolution(int value) { QualitySettings::mainLightShadowmapResolution = value; }

void ShadowsFix::Start() {
  remembered_ = shadowDistance();
  started_ = true;
  SetShadowDistance(50.f);
  SetMainLightShadowResolution(4096);
}

void ShadowsFix::OnDisable() {
  // Without this flag, a disable before Start would set the distance to the initial 0.
  if (started_) SetShadowDistance(remembered_);
}

}  // namespace game
