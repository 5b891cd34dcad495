/*
 * Implements scalar easing and angle helpers, gradient noise, and the vector, quaternion and
 * matrix operations, with glm underneath. Angles go in and come out in degrees and become radians
 * only around the trigonometric calls. Most rotations are built through AngleAxis, which Euler and
 * the vector slerp share, while Normalize cleans up after blending. Inputs without a usable
 * direction fall back to zero, identity or a plain lerp instead of dividing by almost nothing.
 * Nothing here keeps state between calls; the SmoothDamp functions carry theirs in the caller's
 * currentVelocity.
 */
#include "engine/core/Math.h"

#include <algorithm>
#include <cstdint>
#include <numbers>

namespace engine {

// constinit: other files' static initialisers may read these before this file's dynamic ones run.
constinit const Vector2 Vector2::zero{0.f, 0.f};
constinit const Vector2 Vector2::one{1.f, 1.f};
constinit const Vector2 Vector2::up{0.f, 1.f};
constinit const Vector2 Vector2::down{0.f, -1.f};
constinit const Vector2 Vector2::left{-1.f, 0.f};
constinit const Vector2 Vector2::right{1.f, 0.f};

constinit const Vector3 Vector3::zero{0.f, 0.f, 0.f};
constinit const Vector3 Vector3::one{1.f, 1.f, 1.f};
constinit const Vector3 Vector3::up{0.f, 1.f, 0.f};
constinit const Vector3 Vector3::down{0.f, -1.f, 0.f};
constinit const Vector3 Vector3::left{-1.f, 0.f, 0.f};
constinit const Vector3 Vector3::right{1.f, 0.f, 0.f};
constinit const Vector3 Vector3::forward{0.f, 0.f, 1.f};
constinit const Vector3 Vector3::back{0.f, 0.f, -1.f};

constinit const Vector4 Vector4::zero{0.f, 0.f, 0.f, 0.f};
constinit const Vector4 Vector4::one{1.f, 1.f, 1.f, 1.f};

// The order is w, x, y, z, so the leading 1 is the scalar part.
constinit const Quaternion Quaternion::identity{1.f, 0.f, 0.f, 0.f};

// A single number given to glm::mat4 fills only the diagonal, so 1 makes the identity and 0 below
// clears everything.
constinit const Matrix4x4 Matrix4x4::identity{glm::mat4(1.f)};
constinit const Matrix4x4 Matrix4x4::zero{glm::mat4(0.f)};

namespace {

// Below this length a vector has no usable direction.
constexpr float kNormalizeEpsilon = 1e-5f;

float RepeatDegrees(float degrees) {
  float wrapped = Mathf::Repeat(degrees, 360.f);
  // Repeat may return exactly 360 for tiny negative inputs; the range is [0, 360).
  return wrapped >= 360.f ? 0.f : wrapped;
}

// Mixes a cell's coordinates into a repeatable hash. The casts keep the low 32 bits, so negative
// cells wrap in a defined way. Different multipliers for x and y keep (1, 2) and (2, 1) apart, and
// the shifts bring high bits down into the low three that Gradient uses.
std::uint32_t HashCell(std::int64_t ix, std::int64_t iy) {
  std::uint32_t h = static_cast<std::uint32_t>(ix) * 0x8da6b343u ^ static_cast<std::uint32_t>(iy) * 0xd8163841u;
  h ^= h >> 15;
  h *= 0x2c1b3c6du;
  h ^= h >> 12;
  h *= 0x297a2d39u;
  h ^= h >> 15;
  return h;
}

// Eight unit gradients: the axes and the diagonals.
float Gradient(std::uint32_t hash, float dx, float dy) {
  constexpr float kDiagonal = 0.70710678f;  // 1 / sqrt(2)
  switch (hash & 7u) {
    case 0:
      return dx;
    case 1:
      return -dx;
    case 2:
      return dy;
    case 3:
      return -dy;
    case 4:
      return kDiagonal * (dx + dy);
    case 5:
      return kDiagonal * (dx - dy);
    case 6:
      return kDiagonal * (-dx + dy);
    default:
      return kDiagonal * (-dx - dy);
  }
}

// Runs from 0 to 1 with zero slope at both ends, so neighbouring noise cells join without a
// crease. Fade(0.5) = 0.125 * (0.5 * -12 + 10) = 0.5.
float Fade(float t) { return t * t * t * (t * (t * 6.f - 15.f) + 10.f); }

}  // namespace

// std::min and std::max are undefined for an empty list, so these four overloads return 0 for one.
float Mathf::Min(std::initializer_list<float> values) { return values.size() == 0 ? 0.f : std::min(values); }
int Mathf::Min(std::initializer_list<int> values) { return values.size() == 0 ? 0 : std::min(values); }
float Mathf::Max(std::initializer_list<float> values) { return values.size() == 0 ? 0.f : std::max(values); }
int Mathf::Max(std::initializer_list<int> values) { return values.size() == 0 ? 0 : std::max(values); }

// Halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4 and -2.5, whose floor is -3, gives -2.
float Mathf::Round(float f) {
  float lower = std::floor(f);
  float fraction = f - lower;
  if (fraction > 0.5f) return lower + 1.f;
  if (fraction < 0.5f) return lower;
  return std::fmod(lower, 2.f) == 0.f ? lower : lower + 1.f;
}

float Mathf::SmoothStep(float from, float to, float t) {
  t = Clamp01(t);
  // The curve 3t² - 2t³ is flat at both ends. From 0 to 10 at t = 0.25 the weight is 0.15625 and
  // the result 1.5625.
  t = -2.f * t * t * t + 3.f * t * t;
  return to * t + from * (1.f - t);
}

// A negative maxDelta never passes the first test and moves away from the target: from 0 towards
// 10 by -2 gives -2.
float Mathf::MoveTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + Sign(target - current) * maxDelta;
}

