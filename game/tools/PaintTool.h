#pragma once

#include "engine/core/Color.h"
#include "engine/core/Object.h"
#include "game/tools/HandTool.h"
#include "game/tools/PaintAim.h"

namespace game {

namespace Brassmoth::Interface {
class PaletteColor;
}

// Paints the aimed part (or bearing) with the HUD swatch's colour; "Delete" gives it back its
// template colour. The held model glows in the paint colour.
class PaintTool : public HandTool {
 public:
  // The scene's paint tool, set by Init; cleared when that tool goes with its scene.
  static PaintTool* Instance;
  PaintGlow glow;
  engine::Ref<Brassmoth::Interface::PaletteColor> palette;

  ~PaintTool() override;

  // The swatch's colour, read anew each time (the rainbow swatch changes with time); white without one.
  engine::Color paintColor() const;
  engine::Color emissionColor() { return glow.emissionColor(toolObject.get()); }
  void SetEmissionColor(const engine::Color& c) { glow.SetEmissionColor(toolObject.get(), c); }

  void Deselect() override;
  void Init() override { Instance = this; }
  void UpdateControl() override;
  void Select() override;
  void Use() override;
};

}  // namespace game
