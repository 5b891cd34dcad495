/*
 * Paints on Use and restores the base colour from UpdateControl, both by way of PaintAim::Cast.
 * Each action brightens the model's glow, which UpdateControl then eases back towards the current
 * swatch colour.
 */
#include "game/tools/PaintTool.h"

#include "engine/core/Time.h"
#include "game/construction/Colorful.h"
#include "game/shell/Fade.h"
#include "game/shell/InterfaceManager.h"
#include "game/shell/Palette.h"

namespace game {

using namespace engine;
using Brassmoth::Interface::InterfaceManager;

PaintTool* PaintTool::Instance = nullptr;

PaintTool::~PaintTool() {
  // A newer tool may have registered through Init already; its pointer must survive the end of the
  // old one.
  if (Instance == this) Instance = nullptr;
}

Color PaintTool::paintColor() const { return palette ? palette->color() : Color::white; }

void PaintTool::Select() {
  HandTool::Select();
  if (InterfaceManager* hud = InterfaceManager::Instance.get()) {
    if (hud->rainbowButtonFade) hud->rainbowButtonFade->Open();
    if (hud->rainbowToolFade) hud->rainbowToolFade->Close();
  }
}

void PaintTool::Deselect() {
  HandTool::Deselect();
  if (InterfaceManager* hud = InterfaceManager::Instance.get()) {
    if (hud->rainbowButtonFade) hud->rainbowButtonFade->Close();
    if (hud->rainbowToolFade) hud->rainbowToolFade->Close();
  }
}

void PaintTool::Use() {
  const PaintAim aim = PaintAim::Cast(cameraTransform.get());
  if (!aim.hit) return;
  const Color c = paintColor();
  if (Colorful* target = aim.AnyPaint()) target->SetColor(c, true);
  // The flash and the particles come with any hit, painted or not. A channel at 2.5 eases towards
  // 1.5 and reads 2.4 after a frame of 0.02 s.
  SetEmissionColor(c * 2.5f);
  SpawnPaintParticles(aim.ray, c);
}

void PaintTool::UpdateControl() {
  SetEmissionColor(Color::Lerp(emissionColor(), paintColor() * 1.5f, 5.f * Time::deltaTime()));
  if (!RestoreReleased()) return;
  const PaintAim aim = PaintAim::Cast(cameraTransform.get());
  if (!aim.hit) return;
  if (Colorful* target = aim.AnyPaint()) target->SetColor(target->baseColor, true);
  // The particles take the model's present glow, not the restored colour.
  const Color glowNow = emissionColor();
  SpawnPaintParticles(aim.ray, glowNow);
  SetEmissionColor(glowNow * 1.5f);
}

}  // namespace game
