#pragma once

#include <memory>

#include "engine/core/Color.h"
#include "engine/core/Component.h"

namespace engine {

class Material;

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
  // Cameras that clear to the sky draw a gradient from horizonColor up to skyColor, or, when a sky
  // material is set, from its "_DarkColor" up to its "_Color".
  static Color skyColor;
  static Color horizonColor;
  static std::shared_ptr<Material> skybox;
  static Light* sun;
};

// The switches the graphics settings page flips.
struct QualitySettings {
  static bool shadows;
  // How far ahead of the camera shadows reach (0: none) and the sun's shadow map size in texels.
  static float shadowDistance;
  static int mainLightShadowmapResolution;
  // 0 = full resolution textures; each step halves them.
  static int masterTextureLimit;
  static bool bloom;
  static bool colorCorrection;
  static int antiAliasing;  // 0, 2, 4 or 8 samples
  static int vSyncCount;    // 0 = off
  // Frames a second at most while vertical sync is off; below 1: as fast as the machine draws.
  static int targetFrameRate;
  static int qualityLevel;
};

}  // namespace engine
