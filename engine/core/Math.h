#pragma once

#include <cmath>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <initializer_list>
#include <limits>

namespace engine {

struct Mathf {
  static constexpr float PI = 3.14159265358979323846f;
  static constexpr float Deg2Rad = PI / 180.f;
  static constexpr float Rad2Deg = 180.f / PI;
  // The smallest positive float (a denormal), the "tiny but not zero" game code compares against.
  static constexpr float Epsilon = std::numeric_limits<float>::denorm_min();
  static constexpr float Infinity = std::numeric_limits<float>::infinity();
  static constexpr float NegativeInfinity = -std::numeric_limits<float>::infinity();

  static float Abs(float f) { return std::fabs(f); }
  static int Abs(int value) { return value < 0 ? -value : value; }
  static float Min(float a, float b) { return a < b ? a : b; }
  static int Min(int a, int b) { return a < b ? a : b; }
  static float Max(float a, float b) { return a > b ? a : b; }
  static int Max(int a, int b) { return a > b ? a : b; }
  // An empty list gives 0, so callers need no special case.
  static float Min(std::initializer_list<float> values);
  static int Min(std::initializer_list<int> values);
  static float Max(std::initializer_list<float> values);
  static int Max(std::initializer_list<int> values);

  static float Clamp(float value, float min, float max) { return value < min ? min : (value > max ? max : value); }
  static int Clamp(int value, int min, int max) { return value < min ? min : (value > max ? max : value); }
  static float Clamp01(float value) { return Clamp(value, 0.f, 1.f); }
  static float Sign(float f) { return f >= 0.f ? 1.f : -1.f; }

  static float Pow(float f, float p) { return std::pow(f, p); }
  static float Sqrt(float f) { return std::sqrt(f); }
  static float Exp(float power) { return std::exp(power); }
  static float Log(float f) { return std::log(f); }
  static float Log(float f, float base) { return std::log(f) / std::log(base); }
  static float Log10(float f) { return std::log10(f); }
  static float Sin(float radians) { return std::sin(radians); }
  static float Cos(float radians) { return std::cos(radians); }
  static float Tan(float radians) { return std::tan(radians); }
  static float Asin(float f) { return std::asin(f); }
  static float Acos(float f) { return std::acos(f); }
  static float Atan(float f) { return std::atan(f); }
  static float Atan2(float y, float x) { return std::atan2(y, x); }

  static float Floor(float f) { return std::floor(f); }
  static float Ceil(float f) { return std::ceil(f); }
  // Halves go to the even neighbour, independent of the FPU rounding mode.
  static float Round(float f);
  static int FloorToInt(float f) { return static_cast<int>(std::floor(f)); }
  static int CeilToInt(float f) { return static_cast<int>(std::ceil(f)); }
  static int RoundToInt(float f) { return static_cast<int>(Round(f)); }

  static float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
  static float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
  static float InverseLerp(float a, float b, float value) { return a != b ? Clamp01((value - a) / (b - a)) : 0.f; }
  static float SmoothStep(float from, float to, float t);
  static float MoveTowards(float current, float target, float maxDelta);

  // Wraps t into [0, length]; works for negative t.
  static float Repeat(float t, float length) { return Clamp(t - std::floor(t / length) * length, 0.f, length); }
  static float PingPong(float t, float length);
  // Shortest signed difference from current to target, in (-180, 180].
  static float DeltaAngle(float current, float target);
  static float LerpAngle(float a, float b, float t);
  static float MoveTowardsAngle(float current, float target, float maxDelta);

  // Critically damped spring approximation; never passes the target.
  static float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float deltaTime,
                          float maxSpeed = Infinity);
  static float SmoothDampAngle(float current, float target, float& currentVelocity, float smoothTime, float deltaTime,
                               float maxSpeed = Infinity);

  // Relative comparison, with an absolute floor so values near zero still compare.
  static bool Approximately(float a, float b);

  static bool IsPowerOfTwo(int value) { return value > 0 && (value & (value - 1)) == 0; }
  // 0 when no positive int power of two answers (value <= 0 or above 2^30).
  static int NextPowerOfTwo(int value);
  static int ClosestPowerOfTwo(int value);