float Mathf::PingPong(float t, float length) {
  // One full cycle is there and back. With length 3, t = 4 gives 3 - |4 - 3| = 2.
  t = Repeat(t, length * 2.f);
  return length - std::fabs(t - length);
}

// Signed shortest turn in (-180, 180]. From 350 to 10, Repeat(-340) gives 20; from 10 to 350, 340
// becomes -20.
float Mathf::DeltaAngle(float current, float target) {
  float delta = Repeat(target - current, 360.f);
  return delta > 180.f ? delta - 360.f : delta;
}

// The result is not wrapped: halfway from 350 to 10 is 360, not 0.
float Mathf::LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

float Mathf::MoveTowardsAngle(float current, float target, float maxDelta) {
  float delta = DeltaAngle(current, target);
  // Within reach, the target comes back as the caller wrote it. From 350 to 10, a step of 30 gives
  // 10, while a step of 5 gives 355.
  if (-maxDelta < delta && delta < maxDelta) return target;
  return MoveTowards(current, current + delta, maxDelta);
}

// Follows the target like a critically damped spring. The caller must pass the same
// currentVelocity variable each frame, since it is the only memory between calls.
float Mathf::SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float deltaTime,
                        float maxSpeed) {
  // The floor keeps the division below finite when smoothTime is zero or negative.
  smoothTime = Max(0.0001f, smoothTime);
  float omega = 2.f / smoothTime;
  float x = omega * deltaTime;
  float exp = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
  float originalTarget = target;
  float maxChange = maxSpeed * smoothTime;
  // Limiting the distance the spring feels is what limits its speed. The working target moves to
  // match, which is why the real one is saved first.
  float change = Clamp(current - target, -maxChange, maxChange);
  target = current - change;
  float temp = (currentVelocity + omega * change) * deltaTime;
  currentVelocity = (currentVelocity - omega * temp) * exp;
  float output = target + (change + temp) * exp;
  // The two sides agree when the step has passed the target. From 0 towards 10, an output of 10.2
  // snaps to 10 and stops, while 9.8 is kept.
  if ((originalTarget - current > 0.f) == (output > originalTarget)) {
    output = originalTarget;
    currentVelocity = deltaTime > 0.f ? (output - originalTarget) / deltaTime : 0.f;
  }
  return output;
}

float Mathf::SmoothDampAngle(float current, float target, float& currentVelocity, float smoothTime, float deltaTime,
                             float maxSpeed) {
  // Moves the target to within half a turn of current, so the spring takes the short way: from 350
  // to 10 it aims at 370. The result can therefore lie outside [0, 360).
  target = current + DeltaAngle(current, target);
  return SmoothDamp(current, target, currentVelocity, smoothTime, deltaTime, maxSpeed);
}

