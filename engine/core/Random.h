#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Color.h"
#include "engine/core/Math.h"

namespace engine {

// One generator for the whole process, so a seed given to InitState fixes every draw that follows.
// Safe to call from any thread; the order of draws across threads is then up to the scheduler.
struct Random {
  static void InitState(int seed);

  // max is exclusive; gives min when max <= min.
  static int Range(int min, int max);
  // Both ends inclusive.
  static float Range(float min, float max);
  // In [0, 1], both ends inclusive.
  static float value();

  static Vector3 insideUnitSphere();
  static Vector2 insideUnitCircle();
  static Vector3 onUnitSphere();
  // Uniformly distributed over all rotations.
  static Quaternion rotation();
  static Color ColorHSV(float hueMin = 0.f, float hueMax = 1.f, float saturationMin = 0.f, float saturationMax = 1.f,
                        float valueMin = 0.f, float valueMax = 1.f, float alphaMin = 1.f, float alphaMax = 1.f);
};

// 128-bit identifier. NewGuid draws from its own generator, seeded by the system: seeding Random
// must never make two machines hand out the same ids.
struct Guid {
  std::array<std::uint8_t, 16> bytes{};

  // Random, version 4, RFC 4122 variant.
  static Guid NewGuid();
  // All zeros.
  static Guid Empty() { return {}; }
  bool IsEmpty() const { return *this == Empty(); }

  // Lower-case "xxxxxxxx-xxxx-4xxx-yxxx-xxxxxxxxxxxx".
  std::string ToString() const;
  // Accepts the hyphenated 36-character form in either case; on failure returns false and leaves
  // guid as it was.
  static bool TryParse(const std::string& text, Guid& guid);

  friend bool operator==(const Guid& a, const Guid& b) { return a.bytes == b.bytes; }
  friend bool operator!=(const Guid& a, const Guid& b) { return a.bytes != b.bytes; }
  friend bool operator<(const Guid& a, const Guid& b) { return a.bytes < b.bytes; }
};

}  // namespace engine

template <>
struct std::hash<engine::Guid> {
  std::size_t operator()(const engine::Guid& guid) const noexcept;
};