  // Smooth gradient noise in [0, 1], repeatable for the same inputs.
  static float PerlinNoise(float x, float y);
};

struct Vector2 : glm::vec2 {
  using glm::vec2::vec2;
  constexpr Vector2() : glm::vec2(0.f, 0.f) {}
  constexpr Vector2(const glm::vec2& v) : glm::vec2(v) {}
  constexpr Vector2(float x, float y) : glm::vec2(x, y) {}

  static const Vector2 zero, one, up, down, left, right;

  // glm's scalar compound operators are templates that would grab an engine vector as the scalar.
  Vector2& operator+=(const glm::vec2& v) { return static_cast<Vector2&>(glm::vec2::operator+=(v)); }
  Vector2& operator-=(const glm::vec2& v) { return static_cast<Vector2&>(glm::vec2::operator-=(v)); }
  Vector2& operator*=(const glm::vec2& v) { return static_cast<Vector2&>(glm::vec2::operator*=(v)); }
  Vector2& operator/=(const glm::vec2& v) { return static_cast<Vector2&>(glm::vec2::operator/=(v)); }
  Vector2& operator*=(float s) { return static_cast<Vector2&>(glm::vec2::operator*=(s)); }
  Vector2& operator/=(float s) { return static_cast<Vector2&>(glm::vec2::operator/=(s)); }

  float sqrMagnitude() const { return x * x + y * y; }
  float magnitude() const { return std::sqrt(sqrMagnitude()); }
  Vector2 normalized() const;
  void Normalize() { *this = normalized(); }

  static float Dot(const Vector2& a, const Vector2& b) { return a.x * b.x + a.y * b.y; }
  static float Distance(const Vector2& a, const Vector2& b) { return Vector2(b.x - a.x, b.y - a.y).magnitude(); }
  static Vector2 Lerp(const Vector2& a, const Vector2& b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
  static Vector2 LerpUnclamped(const Vector2& a, const Vector2& b, float t);
  static Vector2 MoveTowards(const Vector2& current, const Vector2& target, float maxDistanceDelta);
  static Vector2 Scale(const Vector2& a, const Vector2& b) { return {a.x * b.x, a.y * b.y}; }
  // Degrees, unsigned; SignedAngle is positive counter-clockwise (x right, y up).
  static float Angle(const Vector2& from, const Vector2& to);
  static float SignedAngle(const Vector2& from, const Vector2& to);
};

struct Vector3 : glm::vec3 {
  using glm::vec3::vec3;
  constexpr Vector3() : glm::vec3(0.f, 0.f, 0.f) {}
  constexpr Vector3(const glm::vec3& v) : glm::vec3(v) {}
  constexpr Vector3(float x, float y, float z) : glm::vec3(x, y, z) {}
  constexpr Vector3(float x, float y) : glm::vec3(x, y, 0.f) {}
  constexpr explicit Vector3(const glm::vec2& v) : glm::vec3(v.x, v.y, 0.f) {}

  static const Vector3 zero, one, up, down, left, right, forward, back;

  // glm's scalar compound operators are templates that would grab an engine vector as the scalar.
  Vector3& operator+=(const glm::vec3& v) { return static_cast<Vector3&>(glm::vec3::operator+=(v)); }
  Vector3& operator-=(const glm::vec3& v) { return static_cast<Vector3&>(glm::vec3::operator-=(v)); }
  Vector3& operator*=(const glm::vec3& v) { return static_cast<Vector3&>(glm::vec3::operator*=(v)); }
  Vector3& operator/=(const glm::vec3& v) { return static_cast<Vector3&>(glm::vec3::operator/=(v)); }
  Vector3& operator*=(float s) { return static_cast<Vector3&>(glm::vec3::operator*=(s)); }
  Vector3& operator/=(float s) { return static_cast<Vector3&>(glm::vec3::operator/=(s)); }

  float sqrMagnitude() const { return x * x + y * y + z * z; }
  float magnitude() const { return std::sqrt(sqrMagnitude()); }
  Vector3 normalized() const;
  void Normalize() { *this = normalized(); }

