#pragma once

#include "engine/core/Component.h"
#include "engine/render/Camera.h"

namespace game {

// Remembers the camera a billboard faces; the facing itself is left to the renderer.
class CameraFacingBillboard : public engine::Behaviour {
  TINKER_COMPONENT(CameraFacingBillboard)
 public:
  engine::Ref<engine::Camera> m_Camera;
  bool autoInit = false;
  engine::Ref<engine::GameObject> unused;
  void Awake() override {
    if (autoInit) m_Camera = engine::Camera::main();
  }
};

}  // namespace game
