#pragma once

#include "engine/core/Color.h"
#include "game/tools/HandTool.h"
#include "game/tools/PaintAim.h"

namespace game {

// Paints the aimed part with the colour of the HUD's last colour button; bearings only get their
// template colour back, through "Delete".
class ColorChangerTool : public HandTool {
 public:
  static ColorChangerTool* Instance;
  PaintGlow glow;
  engine::Color color = engine::Color::white;

  ~ColorChangerTool() override;

  engine::Color emissionColor() { return glow.emissionColor(toolObject.get()); }
  void SetEmissionColor(const engine::Color& c) { glow.SetEmissionColor(toolObject.get(), c); }

  void Deselect() override;
  // Also takes over the HUD's colour buttons.
  void Init() override;
  void UpdateControl() override;
  void Select() override;
  void Use() override;
};

}  // namespace game
