#pragma once

#include "engine/core/Component.h"

namespace game {

// Turns its own mesh inside out each time it is enabled (a sky dome seen from within).
class ReverseNormals : public engine::Behaviour {
  TINKER_COMPONENT(ReverseNormals)
 public:
  void OnEnable() override;
};

}  // namespace game
