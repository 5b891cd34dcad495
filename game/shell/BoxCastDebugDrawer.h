#pragma once

#include "engine/core/Color.h"
#include "engine/core/Math.h"

namespace game {

// The near face's corners as offsets from the centre, after rotation; the far corners are the
// negated offsets of the diagonally opposite near ones.
struct OrientedBox {
  engine::Vector3 nearTopLeft, nearTopRight, nearBottomLeft, nearBottomRight;
  engine::Vector3 centre;
  engine::Vector3 farTopLeft() const { return -nearBottomRight; }
  engine::Vector3 farTopRight() const { return -nearBottomLeft; }
  engine::Vector3 farBottomLeft() const { return -nearTopRight; }
  engine::Vector3 farBottomRight() const { return -nearTopLeft; }
};

// Draws the outline of an oriented box with one-frame debug lines.
struct BoxCastDebugDrawer {
  static OrientedBox Build(const engine::Vector3& centre, const engine::Vector3& halfExtents,
                           const engine::Quaternion& orientation);
  static void DrawBox(const engine::Vector3& centre, const engine::Vector3& halfExtents,
                      const engine::Quaternion& orientation, const engine::Color& color);
  static void DrawBox(const OrientedBox& box, const engine::Color& color);
  static void DrawBoxAtCastDistance(const engine::Vector3& origin, const engine::Vector3& halfExtents,
                                    const engine::Quaternion& orientation, const engine::Vector3& direction,
                                    float distance, const engine::Color& color);
  static void DrawBoxSweep(const engine::Vector3& origin, const engine::Vector3& halfExtents,
                           const engine::Quaternion& orientation, const engine::Vector3& direction, float distance,
                           const engine::Color& color);
};

}  // namespace game