bool Mathf::Approximately(float a, float b) {
  // The tolerance grows with the values: near one million it is about 1. The fixed floor matters
  // beside zero, where a purely relative tolerance would always be smaller than the difference.
  return std::fabs(b - a) < Max(1e-6f * Max(std::fabs(a), std::fabs(b)), Epsilon * 8.f);
}

int Mathf::NextPowerOfTwo(int value) {
  // 1 << 30 is the largest power of two an int holds; past it the loop's shift could never reach
  // value. 0 means there is no answer.
  if (value <= 0 || value > (1 << 30)) return 0;
  int power = 1;
  while (power < value) power <<= 1;
  return power;
}

int Mathf::ClosestPowerOfTwo(int value) {
  if (value <= 0) return 0;
  // The next power up does not fit an int, so large values settle on the highest one that does.
  if (value > (1 << 30)) return 1 << 30;
  int next = NextPowerOfTwo(value);
  int previous = next >> 1;
  // A tie goes up: 6 lies 2 from both 4 and 8 and gives 8, while 5 gives 4.
  return value - previous < next - value ? previous : next;
}

float Mathf::PerlinNoise(float x, float y) {
  // Lattice coordinates must fit the integer type; far away or non-finite inputs read as flat.
  if (!(std::fabs(x) < 1e15f && std::fabs(y) < 1e15f)) return 0.5f;
  float fx = std::floor(x);
  float fy = std::floor(y);
  auto ix = static_cast<std::int64_t>(fx);
  auto iy = static_cast<std::int64_t>(fy);
  float dx = x - fx;
  float dy = y - fy;
  // Each corner contributes its gradient dotted with the offset from that corner to the point.
  // Neighbouring cells hash their shared corners alike, which makes the noise continuous. On whole
  // coordinates the offset and both weights are zero, so the result there is 0.5.
  float n00 = Gradient(HashCell(ix, iy), dx, dy);
  float n10 = Gradient(HashCell(ix + 1, iy), dx - 1.f, dy);
  float n01 = Gradient(HashCell(ix, iy + 1), dx, dy - 1.f);
  float n11 = Gradient(HashCell(ix + 1, iy + 1), dx - 1.f, dy - 1.f);
  float u = Fade(dx);
  float v = Fade(dy);
  float n = LerpUnclamped(LerpUnclamped(n00, n10, u), LerpUnclamped(n01, n11, u), v);
  // With unit gradients |n| stays within sqrt(1/2); scale that onto [0, 1].
  return Clamp01(0.5f + n * 0.70710678f);
}

Vector2 Vector2::normalized() const {
  float length = magnitude();
  // A NaN length fails this comparison too, so it gives zero.
  return length > kNormalizeEpsilon ? Vector2(x / length, y / length) : zero;
}

