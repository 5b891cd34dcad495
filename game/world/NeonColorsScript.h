#pragma once

#include <memory>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/render/Material.h"

namespace game {

// Cycles a material's hue (and its glow and the scene's ambient sky colour with it); gives the
// colour back when switched off.
class NeonColorsScript : public engine::Behaviour {
  TINKER_COMPONENT(NeonColorsScript)
 public:
  std::shared_ptr<engine::Material> neon;
  // Seconds per full turn of the hue; a value of 0 or less is kept as 0.01.
  float secPerCicle();
  void SetSecPerCicle(float value) { _secPerCicle = value; }

  void OnEnable() override;
  void Update() override;
  void OnDisable() override;

 private:
  float _secPerCicle = 1.f;
  engine::Color remembered_ = engine::Color::white;
};

}  // namespace game
