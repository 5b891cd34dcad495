/*
 * Saves the engine's static render and quality settings before each world test and writes them
 * back after it. Render and Quality each copy one group of settings with Take and write the same
 * group back with Put. WorldTest calls Take in SetUp and Put in TearDown, so a test may change
 * these settings freely.
 */
#pragma once

#include <memory>

#include "engine/render/Light.h"
#include "game/world/RenderPipeline.h"
#include "tests/game/shell/ShellTestSupport.h"
#include "tests/support/TestWorld.h"

namespace world_test {

struct Render {
  bool fog;
  engine::Color fogColor, ambient;
  float density;
  engine::FogMode mode;
  static Render Take() {
    using RS = engine::RenderSettings;
    // The values fill the members by position, so this list must follow their declaration order.
    return {RS::fog, RS::fogColor, RS::ambientSkyColor, RS::fogDensity, RS::fogMode};
  }
  void Put() const {
    using RS = engine::RenderSettings;
    RS::fog = fog, RS::fogColor = fogColor, RS::ambientSkyColor = ambient, RS::fogDensity = density;
    RS::fogMode = mode;
  }
};
struct Quality {
  float distance;
  int resolution, textureLimit, vsync;
  bool bloom, cc;
  static Quality Take() {
    using QS = engine::QualitySettings;
    return {QS::shadowDistance, QS::mainLightShadowmapResolution, QS::masterTextureLimit, QS::vSyncCount, QS::bloom,
            QS::colorCorrection};
  }
  void Put() const {
    using QS = engine::QualitySettings;
    QS::shadowDistance = distance, QS::mainLightShadowmapResolution = resolution;
    QS::masterTextureLimit = textureLimit, QS::vSyncCount = vsync, QS::bloom = bloom, QS::colorCorrection = cc;
  }
};

// A headless world with its own preferences; the scene-wide render and quality values are put
// back afterwards, since every test in the binary shares them.
class WorldTest : public testing_support::TestWorld {
 protected:
  void SetUp() override {
    TestWorld::SetUp();
    prefs = std::make_unique<shell_test::ScopedPrefs>();
    render = Render::Take();
    quality = Quality::Take();
    game::RenderPipeline::Reset();
  }
  void TearDown() override {
    TestWorld::TearDown();
    // Put runs after the world is torn down, so a setting changed during that teardown is still
    // restored.
    render.Put();
    quality.Put();
    game::RenderPipeline::Reset();
    prefs.reset();
  }

  std::unique_ptr<shell_test::ScopedPrefs> prefs;
  Render render;
  Quality quality;
};

}  // namespace world_test