Vector2 Vector2::LerpUnclamped(const Vector2& a, const Vector2& b, float t) {
  return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

Vector2 Vector2::MoveTowards(const Vector2& current, const Vector2& target, float maxDistanceDelta) {
  Vector2 delta = target - current;
  float sqrDistance = delta.sqrMagnitude();
  // Zero distance must leave here because the division below needs a direction. The sign of
  // maxDistanceDelta is tested separately since squaring loses it; a negative step then moves away
  // from the target.
  if (sqrDistance == 0.f || (maxDistanceDelta >= 0.f && sqrDistance <= maxDistanceDelta * maxDistanceDelta))
    return target;
  return current + delta / std::sqrt(sqrDistance) * maxDistanceDelta;
}

float Vector2::Angle(const Vector2& from, const Vector2& to) {
  float denominator = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
  if (denominator < 1e-15f) return 0.f;
  // Rounding can push the ratio of parallel vectors just past 1, where acos returns NaN, hence the
  // clamp.
  return std::acos(Mathf::Clamp(Dot(from, to) / denominator, -1.f, 1.f)) * Mathf::Rad2Deg;
}

float Vector2::SignedAngle(const Vector2& from, const Vector2& to) {
  // The sign is that of the 2D cross product, positive counterclockwise: right to up gives 90, up
  // to right gives -90.
  return Angle(from, to) * Mathf::Sign(from.x * to.y - from.y * to.x);
}

Vector3 Vector3::normalized() const {
  float length = magnitude();
  return length > kNormalizeEpsilon ? Vector3(x / length, y / length, z / length) : zero;
}

float Vector3::Distance(const Vector3& a, const Vector3& b) { return (b - a).magnitude(); }

Vector3 Vector3::LerpUnclamped(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * t; }

// Turns the direction and blends the length separately. Halfway from (1, 0, 0) to (0, 3, 0) the
// result has length 2 and points 45 degrees between them.
Vector3 Vector3::SlerpUnclamped(const Vector3& a, const Vector3& b, float t) {
  float lengthA = a.magnitude();
  float lengthB = b.magnitude();
  // A vector this short has no direction to turn from or to.
  if (lengthA < kNormalizeEpsilon || lengthB < kNormalizeEpsilon) return LerpUnclamped(a, b, t);
  Vector3 directionA = a / lengthA;
  Vector3 directionB = b / lengthB;
  float length = lengthA + (lengthB - lengthA) * t;
  float cosine = Mathf::Clamp(Dot(directionA, directionB), -1.f, 1.f);
  // For nearly parallel directions the cross product is too small to give a reliable axis, and a
  // renormalised lerp is practically the same arc.
  if (cosine > 1.f - 1e-6f) return LerpUnclamped(directionA, directionB, t).normalized() * length;
  Vector3 axis = Cross(directionA, directionB);
  if (axis.sqrMagnitude() < 1e-12f) {
    // Opposite directions: any perpendicular axis gives a shortest arc.
    axis = Cross(directionA, std::fabs(directionA.x) < 0.9f ? right : up);
  }
  float angle = std::acos(cosine) * Mathf::Rad2Deg * t;
  return Quaternion::AngleAxis(angle, axis) * directionA * length;
}

Vector3 Vector3::MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta) {
  Vector3 delta = target - current;
  float sqrDistance = delta.sqrMagnitude();
  // The same rules as in Vector2::MoveTowards. From the origin to (3, 4, 0) by 2, the distance is
  // 5 and the result (1.2, 1.6, 0).
  if (sqrDistance == 0.f || (maxDistanceDelta >= 0.f && sqrDistance <= maxDistanceDelta * maxDistanceDelta))
    return target;
  return current + delta / std::sqrt(sqrDistance) * maxDistanceDelta;
}

Vector3 Vector3::SmoothDamp(const Vector3& current, const Vector3& target, Vector3& currentVelocity, float smoothTime,
                            float deltaTime, float maxSpeed) {
  smoothTime = Mathf::Max(0.0001f, smoothTime);
  float omega = 2.f / smoothTime;
  float x = omega * deltaTime;
  float exp = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
  // The spring of Mathf::SmoothDamp, but limited by length rather than per axis, so capping the
  // speed does not bend the path.
  Vector3 change = ClampMagnitude(current - target, maxSpeed * smoothTime);
  Vector3 clampedTarget = current - change;
  Vector3 temp = (currentVelocity + omega * change) * deltaTime;
  currentVelocity = (currentVelocity - omega * temp) * exp;
  Vector3 output = clampedTarget + (change + temp) * exp;
  // A positive dot product means the output lies beyond the target as seen from current. From x =
  // 0 to 10, an output of 10.2 gives 10 * 0.2 > 0 and snaps back.
  if (Dot(target - current, output - target) > 0.f) {
    output = target;
    currentVelocity = deltaTime > 0.f ? (output - target) / deltaTime : zero;
  }
  return output;
}

Vector3 Vector3::Reflect(const Vector3& inDirection, const Vector3& inNormal) {
  // inNormal must have unit length, as its length enters squared. (1, -1, 0) against up has dot
  // product -1 and becomes (1, 1, 0).
  return inDirection - 2.f * Dot(inNormal, inDirection) * inNormal;
}

Vector3 Vector3::Project(const Vector3& vector, const Vector3& onNormal) {
  float sqrLength = onNormal.sqrMagnitude();
  // With no direction to project on the result is zero, so ProjectOnPlane returns its vector
  // unchanged for a zero normal.
  if (sqrLength < 1e-15f) return zero;
  // Dividing by the squared length lets onNormal have any length: (3, 4, 0) onto (2, 0, 0) is 6 /
  // 4 times the normal, or (3, 0, 0).
  return onNormal * (Dot(vector, onNormal) / sqrLength);
}

Vector3 Vector3::ProjectOnPlane(const Vector3& vector, const Vector3& planeNormal) {
  return vector - Project(vector, planeNormal);
}

