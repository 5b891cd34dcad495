/*
 * Stores the graphics choices in the player preferences and applies them to the renderer. The
 * setters do both at once, one per setting. When the panel is there, presets only move its
 * controls, and ApplySettings later reads the controls and calls the setters; without a panel,
 * presets call the setters directly. While the panel is enabled, changes to its controls run
 * CheckPresset, which shows the preset row that matches them. Row 3 stands for any mix that is not
 * Low, Medium or High.
 */
#include "game/world/GraphicsSettings.h"

#include "engine/core/GameObject.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "game/player/PlayerController.h"
#include "game/shell/DependencyInjector.h"
#include "game/world/CameraAntialiasing.h"
#include "game/world/RenderPipeline.h"

namespace game {

using namespace engine;

namespace {

// Saved choices are found by these strings, so renaming one makes players fall back to the default
// for that setting.
constexpr const char* kPreset = "graphics_settings";
constexpr const char* kRender = "graphics_settings_render_quality";
constexpr const char* kShadows = "graphics_settings_shadows";
constexpr const char* kTextures = "graphics_settings_textures";
constexpr const char* kBloom = "graphics_settings_bloom";
constexpr const char* kColorCorrection = "graphics_settings_cc";
constexpr const char* kAntialiasing = "graphics_settings_aa";
constexpr const char* kVSync = "graphics_settings_vs";

// Just the stored value 1 counts as on; any other number reads as off.
bool Switch(const char* key, int fallback) { return PlayerPrefs::GetInt(key, fallback) == 1; }

}  // namespace

void GraphicsSettings::SetRenderQuality(int value) {
  PlayerPrefs::SetInt(kRender, value);
  static constexpr float kScales[] = {0.5f, 0.75f, 1.f};
  // An index outside 0..2 is stored all the same, but the scale keeps its last value.
  if (value >= 0 && value <= 2) RenderPipeline::renderScale = kScales[value];
}

void GraphicsSettings::SetShadowsQuality(int value) {
  PlayerPrefs::SetInt(kShadows, value);
  // Both tables are indexed by the same level: 0 means distance 0 with a 256 map, 3 means distance
  // 70 with 2048. Levels 1 and 2 share the distance and differ in resolution.
  static constexpr float kDistances[] = {0.f, 50.f, 50.f, 70.f};
  static constexpr int kResolutions[] = {256, 512, 1024, 2048};
  if (value < 0 || value > 3) return;
  SetShadowDistance(kDistances[value]);
  SetMainLightShadowResolution(kResolutions[value]);
}

void GraphicsSettings::SetTexturesQuality(int value) {
  PlayerPrefs::SetInt(kTextures, value);
  // Outside the row's range the value is kept for the panel but the limit stays as it was.
  if (value >= 0 && value <= 3) QualitySettings::masterTextureLimit = 3 - value;
}

void GraphicsSettings::SetBloom(bool on) {
  PlayerPrefs::SetInt(kBloom, on ? 1 : 0);
  // Bloom and colour correction share one profile, made by whichever is set first, so setting one
  // keeps the other's state.
  if (!postProcessing) postProcessing = std::make_shared<PostProcessProfile>();
  postProcessing->bloom.active = on;
  postProcessing->Apply();
}

void GraphicsSettings::SetColorCorrection(bool on) {
  PlayerPrefs::SetInt(kColorCorrection, on ? 1 : 0);
  if (!postProcessing) postProcessing = std::make_shared<PostProcessProfile>();
  // Colour lookup and tone mapping form one setting for the player and must be switched together.
  postProcessing->colorLookup.active = on;
  postProcessing->tonemapping.active = on;
  postProcessing->Apply();
}

void GraphicsSettings::SetAntialiasing(bool on) {
  if (!DependencyInjector::Instance) return;
  // Stored before the camera is looked up, so a choice made without a player camera is kept and
  // takes effect when the stored settings are next applied.
  PlayerPrefs::SetInt(kAntialiasing, on ? 1 : 0);
  PlayerController* player = PlayerController::Instance.get();
  Camera* cam = player ? player->camera.get() : nullptr;
  if (!cam) return;
  auto* data = cam->GetComponent<CameraAntialiasing>();
  // The component is added on first use, so cameras need no setup in advance.
  if (!data) data = cam->gameObject()->AddComponent<CameraAntialiasing>();
  data->antialiasing = on ? AntialiasingMode::FastApproximate : AntialiasingMode::None;
}

void GraphicsSettings::SetVSync(bool on) {
  PlayerPrefs::SetInt(kVSync, on ? 1 : 0);
  QualitySettings::vSyncCount = on ? 1 : 0;
}

float GraphicsSettings::shadowDistance() { return QualitySettings::shadowDistance; }
void GraphicsSettings::SetShadowDistance(float value) { QualitySettings::shadowDistance = value; }
int GraphicsSettings::mainLightShadowResolution() { return QualitySettings::mainLightShadowmapResolution; }
void GraphicsSettings::SetMainLightShadowResolution(int value) {
  QualitySettings::mainLightShadowmapResolution = value;
}

// Runs the stored values through the setters, which write them back; defaults used on a first run
// are therefore saved as real choices.
void GraphicsSettings::ApplyStored() {
  SetRenderQuality(PlayerPrefs::GetInt(kRender, 1));
  SetShadowsQuality(PlayerPrefs::GetInt(kShadows, 0));
  SetTexturesQuality(PlayerPrefs::GetInt(kTextures, 2));
  SetBloom(Switch(kBloom, 1));
  SetColorCorrection(Switch(kColorCorrection, 0));
  SetAntialiasing(Switch(kAntialiasing, 0));
  SetVSync(Switch(kVSync, 1));
}

// Fills the panel, if there is one, from the stored preset row, then acts on that row a second
// time below. With nothing stored the row is 3, which means the settings are read one by one.
void GraphicsSettings::Init() {
  const int p = PlayerPrefs::GetInt(kPreset, 3);
  if (hasPanel()) {
    if (pressets) pressets->SetButton(p);
    const int row = pressets ? pressets->value : p;
    if (row > 2) {
      if (render) render->SetButton(PlayerPrefs::GetInt(kRender, 1));
      // This control has no null check of its own; the code relies on hasPanel() for it.
      shadows->SetButton(PlayerPrefs::GetInt(kShadows, 0));
      if (textures) textures->SetButton(PlayerPrefs::GetInt(kTextures, 2));
      if (bloom) bloom->SetIsOn(Switch(kBloom, 1));
      if (colorCorrection) colorCorrection->SetIsOn(Switch(kColorCorrection, 0));
      if (antialiasing) antialiasing->SetIsOn(Switch(kAntialiasing, 0));
      if (vsync) vsync->SetIsOn(Switch(kVSync, 1));
    } else if (row == 2) {
      SetHighGraphics();
    } else if (row == 1) {
      SetMediumGraphics();
    } else if (row == 0) {
      SetLowGraphics();
    }
  }
  // For the mixed row the stored values go straight to the renderer. For rows 0 to 2 UsePreset
  // decides again between controls and setters. A negative row does nothing.
  if (p > 2)
    ApplyStored();
  else if (p == 0)
    SetLowGraphics();
  else if (p == 1)
    SetMediumGraphics();
  else if (p == 2)
    SetHighGraphics();
}

void GraphicsSettings::ApplySettings() {
  if (shadows) SetShadowsQuality(shadows->value);
  if (textures) SetTexturesQuality(textures->value);
  if (bloom) SetBloom(bloom->isOn());
  if (colorCorrection) SetColorCorrection(colorCorrection->isOn());
  if (antialiasing) SetAntialiasing(antialiasing->isOn());
  if (vsync) SetVSync(vsync->isOn());
  // The row is saved along with the settings, because the next Init uses it to choose between a
  // preset and the single values.
  if (pressets) PlayerPrefs::SetInt(kPreset, pressets->value);
}

// With a panel this changes nothing in the renderer by itself: the controls move, and
// ApplySettings carries their values over.
void GraphicsSettings::UsePreset(const Preset& p) {
  if (!hasPanel()) {
    SetRenderQuality(p.render);
    SetShadowsQuality(p.shadows);
    SetTexturesQuality(p.textures);
    SetBloom(p.bloom);
    SetColorCorrection(p.colorCorrection);
    SetAntialiasing(p.antialiasing);
    SetVSync(p.vsync);
    return;
  }
  if (render) render->SetButton(p.render);
  shadows->SetButton(p.shadows);
  if (textures) textures->SetButton(p.textures);
  if (bloom) bloom->SetIsOn(p.bloom);
  if (colorCorrection) colorCorrection->SetIsOn(p.colorCorrection);
  if (antialiasing) antialiasing->SetIsOn(p.antialiasing);
  if (vsync) vsync->SetIsOn(p.vsync);
}

// The numbers are render scale, shadows and textures, followed by bloom, colour correction,
// antialiasing and VSync. Low thus means scale 0.5, no shadow distance and texture limit 2. The
// first three presets are repeated as conditions in CheckPresset, so a change here needs the same
// change there.
void GraphicsSettings::SetLowGraphics() { UsePreset({0, 0, 1, false, false, false, true}); }
void GraphicsSettings::SetMediumGraphics() { UsePreset({1, 0, 2, true, true, true, true}); }
void GraphicsSettings::SetHighGraphics() { UsePreset({2, 2, 2, true, true, true, true}); }
void GraphicsSettings::SetUltraGraphics() { UsePreset({2, 3, 3, true, true, true, true}); }

void GraphicsSettings::CheckPresset() {
  if (!hasPanel() || !pressets) return;
  // A missing control reads as -1, which matches no named preset, so the row becomes 3.
  const int r = render ? render->value : -1;
  const int s = shadows->value;
  const int t = textures ? textures->value : -1;
  const bool b = bloom && bloom->isOn();
  const bool cc = colorCorrection && colorCorrection->isOn();
  const bool aa = antialiasing && antialiasing->isOn();
  const bool allOn = b && cc && aa;
  const bool allOff = !b && !cc && !aa;
  // Starts from the mixed row and looks for an exact match. High with bloom switched off is
  // neither all on nor all off, so it stays 3; Ultra has no row of its own and also gives 3. VSync
  // is not compared, so toggling it leaves the row alone.
  int preset = 3;
  if (s == 0 && allOn && t == 2 && r == 1)
    preset = 1;
  else if (s == 0 && allOff && t == 1 && r == 0)
    preset = 0;
  else if (s == 2 && allOn && t == 2 && r == 2)
    preset = 2;
  pressets->SetButton(preset);
}

void GraphicsSettings::CheckPresset(int) { CheckPresset(); }

void GraphicsSettings::SetGraphicsPresset(int value) {
  if (value == 0) SetShadowsQuality(0);
}

void GraphicsSettings::SetSettingsFromPrefs() {
  SetVSync(true);
  // The fallbacks differ from Init's: with no stored preset this takes Low, and for the mixed row
  // colour correction and antialiasing default to on.
  const int p = PlayerPrefs::GetInt(kPreset, 0);
  if (p > 2) {
    SetRenderQuality(PlayerPrefs::GetInt(kRender, 1));
    SetShadowsQuality(PlayerPrefs::GetInt(kShadows, 0));
    SetTexturesQuality(PlayerPrefs::GetInt(kTextures, 2));
    SetBloom(Switch(kBloom, 1));
    SetColorCorrection(Switch(kColorCorrection, 1));
    SetAntialiasing(Switch(kAntialiasing, 1));
  } else if (p == 0) {
    SetLowGraphics();
  } else if (p == 1) {
    SetMediumGraphics();
  } else if (p == 2) {
    SetHighGraphics();
  }
}

void GraphicsSettings::OnEnable() {
  // Init comes before Bind so that filling the controls does not run CheckPresset on a half-filled
  // panel.
  Init();
  Bind();
}

void GraphicsSettings::OnDisable() { Unbind(); }

void GraphicsSettings::Bind() {
  // The flag keeps a repeated call from subscribing twice, which would run CheckPresset more than
  // once per change.
  if (!hasPanel() || bound_) return;
  bound_ = true;
  shadowsSub_ = shadows->OnValueChanged.Subscribe(this, [this](int) { CheckPresset(); });
  if (textures) texturesSub_ = textures->OnValueChanged.Subscribe(this, [this](int) { CheckPresset(); });
  auto watch = [this](Toggle* t) {
    // A missing toggle gets 0 in place of a subscription id; Unbind checks the toggle before using
    // the id.
    return t ? t->onValueChanged.AddListener([this](bool) { CheckPresset(); }, this) : 0;
  };
  bloomSub_ = watch(bloom.get());
  ccSub_ = watch(colorCorrection.get());
  aaSub_ = watch(antialiasing.get());
  vsSub_ = watch(vsync.get());
}

void GraphicsSettings::Unbind() {
  if (!bound_) return;
  bound_ = false;
  // References are tested again because a control bound earlier may be gone by the time the panel
  // is disabled.
  if (shadows) shadows->OnValueChanged.Unsubscribe(shadowsSub_);
  if (textures) textures->OnValueChanged.Unsubscribe(texturesSub_);
  if (bloom) bloom->onValueChanged.RemoveListener(bloomSub_);
  if (colorCorrection) colorCorrection->onValueChanged.RemoveListener(ccSub_);
  if (antialiasing) antialiasing->onValueChanged.RemoveListener(aaSub_);
  if (vsync) vsync->onValueChanged.RemoveListener(vsSub_);
}

}  // namespace game