  static float Dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  static Vector3 Cross(const Vector3& a, const Vector3& b) { return glm::cross(glm::vec3(a), glm::vec3(b)); }
  static float Distance(const Vector3& a, const Vector3& b);
  static Vector3 Lerp(const Vector3& a, const Vector3& b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
  static Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t);
  // Interpolates direction along the arc and length linearly.
  static Vector3 Slerp(const Vector3& a, const Vector3& b, float t) { return SlerpUnclamped(a, b, Mathf::Clamp01(t)); }
  static Vector3 SlerpUnclamped(const Vector3& a, const Vector3& b, float t);
  static Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta);
  static Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& currentVelocity, float smoothTime,
                            float deltaTime, float maxSpeed = Mathf::Infinity);
  static Vector3 Reflect(const Vector3& inDirection, const Vector3& inNormal);
  static Vector3 Project(const Vector3& vector, const Vector3& onNormal);
  static Vector3 ProjectOnPlane(const Vector3& vector, const Vector3& planeNormal);
  // Degrees in [0, 180]; SignedAngle takes its sign from the side of axis the turn goes round.
  static float Angle(const Vector3& from, const Vector3& to);
  static float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis);
  static Vector3 Scale(const Vector3& a, const Vector3& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  static Vector3 Min(const Vector3& a, const Vector3& b) { return glm::min(glm::vec3(a), glm::vec3(b)); }
  static Vector3 Max(const Vector3& a, const Vector3& b) { return glm::max(glm::vec3(a), glm::vec3(b)); }
  static Vector3 ClampMagnitude(const Vector3& vector, float maxLength);
};

struct Vector4 : glm::vec4 {
  using glm::vec4::vec4;
  constexpr Vector4() : glm::vec4(0.f, 0.f, 0.f, 0.f) {}
  constexpr Vector4(const glm::vec4& v) : glm::vec4(v) {}
  constexpr Vector4(float x, float y, float z, float w) : glm::vec4(x, y, z, w) {}
  constexpr explicit Vector4(const glm::vec3& v, float w = 0.f) : glm::vec4(v, w) {}

  static const Vector4 zero, one;

  // glm's scalar compound operators are templates that would grab an engine vector as the scalar.
  Vector4& operator+=(const glm::vec4& v) { return static_cast<Vector4&>(glm::vec4::operator+=(v)); }
  Vector4& operator-=(const glm::vec4& v) { return static_cast<Vector4&>(glm::vec4::operator-=(v)); }
  Vector4& operator*=(const glm::vec4& v) { return static_cast<Vector4&>(glm::vec4::operator*=(v)); }
  Vector4& operator/=(const glm::vec4& v) { return static_cast<Vector4&>(glm::vec4::operator/=(v)); }
  Vector4& operator*=(float s) { return static_cast<Vector4&>(glm::vec4::operator*=(s)); }
  Vector4& operator/=(float s) { return static_cast<Vector4&>(glm::vec4::operator/=(s)); }

  float sqrMagnitude() const { return x * x + y * y + z * z + w * w; }
  float magnitude() const { return std::sqrt(sqrMagnitude()); }
  Vector4 normalized() const;
  void Normalize() { *this = normalized(); }

