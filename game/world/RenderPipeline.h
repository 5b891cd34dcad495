#pragma once

namespace game {

enum class AmbientMode { Skybox, Trilight, Flat };

// Pipeline values the world sets that the engine's RenderSettings and QualitySettings do not
// carry yet: the renderer reads them once it learns them; until then they are kept here.
struct RenderPipeline {
  static AmbientMode ambientMode;
  // How strongly reflections of the sky light surfaces, 0..1 (the day/night cycle follows the sun).
  static float reflectionIntensity;
  // Fraction of the window's resolution the scene is drawn at.
  static float renderScale;
  static bool toneMapping;
  // Puts back what a fresh pipeline has (tests).
  static void Reset();
};

}  // namespace game
