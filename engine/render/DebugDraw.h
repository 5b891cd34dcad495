#pragma once

#include "engine/core/Color.h"
#include "engine/core/Math.h"

namespace engine {

// Lines for debugging, drawn by every camera; a duration of 0 lasts one frame.
struct DebugDraw {
  static void DrawLine(const Vector3& start, const Vector3& end, const Color& color = Color::white,
                       float duration = 0.f);
  static void DrawRay(const Vector3& start, const Vector3& dir, const Color& color = Color::white,
                      float duration = 0.f);
};

}  // namespace engine
