#pragma once

#include "engine/core/Math.h"

namespace engine {

// A half-line; the direction is kept normalised.
struct Ray {
  Vector3 origin;
  Vector3 direction = Vector3::forward;

  Ray() = default;
  Ray(const Vector3& o, const Vector3& d) : origin(o), direction(d.normalized()) {}
  Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace engine
