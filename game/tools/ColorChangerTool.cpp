/*
 * Paints the part under the camera's aim with the chosen colour and makes the held tool glow to
 * match. Init publishes the tool and hooks up the HUD's colour buttons, Select and Deselect switch
 * the HUD's paint panels, and Use and UpdateControl each cast a fresh PaintAim to paint or
 * restore.
 */
#include "game/tools/ColorChangerTool.h"

#include "engine/core/Time.h"
#include "game/construction/Colorful.h"
#include "game/shell/Fade.h"
#include "game/shell/GameSceneLinks.h"
#include "game/shell/InterfaceManager.h"

namespace game {

using namespace engine;
using Brassmoth::Interface::InterfaceManager;

ColorChangerTool* ColorChangerTool::Instance = nullptr;

ColorChangerTool::~ColorChangerTool() {
  // A newer tool may already have taken Instance over, so only its current holder clears it.
  if (Instance == this) Instance = nullptr;
}

void ColorChangerTool::Init() {
  Instance = this;
  // The HUD's colour buttons reach whichever colour changer the current scene made.
  GameSceneLinks::setPaintToolColor = [](const Color& c) {
    // Looks Instance up at each call instead of capturing this, so a button pressed after the tool
    // is gone does nothing.
    if (Instance) Instance->color = c;
  };
}

void ColorChangerTool::Select() {
  HandTool::Select();
  if (InterfaceManager* hud = InterfaceManager::Instance.get()) {
    if (hud->paintColorButtonFade) hud->paintColorButtonFade->Open();
    if (hud->paintToolFade) hud->paintToolFade->Close();
  }
}

void ColorChangerTool::Deselect() {
  HandTool::Deselect();
  if (InterfaceManager* hud = InterfaceManager::Instance.get()) {
    if (hud->paintColorButtonFade) hud->paintColorButtonFade->Close();
    if (hud->paintToolFade) hud->paintToolFade->Close();
  }
}

void ColorChangerTool::Use() {
  const PaintAim aim = PaintAim::Cast(cameraTransform.get());
  if (!aim.hit) return;
  // Parts only: a bearing keeps its colour.
  if (aim.part && aim.partPaint) aim.partPaint->SetColor(color, true);
  SetEmissionColor(color * 2.5f);
  SpawnPaintParticles(aim.ray, color);
}

void ColorChangerTool::UpdateControl() {
  // Eases the flash set by Use, 2.5 times the colour, back to 1.5 times; a 0.02 s frame covers a
  // tenth of the gap.
  SetEmissionColor(Color::Lerp(emissionColor(), color * 1.5f, 5.f * Time::deltaTime()));
  if (!RestoreReleased()) return;
  const PaintAim aim = PaintAim::Cast(cameraTransform.get());
  if (!aim.hit) return;
  if (Colorful* target = aim.AnyPaint()) target->SetColor(target->baseColor, true);
  const Color glowNow = emissionColor();
  SpawnPaintParticles(aim.ray, glowNow);
  SetEmissionColor(glowNow * 1.5f);
}

}  // namespace game
