/*
 * Turns a box given by centre, half extents and rotation into debug lines, either standing still,
 * at the end of a cast or swept along one. The entry points reduce their input to an OrientedBox
 * through Build, and the edges go through one helper that picks where lines are sent. Nothing is
 * kept between calls.
 */
#include "game/shell/BoxCastDebugDrawer.h"

#include "engine/render/DebugDraw.h"
#include "game/shell/ShellLinks.h"

namespace game {

using namespace engine;

namespace {
void Line(const Vector3& a, const Vector3& b, const Color& c) {
  // A set ShellLinks::drawLine replaces DebugDraw, so an edge goes to one of the two and not to
  // both.
  if (ShellLinks::drawLine)
    ShellLinks::drawLine(a, b, c);
  else
    DebugDraw::DrawLine(a, b, c);
}
}  // namespace

OrientedBox BoxCastDebugDrawer::Build(const Vector3& c, const Vector3& e, const Quaternion& q) {
  // Only the near face is rotated, because a box is symmetric about its centre. With half extents
  // (1, 2, 3) and no rotation, nearBottomRight is (1, -2, -3) and farTopLeft returns its negation,
  // (-1, 2, 3).
  OrientedBox b;
  b.nearTopLeft = q * Vector3(-e.x, e.y, -e.z);
  b.nearTopRight = q * Vector3(e.x, e.y, -e.z);
  b.nearBottomLeft = q * Vector3(-e.x, -e.y, -e.z);
  b.nearBottomRight = q * Vector3(e.x, -e.y, -e.z);
  b.centre = c;
  return b;
}

void BoxCastDebugDrawer::DrawBox(const Vector3& centre, const Vector3& halfExtents, const Quaternion& orientation,
                                 const Color& color) {
  DrawBox(Build(centre, halfExtents, orientation), color);
}

void BoxCastDebugDrawer::DrawBox(const OrientedBox& b, const Color& color) {
  // The stored corners are offsets, so the centre has to be added before they can be drawn.
  const Vector3 c = b.centre;
  const Vector3 ntl = c + b.nearTopLeft, ntr = c + b.nearTopRight, nbl = c + b.nearBottomLeft,
                nbr = c + b.nearBottomRight;
  const Vector3 ftl = c + b.farTopLeft(), ftr = c + b.farTopRight(), fbl = c + b.farBottomLeft(),
                fbr = c + b.farBottomRight();
  // Four edges close the near face, four the far face, and the last four join the two.
  Line(ntl, ntr, color);
  Line(ntr, nbr, color);
  Line(nbr, nbl, color);
  Line(nbl, ntl, color);
  Line(ftl, ftr, color);
  Line(ftr, fbr, color);
  Line(fbr, fbl, color);
  Line(fbl, ftl, color);
  Line(ntl, ftl, color);
  Line(ntr, ftr, color);
  Line(nbr, fbr, color);
  Line(nbl, fbl, color);
}

void BoxCastDebugDrawer::DrawBoxAtCastDistance(const Vector3& origin, const Vector3& halfExtents,
                                               const Quaternion& orientation, const Vector3& direction, float distance,
                                               const Color& color) {
  // Normalising makes distance independent of the direction's length: direction (0, 0, 5) with
  // distance 2 moves the box by 2, not 10.
  DrawBox(origin + direction.normalized() * distance, halfExtents, orientation, color);
}

void BoxCastDebugDrawer::DrawBoxSweep(const Vector3& origin, const Vector3& halfExtents, const Quaternion& orientation,
                                      const Vector3& direction, float distance, const Color& color) {
  const OrientedBox a = Build(origin, halfExtents, orientation);
  const OrientedBox b = Build(origin + direction.normalized() * distance, halfExtents, orientation);
  DrawBox(a, color);
  DrawBox(b, color);
  // Both boxes share extents and rotation, so each line joins a corner to the same corner at the
  // end of the cast.
  Line(a.centre + a.nearTopLeft, b.centre + b.nearTopLeft, color);
  Line(a.centre + a.nearTopRight, b.centre + b.nearTopRight, color);
  Line(a.centre + a.nearBottomLeft, b.centre + b.nearBottomLeft, color);
  Line(a.centre + a.nearBottomRight, b.centre + b.nearBottomRight, color);
  Line(a.centre + a.farTopLeft(), b.centre + b.farTopLeft(), color);
  Line(a.centre + a.farTopRight(), b.centre + b.farTopRight(), color);
  Line(a.centre + a.farBottomLeft(), b.centre + b.farBottomLeft(), color);
  Line(a.centre + a.farBottomRight(), b.centre + b.farBottomRight(), color);
}

}  // namespace game
