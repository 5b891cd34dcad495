#pragma once

#include "engine/core/Component.h"

namespace game {

// Forces a shadow distance of 50 and a 4096 sun shadow map while it is on, and gives the distance
// it found back when it is switched off.
class ShadowsFix : public engine::Behaviour {
  TINKER_COMPONENT(ShadowsFix)
 public:
  static float shadowDistance();
  static void SetShadowDistance(float value);
  static int mainLightShadowResolution();
  static void SetMainLightShadowResolution(int value);

  void Start() override;
  void OnDisable() override;

 private:
  float remembered_ = 0.f;
  bool started_ = false;
};

}  // namespace game
