/*
 * Lights add themselves to the current Renderer when built or copied and take themselves out when
 * destroyed. The rest defines the program-wide render and quality settings with their starting
 * values. The sun setting is a plain pointer that does not own its light.
 */
#include "engine/render/Light.h"

#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

namespace engine {

Light::Light() {
  if (Engine::HasCurrent()) Renderer::Current().Register(this);
}

// The fields are copied by hand, so a new field in Light must be added here too. The copy
// registers under its own address.
Light::Light(const Light& other)
    : Behaviour(other),
      type(other.type),
      color(other.color),
      intensity(other.intensity),
      range(other.range),
      spotAngle(other.spotAngle),
      shadows(other.shadows),
      shadowStrength(other.shadowStrength) {
  if (Engine::HasCurrent()) Renderer::Current().Register(this);
}

Light::~Light() {
  // Clears the shared pointer before this light's memory goes, so it cannot dangle.
  if (RenderSettings::sun == this) RenderSettings::sun = nullptr;
  // The renderer may already be gone at this point, hence Find and the null check.
  if (auto* r = Renderer::Find()) r->Unregister(this);
}

bool RenderSettings::fog = false;
Color RenderSettings::fogColor = Color(0.5f, 0.5f, 0.5f, 1.f);
float RenderSettings::fogDensity = 0.01f;
FogMode RenderSettings::fogMode = FogMode::ExponentialSquared;
Color RenderSettings::ambientSkyColor = Color(0.25f, 0.27f, 0.32f, 1.f);
Color RenderSettings::skyColor = Color(0.35f, 0.55f, 0.85f, 1.f);
Color RenderSettings::horizonColor = Color(0.75f, 0.82f, 0.9f, 1.f);
std::shared_ptr<Material> RenderSettings::skybox;
Light* RenderSettings::sun = nullptr;

bool QualitySettings::shadows = true;
float QualitySettings::shadowDistance = 50.f;
int QualitySettings::mainLightShadowmapResolution = 2048;
int QualitySettings::masterTextureLimit = 0;
bool QualitySettings::bloom = false;
bool QualitySettings::colorCorrection = false;
int QualitySettings::antiAliasing = 0;
int QualitySettings::vSyncCount = 1;
int QualitySettings::targetFrameRate = 60;
int QualitySettings::qualityLevel = 2;

}  // namespace engine
