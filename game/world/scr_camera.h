#pragma once

#include "engine/core/Component.h"

namespace game {

// A slow sideways sway of a showcase camera, driven by the real clock.
class scr_camera : public engine::Behaviour {
  TINKER_COMPONENT(scr_camera)
 public:
  float rotate_amount = 0.f;
  void Update() override;
};

}  // namespace game