  static float Dot(const Vector4& a, const Vector4& b) { return glm::dot(glm::vec4(a), glm::vec4(b)); }
  static float Distance(const Vector4& a, const Vector4& b) { return Vector4(glm::vec4(b) - glm::vec4(a)).magnitude(); }
  static Vector4 Lerp(const Vector4& a, const Vector4& b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
  static Vector4 LerpUnclamped(const Vector4& a, const Vector4& b, float t);
  static Vector4 MoveTowards(const Vector4& current, const Vector4& target, float maxDistanceDelta);
  static Vector4 Scale(const Vector4& a, const Vector4& b) { return glm::vec4(a) * glm::vec4(b); }
};

// Our overloads take exact engine types so they beat glm's templates, which need a derived-to-base
// conversion; the mixed ones keep expressions with plain glm values unambiguous.
#define ENGINE_VECTOR_OPERATORS(V, B)                                                               \
  inline V operator+(const V& a, const V& b) { return B(a) + B(b); }                                \
  inline V operator+(const V& a, const B& b) { return B(a) + b; }                                   \
  inline V operator+(const B& a, const V& b) { return a + B(b); }                                   \
  inline V operator-(const V& a, const V& b) { return B(a) - B(b); }                                \
  inline V operator-(const V& a, const B& b) { return B(a) - b; }                                   \
  inline V operator-(const B& a, const V& b) { return a - B(b); }                                   \
  inline V operator*(const V& a, const V& b) { return B(a) * B(b); }                                \
  inline V operator*(const V& a, const B& b) { return B(a) * b; }                                   \
  inline V operator*(const B& a, const V& b) { return a * B(b); }                                   \
  inline V operator*(const V& a, float s) { return B(a) * s; }                                      \
  inline V operator*(float s, const V& a) { return s * B(a); }                                      \
  inline V operator/(const V& a, const V& b) { return B(a) / B(b); }                                \
  inline V operator/(const V& a, const B& b) { return B(a) / b; }                                   \
  inline V operator/(const B& a, const V& b) { return a / B(b); }                                   \
  inline V operator/(const V& a, float s) { return B(a) / s; }                                      \
  inline V operator-(const V& a) { return -B(a); }                                                  \
  inline bool operator==(const V& a, const V& b) { return V(B(a) - B(b)).sqrMagnitude() < 1e-10f; } \
  inline bool operator==(const V& a, const B& b) { return a == V(b); }                              \
  inline bool operator==(const B& a, const V& b) { return V(a) == b; }                              \
  inline bool operator!=(const V& a, const V& b) { return !(a == b); }                              \
  inline bool operator!=(const V& a, const B& b) { return !(a == V(b)); }                           \
  inline bool operator!=(const B& a, const V& b) { return !(V(a) == b); }

ENGINE_VECTOR_OPERATORS(Vector2, glm::vec2)
ENGINE_VECTOR_OPERATORS(Vector3, glm::vec3)
ENGINE_VECTOR_OPERATORS(Vector4, glm::vec4)
#undef ENGINE_VECTOR_OPERATORS

// Left-handed, Y up, Z forward; a positive angle turns clockwise when looking along the axis.
struct Quaternion : glm::quat {
  // glm's own constructors are not inherited: its implicit one from a vector of radians would
  // turn any Vector3 into a rotation silently.
  constexpr Quaternion() : glm::quat(1.f, 0.f, 0.f, 0.f) {}
  constexpr Quaternion(const glm::quat& q) : glm::quat(q) {}
  // Same (w, x, y, z) order as glm; prefer FromXYZW where the order could be misread.
  constexpr Quaternion(float w, float x, float y, float z) : glm::quat(w, x, y, z) {}
  static constexpr Quaternion FromXYZW(float x, float y, float z, float w) { return {w, x, y, z}; }

  static const Quaternion identity;

  // Declared here because glm's scalar *= template would take a quaternion as the scalar.
  Quaternion& operator*=(const glm::quat& q) { return *this = glm::quat(*this) * q; }

  // Degrees; Z is applied first, then X, then Y.
  static Quaternion Euler(float x, float y, float z);
  static Quaternion Euler(const Vector3& euler) { return Euler(euler.x, euler.y, euler.z); }
  // Each component in [0, 360); at ±90 pitch the roll is folded into the yaw.
  Vector3 eulerAngles() const;

  static Quaternion AngleAxis(float degrees, const Vector3& axis);
  void ToAngleAxis(float& degrees, Vector3& axis) const;
  static Quaternion LookRotation(const Vector3& forward, const Vector3& upwards = Vector3::up);
  static Quaternion FromToRotation(const Vector3& fromDirection, const Vector3& toDirection);

