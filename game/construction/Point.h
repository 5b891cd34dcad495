#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "engine/core/Math.h"

namespace game {

// The grid key of a block in its Root's local space: three floats that hold whole numbers.
struct Point {
  float X = 0.f;
  float Y = 0.f;
  float Z = 0.f;

  Point() = default;
  // Rounds each coordinate to the nearest whole number, halves to the even one.
  Point(float x, float y, float z);
  // Copies the values unchanged (they travel in calls already whole).
  explicit Point(const engine::Vector3& v) : X(v.x), Y(v.y), Z(v.z) {}
  // The "~" text form; an error for the caller when it does not hold three numbers.
  static std::optional<Point> Parse(const std::string& text);
  // A Point from the wire or a file: three finite numbers, else nothing.
  static std::optional<Point> FromVector(const engine::Vector3& v);

  std::string ToString() const;
  engine::Vector3 ToVector3() const { return {X, Y, Z}; }

  friend bool operator==(const Point& a, const Point& b) { return a.X == b.X && a.Y == b.Y && a.Z == b.Z; }
  friend bool operator!=(const Point& a, const Point& b) { return !(a == b); }
};

struct PointHash {
  std::size_t operator()(const Point& p) const noexcept;
};

}  // namespace game
