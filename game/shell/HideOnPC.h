#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace game {

// On a touch control: with desktop input (or touch input when `inverse`) the control is moved
// under `target`, hidden, or laid out at `pos` with `size`.
class HideOnPC : public engine::Behaviour {
  TINKER_COMPONENT(HideOnPC)
 public:
  engine::Vector2 size;
  engine::Vector2 pos;
  bool inverse = false;
  engine::Ref<engine::Transform> target;

  void OnEnable() override;

 private:
  engine::Routine Adapt();
};

}  // namespace game
