#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/render/Light.h"

namespace game {

// An effect that lives as long as its longest particles: its lights rise over the first third of
// that time, then fall to nothing, and the object is destroyed at the end.
class csDestroyEffect : public engine::Behaviour {
  TINKER_COMPONENT(csDestroyEffect)
 public:
  // The effect's length: the longest constant start lifetime of its particle systems (0 without).
  float Lifetime() const;
  // A light's share of its full intensity with `remaining` of `length` left.
  static float LightFactor(float remaining, float remainingFadeIn, float length);

  void Start() override;

 private:
  engine::Routine FadeLights(float length);
};

}  // namespace game
