/*
 * Rounds positions and angles to the block grid and turns directions or local offsets into block
 * faces. The two dominant-side pickers differ only in how they treat ties and zeros, so they are
 * not interchangeable.
 */
#include "game/construction/GridMath.h"

#include <cmath>

#include "engine/core/Transform.h"

namespace game {

using engine::Vector3;

namespace {
// With the default rounding mode ties go to the even number: 0.5 gives 0, while 1.5 and 2.5 both
// give 2.
float Even(float v) { return std::nearbyint(v); }
float SignOf(float v) { return v >= 0.f ? 1.f : -1.f; }
}  // namespace

float GridMath::Snap(float v) { return Even(v / step) * step; }

float GridMath::Snap(float v, float divisions) {
  // Divisions must not be 0. With 2 the spacing is 0.5, so 0.7 becomes 1.4 steps, rounds to 1 and
  // returns 0.5.
  const float s = step / divisions;
  return Even(v / s) * s;
}

Vector3 GridMath::Snap(const Vector3& v) { return {Snap(v.x), Snap(v.y), Snap(v.z)}; }

Vector3 GridMath::Snap(const Vector3& v, const Vector3& divisions) {
  return {Snap(v.x, divisions.x), Snap(v.y, divisions.y), Snap(v.z, divisions.z)};
}

Vector3 GridMath::SnapAngles(const Vector3& e) {
  return {Even(e.x / 90.f) * 90.f, Even(e.y / 90.f) * 90.f, Even(e.z / 90.f) * 90.f};
}

// Zero counts as positive: with a minimum of 1, -0.2 gives -1 and 0 gives 1.
float GridMath::AtLeastMagnitude(float v, float minimum) { return std::fabs(v) < minimum ? SignOf(v) * minimum : v; }

float GridMath::Round(float v) {
  const float a = Even(v);
  // Values near a half are pushed outwards before rounding: 2.5 first rounds to 2, differs by 0.5,
  // becomes 2.6 and ends as 3. Likewise -2.5 ends as -3.
  if (std::fabs(std::fabs(v) - std::fabs(a)) > 0.45f) v += SignOf(v) * 0.1f;
  return Even(v);
}

Vector3 GridMath::Round(const Vector3& v) {
  return {Round(step * v.x) / step, Round(step * v.y) / step, Round(step * v.z) / step};
}

Vector3 GridMath::Round(const Vector3& v, float resolution) {
  return {Even(v.x * resolution) / resolution, Even(v.y * resolution) / resolution,
          Even(v.z * resolution) / resolution};
}

Side GridMath::GetSideByDirection(const Vector3& direction, const engine::Transform& t) {
  const float length = direction.magnitude();
  // Written as a negation so that a NaN length is refused along with zero.
  if (!(length > 0.f)) return Side::None;
  const Vector3 d = t.InverseTransformDirection(direction / length);
  // A distance of 0.1 between unit vectors is a little under 6 degrees, so a diagonal direction
  // matches no face.
  for (Side s : {Side::Up, Side::Bottom, Side::Left, Side::Right, Side::Forward, Side::Back})
    if (Vector3::Distance(d, SideAxis(s)) < 0.1f) return s;
  return Side::None;
}

Side GridMath::StrictDominantSide(const Vector3& p) {
  const float ax = std::fabs(p.x), ay = std::fabs(p.y), az = std::fabs(p.z);
  // Both comparisons are strict, so (1, 1, 0) passes neither test and falls through to z, giving
  // Back.
  if (ax > ay && ax > az) return p.x > 0 ? Side::Right : Side::Left;
  if (ay > ax && ay > az) return p.y > 0 ? Side::Up : Side::Bottom;
  return p.z > 0 ? Side::Forward : Side::Back;
}

Side GridMath::FirstMaximumSide(const Vector3& p) {
  const float ax = std::fabs(p.x), ay = std::fabs(p.y), az = std::fabs(p.z);
  const float m = std::max(ax, std::max(ay, az));
  // The exact comparison works because m is a copy of one of the three values. Here (1, 1, 0)
  // gives Right.
  if (ax == m) return p.x < 0 ? Side::Left : Side::Right;
  if (ay == m) return p.y < 0 ? Side::Bottom : Side::Up;
  return p.z < 0 ? Side::Back : Side::Forward;
}

}  // namespace game
