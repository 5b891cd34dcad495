#pragma once

#include "engine/core/Component.h"

namespace game {

enum class AntialiasingMode { None, FastApproximate };

// The per-camera render data the graphics settings switch: which antialiasing pass runs after the
// camera has drawn.
class CameraAntialiasing : public engine::Behaviour {
  TINKER_COMPONENT(CameraAntialiasing)
 public:
  AntialiasingMode antialiasing = AntialiasingMode::None;
};

}  // namespace game
