#pragma once

#include "engine/core/Component.h"

namespace game {

// Registers its object's camera with the scene's collector (a second registration is kept too).
class CameraInit : public engine::Behaviour {
  TINKER_COMPONENT(CameraInit)
 public:
  void Start() override;
};

}  // namespace game
