/*
 * Each frame turns the hue of the material's present colour onward by the elapsed share of a
 * cycle. OnEnable must therefore save the colour before Update first overwrites it, because
 * OnDisable has no other record.
 */
#include "game/world/NeonColorsScript.h"

#include "engine/core/Time.h"
#include "engine/render/Light.h"

namespace game {

using namespace engine;

float NeonColorsScript::secPerCicle() {
  if (_secPerCicle <= 0.f) _secPerCicle = 0.01f;
  return _secPerCicle;
}

void NeonColorsScript::OnEnable() {
  if (neon) remembered_ = neon->color();
}

void NeonColorsScript::Update() {
  if (!neon) return;
  float h = 0.f, s = 0.f, v = 0.f;
  Color::RGBToHSV(neon->color(), h, s, v);
  // At 4 seconds per cycle, a 0.1 second frame adds 0.025.
  h += Time::deltaTime() / secPerCicle();
  if (h > 1.f) h = 0.f;
  Color c = Color::HSVToRGB(h, s, v);
  c.a = 1.f;
  neon->SetColor(c);
  neon->SetColor("_EmissionColor", c * 2.f);
  RenderSettings::ambientSkyColor = c;
}

void NeonColorsScript::OnDisable() {
  if (!neon) return;
  neon->SetColor(remembered_);
  neon->SetColor("_EmissionColor", remembered_);
}

}  // namespace game
