#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"

namespace engine {

enum class LightType { Directional, Point, Spot };
enum class LightShadows { None, Hard, Soft };

// A directional sun (its forward is the light's direction) or a point or spot lamp.
class Light : public Behaviour {
  TINKER_COMPONENT(Light)
 public:
  Light();
  Light(const Light& other);
  ~Light() override;

  LightType type = LightType::Directional;
  Color color = Color::white;
  float intensity = 1.f;
  float range = 10.f;
  float spotAngle = 30.f;
  LightShadows shadows = LightShadows::None;
  float shadowStrength = 1.f;
};

enum class FogMode { Linear, Exponential, ExponentialSquared };

// Scene-wide lighting: fog and ambient light.
struct RenderSettings {
  static bool fog;
  static Color fogColor;
  static float fogDensity;
  static FogMode fogMode;
  static Color ambientSkyColor;
  static Color ambientLight() { return ambientSkyColor; }
  static void SetAmbientLight(const Color& c) { ambientSkyColor = c; }
  // Above the horizon, for cameras that clear to the sky.
  static Color skyColor;
  static Color horizonColor;
  static Light* sun;
};

// The switches the graphics settings page flips.
struct QualitySettings {
  static bool shadows;
  // 0 = full resolution textures; each step halves them.
  static int masterTextureLimit;
  static bool bloom;
  static bool colorCorrection;
  static int antiAliasing;  // 0, 2, 4 or 8 samples
  static int vSyncCount;    // 0 = off
  static int qualityLevel;
};

}  // namespace engine