  static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
  }
  static Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
  static Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
  }
  static Quaternion LerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
  static Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta);

  static float Angle(const Quaternion& a, const Quaternion& b);
  static float Dot(const Quaternion& a, const Quaternion& b) { return glm::dot(glm::quat(a), glm::quat(b)); }
  static Quaternion Inverse(const Quaternion& rotation) { return glm::inverse(glm::quat(rotation)); }
  // A zero quaternion normalises to identity rather than NaN.
  static Quaternion Normalize(const Quaternion& q);
  Quaternion normalized() const { return Normalize(*this); }
};

inline Quaternion operator*(const Quaternion& a, const Quaternion& b) { return glm::quat(a) * glm::quat(b); }
inline Quaternion operator*(const Quaternion& a, const glm::quat& b) { return glm::quat(a) * b; }
inline Quaternion operator*(const glm::quat& a, const Quaternion& b) { return a * glm::quat(b); }
inline Vector3 operator*(const Quaternion& q, const Vector3& v) { return glm::quat(q) * glm::vec3(v); }
inline Vector3 operator*(const Quaternion& q, const glm::vec3& v) { return glm::quat(q) * v; }
inline Vector3 operator*(const glm::quat& q, const Vector3& v) { return q * glm::vec3(v); }
// q and -q are the same rotation, hence the absolute value.
inline bool operator==(const Quaternion& a, const Quaternion& b) {
  return std::fabs(Quaternion::Dot(a, b)) > 1.f - 1e-6f;
}
inline bool operator==(const Quaternion& a, const glm::quat& b) { return a == Quaternion(b); }
inline bool operator==(const glm::quat& a, const Quaternion& b) { return Quaternion(a) == b; }
inline bool operator!=(const Quaternion& a, const Quaternion& b) { return !(a == b); }
inline bool operator!=(const Quaternion& a, const glm::quat& b) { return !(a == Quaternion(b)); }
inline bool operator!=(const glm::quat& a, const Quaternion& b) { return !(Quaternion(a) == b); }

// Column-major like glm: (*this)[c][r] is column c, row r; column 3 holds the translation.
struct Matrix4x4 : glm::mat4 {
  using glm::mat4::mat4;
  constexpr Matrix4x4() : glm::mat4(1.f) {}
  constexpr Matrix4x4(const glm::mat4& m) : glm::mat4(m) {}

  static const Matrix4x4 identity, zero;

  // Declared here because glm's scalar *= template would take a matrix as the scalar.
  Matrix4x4& operator*=(const glm::mat4& m) { return *this = glm::mat4(*this) * m; }

  static Matrix4x4 TRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale);
  static Matrix4x4 Translate(const Vector3& position);
  static Matrix4x4 Rotate(const Quaternion& rotation);
  static Matrix4x4 Scale(const Vector3& scale);

  Matrix4x4 inverse() const { return glm::inverse(glm::mat4(*this)); }
  Matrix4x4 transpose() const { return glm::transpose(glm::mat4(*this)); }
  float determinant() const { return glm::determinant(glm::mat4(*this)); }

  // Full projective transform, divided by w.
  Vector3 MultiplyPoint(const Vector3& point) const;
  // Affine transform: ignores the bottom row, which is faster for TRS matrices.
  Vector3 MultiplyPoint3x4(const Vector3& point) const;
  // Rotation and scale only.
  Vector3 MultiplyVector(const Vector3& vector) const;

  Vector4 GetColumn(int index) const { return (*this)[index]; }
  Vector4 GetRow(int index) const;
  void SetColumn(int index, const Vector4& column) { (*this)[index] = column; }
  void SetRow(int index, const Vector4& row);
  Vector3 GetPosition() const { return Vector3((*this)[3].x, (*this)[3].y, (*this)[3].z); }
};

inline Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) { return glm::mat4(a) * glm::mat4(b); }
inline Matrix4x4 operator*(const Matrix4x4& a, const glm::mat4& b) { return glm::mat4(a) * b; }
inline Matrix4x4 operator*(const glm::mat4& a, const Matrix4x4& b) { return a * glm::mat4(b); }
// glm's matrix-vector operator deduces only from the matrix, so one overload is enough here.
inline Vector4 operator*(const Matrix4x4& m, const glm::vec4& v) { return glm::mat4(m) * v; }

}  // namespace engine