float Vector3::Angle(const Vector3& from, const Vector3& to) {
  float denominator = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
  if (denominator < 1e-15f) return 0.f;
  return std::acos(Mathf::Clamp(Dot(from, to) / denominator, -1.f, 1.f)) * Mathf::Rad2Deg;
}

float Vector3::SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
  // Only the side of the plane that axis points to matters: right to up is 90 about forward and
  // -90 about back.
  return Angle(from, to) * Mathf::Sign(Dot(axis, Cross(from, to)));
}

Vector3 Vector3::ClampMagnitude(const Vector3& vector, float maxLength) {
  float sqrLength = vector.sqrMagnitude();
  // Also catches the zero vector, which would otherwise divide by zero below. An infinite limit
  // passes everything finite through.
  if (sqrLength <= maxLength * maxLength) return vector;
  return vector * (maxLength / std::sqrt(sqrLength));
}

Vector4 Vector4::normalized() const {
  float length = magnitude();
  return length > kNormalizeEpsilon ? Vector4(glm::vec4(*this) / length) : zero;
}

Vector4 Vector4::LerpUnclamped(const Vector4& a, const Vector4& b, float t) { return a + (b - a) * t; }

Vector4 Vector4::MoveTowards(const Vector4& current, const Vector4& target, float maxDistanceDelta) {
  Vector4 delta = target - current;
  float sqrDistance = delta.sqrMagnitude();
  if (sqrDistance == 0.f || (maxDistanceDelta >= 0.f && sqrDistance <= maxDistanceDelta * maxDistanceDelta))
    return target;
  return current + delta / std::sqrt(sqrDistance) * maxDistanceDelta;
}

Quaternion Quaternion::Euler(float x, float y, float z) {
  // The rightmost factor acts first: roll about z, then pitch about x, then yaw about y.
  // eulerAngles reads angles back for exactly this order, so the two must change together.
  return AngleAxis(y, Vector3::up) * AngleAxis(x, Vector3::right) * AngleAxis(z, Vector3::forward);
}

Vector3 Quaternion::eulerAngles() const {
  Quaternion n = normalized();
  // Read in double: near the poles yaw and roll come from entries of the size of the pitch's cosine,
  // which float rounding would turn into errors of hundredths of a degree.
  const double x = n.x, y = n.y, z = n.z, w = n.w;
  // The entries of the rotation matrix R = Ry·Rx·Rz that the three angles can be read from.
  const double m01 = 2.0 * (x * y - w * z);
  const double m00 = 1.0 - 2.0 * (y * y + z * z);
  const double m02 = 2.0 * (x * z + w * y);
  const double m10 = 2.0 * (x * y + w * z);
  const double m11 = 1.0 - 2.0 * (x * x + z * z);
  const double m12 = 2.0 * (y * z - w * x);
  const double m20 = 2.0 * (x * z - w * y);
  const double m22 = 1.0 - 2.0 * (x * x + y * y);
  // In this rotation order m12 is minus the sine of the pitch.
  const double sinPitch = std::clamp(-m12, -1.0, 1.0);
  // The cosine comes from the row that stays well conditioned near the poles, so only a true pole
  // (where yaw and roll cannot be told apart) takes the snapped branch.
  const double cosPitch = std::sqrt(m10 * m10 + m11 * m11);
  double pitch, yaw, roll;
  if (cosPitch < 1e-6) {
    // Looking straight up or down, yaw and roll turn about the same axis: keep it all in yaw.
    pitch = std::copysign(std::numbers::pi / 2.0, sinPitch);
    // Straight down only yaw minus roll survives, straight up only their sum. Euler(90, 30, 10)
    // reads back as (90, 20, 0) and Euler(-90, 30, 10) as (270, 40, 0).
    yaw = sinPitch > 0.0 ? std::atan2(m01, m00) : std::atan2(-m01, m00);
    roll = 0.0;
  } else {
    // cosPitch is not negative, so pitch stays within [-90, 90] and steeper angles come back in
    // another form: Euler(100, 0, 0) reads as (80, 180, 180).
    pitch = std::atan2(sinPitch, cosPitch);
    yaw = std::atan2(m02, m22);
    // Roll is what is left once yaw and pitch are undone (Rz = Rx^-1 Ry^-1 R), so the three read back as
    // the same rotation even where yaw itself is poorly conditioned.
    const double cy = std::cos(yaw), sy = std::sin(yaw), cp = std::cos(pitch), sp = std::sin(pitch);
    roll = std::atan2(cp * m10 + sp * (sy * m00 + cy * m20), cy * m00 - sy * m20);
  }
  constexpr double kDeg = 180.0 / std::numbers::pi;
  // Wrapping turns negative angles into their positive equals, so a pitch of -30 is reported as
  // 330.
  return {RepeatDegrees(static_cast<float>(pitch * kDeg)), RepeatDegrees(static_cast<float>(yaw * kDeg)),
          RepeatDegrees(static_cast<float>(roll * kDeg))};
}

