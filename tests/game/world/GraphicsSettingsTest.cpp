/*
 * Checks how GraphicsSettings carries presets, quality rows and effect switches into three places:
 * the panel's controls, the PlayerPrefs keys and the static fields of QualitySettings and
 * RenderPipeline. Tests either store preferences before MakePanel enables the component or work
 * its controls afterwards. As the pipeline fields are static, several tests first set them to
 * values other than the expected ones, so that a write, or the lack of one, shows up. The last
 * test runs the component with no panel at all.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/UIFactory.h"
#include "game/world/GraphicsSettings.h"
#include "tests/game/world/WorldFixture.h"

namespace {

using namespace engine;
using game::ButtonsGroup;
using game::GraphicsSettings;
using game::RenderPipeline;

class Graphics : public world_test::WorldTest {
 protected:
  // The HUD's panel: four rows and four switches, bound when the component is enabled.
  GraphicsSettings* MakePanel() {
    GameObject* go = GameObject::Create("Graphics");
    // Inactive while it is put together: the component binds its controls when enabled, so every
    // field must be filled before the SetActive(true) at the end.
    go->SetActive(false);
    auto* g = go->AddComponent<GraphicsSettings>();
    auto row = [&](const char* name) {
      GameObject* r = GameObject::Create(name);
      r->transform()->SetParent(go->transform());
      return r->AddComponent<ButtonsGroup>();
    };
    g->pressets = row("Presets");
    g->render = row("Render");
    g->shadows = row("Shadows");
    g->textures = row("Textures");
    g->bloom = UIFactory::CreateToggle("Bloom", go->transform(), "Bloom");
    g->colorCorrection = UIFactory::CreateToggle("CC", go->transform(), "Colour");
    g->antialiasing = UIFactory::CreateToggle("AA", go->transform(), "AA");
    g->vsync = UIFactory::CreateToggle("VSync", go->transform(), "VSync");
    go->SetActive(true);
    return g;
  }
};

TEST_F(Graphics, FirstRunIsCustomWithTheDefaults) {
  // Both start away from the expected 0.75 and 1, so the checks pass only if the settings code
  // writes them.
  RenderPipeline::renderScale = 1.f;
  QualitySettings::vSyncCount = 0;
  GraphicsSettings* g = MakePanel();
  g->ApplySettings();
  // Preset values run 0 Low, 1 Medium, 2 High and 3 custom.
  EXPECT_EQ(g->pressets->value, 3);
  // The default of -1 tells a missing key from a stored preset.
  EXPECT_EQ(PlayerPrefs::GetInt("graphics_settings", -1), 3);
  EXPECT_FLOAT_EQ(RenderPipeline::renderScale, 0.75f);
  EXPECT_EQ(QualitySettings::shadowDistance, 0.f);
  EXPECT_EQ(QualitySettings::mainLightShadowmapResolution, 256);
  EXPECT_EQ(QualitySettings::masterTextureLimit, 1);
  EXPECT_TRUE(g->bloom->isOn());
  EXPECT_TRUE(QualitySettings::bloom);
  EXPECT_FALSE(g->colorCorrection->isOn());
  EXPECT_FALSE(g->antialiasing->isOn());
  EXPECT_TRUE(g->vsync->isOn());
  EXPECT_EQ(QualitySettings::vSyncCount, 1);
}

TEST_F(Graphics, ThePresetRowFollowsTheControls) {
  GraphicsSettings* g = MakePanel();
  // Each row gives the button indices, one state for the three effects, and the expected preset.
  // Row {1, 0, 2} is Medium; {1, 1, 2} differs from it only in shadows and already counts as
  // custom.
  const struct {
    int render, shadows, textures;
    bool effects;
    int preset;
  } cases[] = {
      {1, 0, 2, true, 1},                      // Medium
      {2, 2, 2, true, 2},                      // High
      {2, 3, 3, true, 3},                      // the Ultra values are custom
      {1, 1, 2, true, 3}, {0, 0, 1, true, 3},  // Low wants every effect off
  };
  for (const auto& c : cases) {
    g->render->SetButton(c.render);
    g->shadows->SetButton(c.shadows);
    g->textures->SetButton(c.textures);
    // Vsync is left out, so the named presets have to match whatever state it is in.
    for (Toggle* t : {g->bloom.get(), g->colorCorrection.get(), g->antialiasing.get()}) t->SetIsOn(c.effects);
    g->CheckPresset();
    EXPECT_EQ(g->pressets->value, c.preset) << c.render << c.shadows << c.textures;
  }
  g->SetLowGraphics();  // its switch changes run the check
  EXPECT_EQ(g->pressets->value, 0);
}

TEST_F(Graphics, ANamedPresetIsAppliedWithoutTouchingTheRenderScale) {
  // Stored before the panel exists, so it is found as the choice of an earlier run.
  PlayerPrefs::SetInt("graphics_settings", 2);
  GraphicsSettings* g = MakePanel();
  // Set after MakePanel, so that enabling the panel cannot overwrite it. ApplySettings then moves
  // the render row to 2 while the scale stays at 0.5.
  RenderPipeline::renderScale = 0.5f;
  g->ApplySettings();
  EXPECT_EQ(PlayerPrefs::GetInt("graphics_settings", -1), 2);
  EXPECT_EQ(g->render->value, 2);
  EXPECT_FLOAT_EQ(RenderPipeline::renderScale, 0.5f);
  EXPECT_EQ(QualitySettings::shadowDistance, 50.f);
  EXPECT_EQ(QualitySettings::mainLightShadowmapResolution, 1024);
}

TEST_F(Graphics, ASwitchStoredAsTwoReadsOff) {
  // Stored before MakePanel because the switches take their state as the panel is enabled. The
  // value 2 must not count as on merely for being nonzero.
  PlayerPrefs::SetInt("graphics_settings_bloom", 2);
  PlayerPrefs::SetInt("graphics_settings_vs", 2);
  GraphicsSettings* g = MakePanel();
  EXPECT_FALSE(g->bloom->isOn());
  EXPECT_FALSE(g->vsync->isOn());
  EXPECT_EQ(QualitySettings::vSyncCount, 0);
}

TEST_F(Graphics, OutOfRangeValuesAreStoredAndChangeNothing) {
  GraphicsSettings* g = MakePanel();
  // Marker values, set once the panel has finished its own writes; the three setters below must
  // leave them alone.
  QualitySettings::shadowDistance = 33.f;
  QualitySettings::masterTextureLimit = 2;
  RenderPipeline::renderScale = 0.6f;
  g->SetShadowsQuality(5);
  g->SetTexturesQuality(7);
  g->SetRenderQuality(-1);
  // The preferences take the raw numbers, -1 included, without clamping.
  EXPECT_EQ(PlayerPrefs::GetInt("graphics_settings_shadows"), 5);
  EXPECT_EQ(PlayerPrefs::GetInt("graphics_settings_textures"), 7);
  EXPECT_EQ(PlayerPrefs::GetInt("graphics_settings_render_quality"), -1);
  EXPECT_EQ(QualitySettings::shadowDistance, 33.f);
  EXPECT_EQ(QualitySettings::masterTextureLimit, 2);
  EXPECT_FLOAT_EQ(RenderPipeline::renderScale, 0.6f);
  // A custom preset with shadows 5 applies nothing for shadows on the next start either.
  g->Init();
  // Init has the stored 5 to work from here, and the marker 33 still stands.
  EXPECT_EQ(QualitySettings::shadowDistance, 33.f);
}

TEST_F(Graphics, WithoutAPanelPresetsGoStraightToThePipeline) {
  // Added to an active object with no rows or switches assigned, so the preset has no controls to
  // go through.
  auto* g = GameObject::Create("Showcase")->AddComponent<GraphicsSettings>();
  g->SetUltraGraphics();
  EXPECT_FLOAT_EQ(RenderPipeline::renderScale, 1.f);
  // Ultra goes beyond High, which gives a distance of 50 and a shadow map of 1024 in the named
  // preset test.
  EXPECT_EQ(QualitySettings::shadowDistance, 70.f);
  EXPECT_EQ(QualitySettings::mainLightShadowmapResolution, 2048);
  EXPECT_EQ(QualitySettings::masterTextureLimit, 0);
  EXPECT_TRUE(QualitySettings::colorCorrection);
  EXPECT_TRUE(RenderPipeline::toneMapping);
  // Antialiasing outside a game scene is neither applied nor stored.
  EXPECT_FALSE(PlayerPrefs::HasKey("graphics_settings_aa"));
  EXPECT_EQ(PlayerPrefs::GetInt("graphics_settings_shadows"), 3);
}

}  // namespace
