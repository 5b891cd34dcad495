#pragma once

#include "engine/core/Math.h"
#include "game/construction/Side.h"

namespace engine {
class Transform;
}

namespace game {

// Snapping to the block grid and picking faces. "Round half to even" is the default here; Round
// is the biased grid rounding that puts a block sitting half a cell off onto the outer cell.
struct GridMath {
  static constexpr float step = 1.f;
  static constexpr float buildDistance = 8.f;

  static float Snap(float v);
  static float Snap(float v, float divisions);
  static engine::Vector3 Snap(const engine::Vector3& v);
  static engine::Vector3 Snap(const engine::Vector3& v, const engine::Vector3& divisions);
  static engine::Vector3 SnapAngles(const engine::Vector3& euler);
  static float AtLeastMagnitude(float v, float minimum);
  static float Round(float v);
  static engine::Vector3 Round(const engine::Vector3& v);
  static engine::Vector3 Round(const engine::Vector3& v, float resolution);
  static engine::Vector3 Difference(const engine::Vector3& a, const engine::Vector3& b) { return a - b; }
  // The face of t that the world direction points along (within 0.1), or None.
  static Side GetSideByDirection(const engine::Vector3& direction, const engine::Transform& t);

  // Faces of a block-local offset: ties go to z, and a zero coordinate to the negative face.
  static Side StrictDominantSide(const engine::Vector3& p);
  // Ties go to the earlier axis, and a zero coordinate to the positive face.
  static Side FirstMaximumSide(const engine::Vector3& p);
};

}  // namespace game
