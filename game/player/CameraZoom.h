#pragma once

#include "engine/core/Component.h"

namespace game {

// Slides a transform along its local depth to a set distance at a set speed.
class CameraZoom : public engine::Behaviour {
  TINKER_COMPONENT(CameraZoom)
 public:
  float targetZoom = 0.f;
  float speed = 1.f;  // units per second
  engine::Ref<engine::Transform> cam;
  void Update() override;
};

}  // namespace game
