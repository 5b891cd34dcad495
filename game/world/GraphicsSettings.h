#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/ui/Toggle.h"
#include "game/shell/ButtonScript.h"
#include "game/world/PostProcessProfile.h"

namespace game {

// The HUD's graphics options and the code that puts them on the pipeline. Every option is kept in
// the preferences under its own "graphics_settings" key and applied again when a game scene's HUD
// starts. Without its panel controls (no shadows row) it applies values straight.
class GraphicsSettings : public engine::Behaviour {
  TINKER_COMPONENT(GraphicsSettings)
 public:
  engine::Ref<ButtonsGroup> pressets;
  engine::Ref<ButtonsGroup> render;
  engine::Ref<ButtonsGroup> shadows;
  engine::Ref<ButtonsGroup> textures;
  engine::Ref<engine::Toggle> bloom, colorCorrection, antialiasing, vsync;
  std::shared_ptr<PostProcessProfile> postProcessing;

  void SetRenderQuality(int value);
  void SetShadowsQuality(int value);
  void SetTexturesQuality(int value);
  void SetBloom(bool on);
  void SetColorCorrection(bool on);
  void SetAntialiasing(bool on);

  void Init();
  void ApplySettings();
  void SetLowGraphics();
  void SetMediumGraphics();
  void SetHighGraphics();
  void SetUltraGraphics();
  void CheckPresset();
  void CheckPresset(int ignored);
  void SetGraphicsPresset(int value);
  void SetSettingsFromPrefs();

  static float shadowDistance();
  static void SetShadowDistance(float value);
  static int mainLightShadowResolution();
  static void SetMainLightShadowResolution(int value);

  bool hasPanel() const { return bool(shadows); }

  void OnEnable() override;
  void OnDisable() override;

 private:
  struct Preset {
    int render, shadows, textures;
    bool bloom, colorCorrection, antialiasing, vsync;
  };
  void SetVSync(bool on);
  void UsePreset(const Preset& p);
  void ApplyStored();
  void Bind();
  void Unbind();
  int shadowsSub_ = 0, texturesSub_ = 0;
  int bloomSub_ = 0, ccSub_ = 0, aaSub_ = 0, vsSub_ = 0;
  bool bound_ = false;
};

}  // namespace game