Quaternion Quaternion::AngleAxis(float degrees, const Vector3& axis) {
  Vector3 unit = axis.normalized();
  if (unit == Vector3::zero) return identity;
  // A quaternion stores half the angle: 90 degrees about up gives w and y of about 0.707 each.
  float half = degrees * Mathf::Deg2Rad * 0.5f;
  float s = std::sin(half);
  return {std::cos(half), unit.x * s, unit.y * s, unit.z * s};
}

void Quaternion::ToAngleAxis(float& degrees, Vector3& axis) const {
  Quaternion q = normalized();
  float w = Mathf::Clamp(q.w, -1.f, 1.f);
  float s = std::sqrt(1.f - w * w);
  // s is the sine of the half angle and also the length of (x, y, z). Near zero there is no axis
  // to recover, so a zero turn about right stands in.
  if (s < 1e-6f) {
    degrees = 0.f;
    axis = Vector3::right;
    return;
  }
  // The range is 0 to 360, not the shortest turn: w = -0.5 gives 240 degrees.
  degrees = 2.f * std::acos(w) * Mathf::Rad2Deg;
  axis = Vector3(q.x / s, q.y / s, q.z / s);
}

Quaternion Quaternion::LookRotation(const Vector3& forward, const Vector3& upwards) {
  Vector3 z = forward.normalized();
  if (z == Vector3::zero) return identity;
  // upwards is only a hint and need not be perpendicular to forward; the true up is rebuilt below.
  // This product vanishes when the two are parallel or upwards is zero.
  Vector3 x = Vector3::Cross(upwards, z);
  if (x.sqrMagnitude() < 1e-12f) {
    // No up to hold on to: turn the shortest way from the default forward.
    return FromToRotation(Vector3::forward, z);
  }
  x.Normalize();
  Vector3 y = Vector3::Cross(z, x);
  // glm::mat3 takes columns, so x, y and z become the images of right, up and forward.
  return Normalize(glm::quat_cast(glm::mat3(glm::vec3(x), glm::vec3(y), glm::vec3(z))));
}

Quaternion Quaternion::FromToRotation(const Vector3& fromDirection, const Vector3& toDirection) {
  Vector3 from = fromDirection.normalized();
  Vector3 to = toDirection.normalized();
  if (from == Vector3::zero || to == Vector3::zero) return identity;
  float cosine = Vector3::Dot(from, to);
  if (cosine > 1.f - 1e-6f) return identity;
  if (cosine < -1.f + 1e-6f) {
    // A half turn works about any axis perpendicular to from. Crossing with right would give
    // nothing for a vector along x, so up is used there.
    Vector3 axis = Vector3::Cross(from, std::fabs(from.x) < 0.9f ? Vector3::right : Vector3::up);
    return AngleAxis(180.f, axis);
  }
  Vector3 axis = Vector3::Cross(from, to);
  // (1 + cos, cross product) points the same way as the half-angle quaternion, so normalising
  // replaces the trigonometry. Right to up gives (1, 0, 0, 1), a quarter turn about forward. Near
  // opposite directions all four parts vanish, which is why that case is handled above.
  return Normalize(Quaternion(1.f + cosine, axis.x, axis.y, axis.z));
}

Quaternion Quaternion::SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
  float cosine = Dot(a, b);
  Quaternion end = b;
  if (cosine < 0.f) {
    // q and -q are the same rotation; take the one on the short arc.
    end = -glm::quat(b);
    cosine = -cosine;
  }
  // The sine below would be close to zero here, and over so small an arc a lerp matches.
  if (cosine > 1.f - 1e-6f) return LerpUnclamped(a, end, t);
  float angle = std::acos(cosine);
  float sine = std::sin(angle);
  // The weights keep the turning speed constant: t = 0 gives 1 and 0, and t = 1 gives 0 and 1.
  float wa = std::sin((1.f - t) * angle) / sine;
  float wb = std::sin(t * angle) / sine;
  return Normalize(glm::quat(a) * wa + glm::quat(end) * wb);
}

Quaternion Quaternion::LerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
  // Takes the short arc itself, because callers can come here without passing through
  // SlerpUnclamped.
  glm::quat end = Dot(a, b) < 0.f ? -glm::quat(b) : glm::quat(b);
  return Normalize(glm::quat(a) * (1.f - t) + end * t);
}

Quaternion Quaternion::RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta) {
  float angle = Angle(from, to);
  // Avoids dividing by zero below.
  if (angle == 0.f) return to;
  // Turns the step into a fraction of the whole angle: 30 degrees out of 90 is t = 1/3. The cap at
  // 1 prevents overshoot, while a negative step turns away from the target.
  return SlerpUnclamped(from, to, Mathf::Min(1.f, maxDegreesDelta / angle));
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
  // From the sine and the cosine of the half angle: the cosine alone loses small angles to rounding.
  const float cosine = std::fabs(Dot(a, b));
  // d is the turn from a to b, and its vector part has the length of the half angle's sine. With
  // the absolute cosine above, b and -b give the same answer, within 0 to 180.
  const Quaternion d = Inverse(a) * b;
  const float sine = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
  return 2.f * std::atan2(sine, cosine) * Mathf::Rad2Deg;
}

Quaternion Quaternion::Normalize(const Quaternion& q) {
  float length = std::sqrt(Dot(q, q));
  // A quaternion this close to zero describes no rotation, so identity replaces it.
  if (length < 1e-6f) return identity;
  return glm::quat(q.w / length, q.x / length, q.y / length, q.z / length);
}

Matrix4x4 Matrix4x4::TRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale) {
  // Normalising first keeps a quaternion of the wrong length from adding scale of its own.
  glm::mat4 m = glm::mat4_cast(glm::quat(rotation.normalized()));
  // Scaling the columns applies scale before rotation. With scale 2, a 90 degree turn about
  // forward and position (5, 0, 0), the point (1, 0, 0) goes to (2, 0, 0), (0, 2, 0) and finally
  // (5, 2, 0).
  m[0] *= scale.x;
  m[1] *= scale.y;
  m[2] *= scale.z;
  m[3] = glm::vec4(position.x, position.y, position.z, 1.f);
  return m;
}

Matrix4x4 Matrix4x4::Translate(const Vector3& position) { return TRS(position, Quaternion::identity, Vector3::one); }

Matrix4x4 Matrix4x4::Rotate(const Quaternion& rotation) { return TRS(Vector3::zero, rotation, Vector3::one); }

Matrix4x4 Matrix4x4::Scale(const Vector3& scale) { return TRS(Vector3::zero, Quaternion::identity, scale); }

Vector3 Matrix4x4::MultiplyPoint(const Vector3& point) const {
  glm::vec4 p = glm::mat4(*this) * glm::vec4(point.x, point.y, point.z, 1.f);
  // The divide makes projection matrices work; a point with w = 0 has no finite position and is
  // left undivided.
  if (p.w != 0.f) p /= p.w;
  return {p.x, p.y, p.z};
}

Vector3 Matrix4x4::MultiplyPoint3x4(const Vector3& point) const {
  const glm::mat4& m = *this;
  // Ignores the bottom row, so it agrees with MultiplyPoint only for matrices whose last row is
  // (0, 0, 0, 1), such as those from TRS.
  return glm::vec3(m[0]) * point.x + glm::vec3(m[1]) * point.y + glm::vec3(m[2]) * point.z + glm::vec3(m[3]);
}

Vector3 Matrix4x4::MultiplyVector(const Vector3& vector) const {
  // The 3x3 part leaves out translation but keeps scale, so a direction may change length.
  return glm::mat3(glm::mat4(*this)) * glm::vec3(vector);
}

Vector4 Matrix4x4::GetRow(int index) const {
  const glm::mat4& m = *this;
  // glm indexes by column first, so a row is gathered across all four. index must be 0 to 3. Row 0
  // of Translate((5, 0, 0)) is (1, 0, 0, 5).
  return {m[0][index], m[1][index], m[2][index], m[3][index]};
}

void Matrix4x4::SetRow(int index, const Vector4& row) {
  glm::mat4& m = *this;
  for (int column = 0; column < 4; ++column) m[column][index] = row[column];
}

}  // namespace engine
