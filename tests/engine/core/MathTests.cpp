/*
 * Checks the engine's value types: scalar helpers, vectors, quaternions, matrices, colours, the
 * random generator and Guid. Most tests are tables of inputs and expected results walked by one
 * loop, with SCOPED_TRACE naming the row that failed. Near and SameRotation supply the tolerant
 * comparisons, and the PrintTo functions make their messages readable. The Random tests share one
 * global generator, so they call InitState before drawing to stay repeatable.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <climits>
#include <cmath>
#include <functional>
#include <limits>
#include <ostream>
#include <set>
#include <string>
#include <type_traits>
#include <unordered_set>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"

namespace engine {

// Readable failure messages; static so another test file may define its own.
[[maybe_unused]] static void PrintTo(const Vector2& v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ")"; }
// GoogleTest finds PrintTo by argument-dependent lookup, so these functions have to stay in the
// namespace of the types they print. The attribute silences warnings about static functions that a
// build may not use.
[[maybe_unused]] static void PrintTo(const Vector3& v, std::ostream* os) {
  *os << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}
[[maybe_unused]] static void PrintTo(const Vector4& v, std::ostream* os) {
  *os << "(" << v.x << ", " << v.y << ", " << v.z << ", " << v.w << ")";
}
// Prints the raw components and the Euler angles together, since q and -q are the same rotation
// and the four numbers alone can look like a mismatch.
[[maybe_unused]] static void PrintTo(const Quaternion& q, std::ostream* os) {
  Vector3 e = q.eulerAngles();
  *os << "xyzw(" << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ") euler(" << e.x << ", " << e.y << ", " << e.z
      << ")";
}
[[maybe_unused]] static void PrintTo(const Color& c, std::ostream* os) {
  *os << "rgba(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}
// The channels are bytes, which a stream would print as characters without the casts to int.
[[maybe_unused]] static void PrintTo(const Color32& c, std::ostream* os) {
  *os << "rgba32(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ", " << int(c.a) << ")";
}
[[maybe_unused]] static void PrintTo(const Guid& g, std::ostream* os) { *os << g.ToString(); }

}  // namespace engine

namespace {

using namespace engine;

// Compares by distance, so the tolerance covers the error of the whole vector and not of one
// component. A NaN in either vector makes the comparison false and so counts as a failure.
testing::AssertionResult Near(const Vector3& actual, const Vector3& expected, float tolerance = 1e-4f) {
  if (Vector3::Distance(actual, expected) <= tolerance) return testing::AssertionSuccess();
  return testing::AssertionFailure() << testing::PrintToString(actual) << " is not within " << tolerance << " of "
                                     << testing::PrintToString(expected);
}

// Leans on the engine's own quaternion ==, which accepts q and -q as equal. AngleAndEquality below
// checks that operator, so look there first if many rotation tests fail together.
testing::AssertionResult SameRotation(const Quaternion& actual, const Quaternion& expected) {
  if (actual == expected) return testing::AssertionSuccess();
  return testing::AssertionFailure() << testing::PrintToString(actual) << " is not the rotation "
                                     << testing::PrintToString(expected) << " (apart by "
                                     << Quaternion::Angle(actual, expected) << " degrees)";
}

// Zero is allowed and 360 is not. The condition is written as a negated "in range" so that a NaN
// is rejected, as "out of range" comparisons would let it through.
bool InDegreeRange(const Vector3& euler) {
  for (int i = 0; i < 3; ++i)
    if (!(euler[i] >= 0.f && euler[i] < 360.f)) return false;
  return true;
}

// Exact halves go to the even neighbour, so 2.5 gives 2 while 3.5 gives 4, and -2.5 gives -2.
// std::round would give 3 and -3 instead. Floor and ceil are checked on the same rows to pin the
// direction for negatives: -0.51 floors to -1 and its ceiling is 0.
TEST(MathfTest, RoundingHalvesGoToEven) {
  struct Case {
    float value;
    int round, floor, ceil;
  };
  const Case cases[] = {
      {0.5f, 0, 0, 1},   {1.5f, 2, 1, 2},     {2.5f, 2, 2, 3},     {3.5f, 4, 3, 4},
      {-0.5f, 0, -1, 0}, {-1.5f, -2, -2, -1}, {-2.5f, -2, -3, -2}, {0.49f, 0, 0, 1},
      {0.51f, 1, 0, 1},  {-0.51f, -1, -1, 0}, {7.f, 7, 7, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(Mathf::RoundToInt(c.value), c.round);
    EXPECT_EQ(Mathf::Round(c.value), static_cast<float>(c.round));
    EXPECT_EQ(Mathf::FloorToInt(c.value), c.floor);
    EXPECT_EQ(Mathf::CeilToInt(c.value), c.ceil);
  }
}

// There is no zero result: both zeros count as positive. There is no dead zone either, as -1e-30
// already gives -1.
TEST(MathfTest, SignOfZeroIsPlusOne) {
  const std::pair<float, float> cases[] = {{0.f, 1.f}, {-0.f, 1.f}, {3.f, 1.f}, {-2.f, -1.f}, {-1e-30f, -1.f}};
  for (auto [value, sign] : cases) {
    SCOPED_TRACE(value);
    EXPECT_EQ(Mathf::Sign(value), sign);
  }
}

// The tolerance grows with the size of the numbers: at one million a gap of 0.5 still counts as
// equal and a gap of 2 does not, while at 1 a gap of 0.00001 is already too much. Near zero only a
// tiny fixed floor remains, which accepts 1e-45 and refuses 1e-30.
TEST(MathfTest, ApproximatelyIsRelativeWithATinyAbsoluteFloor) {
  struct Case {
    float a, b;
    bool same;
  };
  const Case cases[] = {
      {1.f, 1.f + 1e-7f, true}, {1.f, 1.00001f, false}, {1e6f, 1e6f + 0.5f, true}, {1e6f, 1e6f + 2.f, false},
      {0.f, 1e-45f, true},      {0.f, 1e-30f, false},   {-1.f, 1.f, false},        {-3.f, -3.f, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.a << " vs " << c.b);
    EXPECT_EQ(Mathf::Approximately(c.a, c.b), c.same);
    // Swapping the arguments must not change the answer, so the tolerance can't depend on just the
    // first one.
    EXPECT_EQ(Mathf::Approximately(c.b, c.a), c.same);
  }
}

// Runs the same numbers through the scalar, vector and colour versions so that they can't drift
// apart. For 10 to 0 at t = 1.5 the unclamped result is 10 + (0 - 10) * 1.5 = -5, while the
// clamped one stops at the end value 0.
TEST(MathfTest, LerpClampsAndLerpUnclampedExtrapolates) {
  struct Case {
    float a, b, t, lerp, unclamped;
  };
  const Case cases[] = {
      {0.f, 10.f, 0.5f, 5.f, 5.f},  {0.f, 10.f, -1.f, 0.f, -10.f},  {0.f, 10.f, 2.f, 10.f, 20.f},
      {10.f, 0.f, 1.5f, 0.f, -5.f}, {-4.f, 4.f, 0.25f, -2.f, -2.f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.a << " -> " << c.b << " at " << c.t);
    EXPECT_FLOAT_EQ(Mathf::Lerp(c.a, c.b, c.t), c.lerp);
    EXPECT_FLOAT_EQ(Mathf::LerpUnclamped(c.a, c.b, c.t), c.unclamped);
    EXPECT_TRUE(Near(Vector3::Lerp(Vector3(c.a, 0.f, 0.f), Vector3(c.b, 0.f, 0.f), c.t), Vector3(c.lerp, 0.f, 0.f)));
    EXPECT_TRUE(Near(Vector3::LerpUnclamped(Vector3(c.a, 0.f, 0.f), Vector3(c.b, 0.f, 0.f), c.t),
                     Vector3(c.unclamped, 0.f, 0.f)));
    EXPECT_EQ(Color::Lerp(Color(c.a, 0.f, 0.f), Color(c.b, 0.f, 0.f), c.t), Color(c.lerp, 0.f, 0.f));
    // Colour channels are not limited to 0..1 here: the rows expect values such as -10 and 20 to
    // come through unchanged.
    EXPECT_EQ(Color::LerpUnclamped(Color(c.a, 0.f, 0.f), Color(c.b, 0.f, 0.f), c.t), Color(c.unclamped, 0.f, 0.f));
  }
}

// InverseLerp also works on a falling range: 2.5 between 10 and 0 gives (2.5 - 10) / (0 - 10) =
// 0.75. When both ends are equal the answer is 0, even for a value outside, where a plain division
// would give NaN or infinity.
TEST(MathfTest, InverseLerpAndSmoothStep) {
  struct Case {
    float a, b, value, inverse;
  };
  const Case cases[] = {
      {0.f, 10.f, 5.f, 0.5f},   {0.f, 10.f, 15.f, 1.f}, {0.f, 10.f, -3.f, 0.f},
      {10.f, 0.f, 2.5f, 0.75f}, {4.f, 4.f, 4.f, 0.f},   {4.f, 4.f, 9.f, 0.f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.a << ", " << c.b << ", " << c.value);
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(c.a, c.b, c.value), c.inverse);
  }
  // The curve is t * t * (3 - 2t) with t clamped. At t = 0.25 that is 0.0625 * 2.5 = 0.15625, and
  // times 10 it gives 1.5625. The row with t = 3 shows the clamp.
  const std::pair<float, float> steps[] = {{0.f, 0.f}, {0.25f, 1.5625f}, {0.5f, 5.f}, {1.f, 10.f}, {3.f, 10.f}};
  for (auto [t, value] : steps) EXPECT_FLOAT_EQ(Mathf::SmoothStep(0.f, 10.f, t), value) << t;
}

// Repeat keeps the result in [0, length), so 3 with length 3 becomes 0, and -4 becomes -4 + 6 = 2,
// where fmod would give -1. PingPong has a period of twice the length: 4 with length 3 is one past
// the turning point and comes back to 2. At exactly 3 it reaches the top and returns 3.
TEST(MathfTest, RepeatAndPingPongWrapNegativesToo) {
  struct Case {
    float t, length, repeat, pingPong;
  };
  const Case cases[] = {
      {0.f, 3.f, 0.f, 0.f},     {1.f, 3.f, 1.f, 1.f},        {3.f, 3.f, 0.f, 3.f},  {4.f, 3.f, 1.f, 2.f},
      {5.5f, 3.f, 2.5f, 0.5f},  {6.f, 3.f, 0.f, 0.f},        {-1.f, 3.f, 2.f, 1.f}, {-4.f, 3.f, 2.f, 2.f},
      {-0.5f, 1.f, 0.5f, 0.5f}, {370.f, 360.f, 10.f, 350.f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "t=" << c.t << " length=" << c.length);
    EXPECT_FLOAT_EQ(Mathf::Repeat(c.t, c.length), c.repeat);
    EXPECT_FLOAT_EQ(Mathf::PingPong(c.t, c.length), c.pingPong);
  }
}

// The difference is wrapped into the half turn on either side. From 0 to 181 the short way is
// -179, and from 1080 to 45 the whole turns drop out and leave 45. An exact half turn from 0 to
// 180 is expected as +180, not -180.
TEST(MathfTest, DeltaAngleIsTheShortSignedWay) {
  struct Case {
    float current, target, delta;
  };
  const Case cases[] = {
      {0.f, 90.f, 90.f},    {90.f, 0.f, -90.f}, {350.f, 10.f, 20.f},   {10.f, 350.f, -20.f}, {0.f, 180.f, 180.f},
      {0.f, 181.f, -179.f}, {0.f, 720.f, 0.f},  {-190.f, 0.f, -170.f}, {1080.f, 45.f, 45.f}, {-45.f, 45.f, 90.f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.current << " -> " << c.target);
    float delta = Mathf::DeltaAngle(c.current, c.target);
    EXPECT_NEAR(delta, c.delta, 1e-4f);
    EXPECT_GE(delta, -180.f);
    EXPECT_LE(delta, 180.f);
  }
}

// The results are computed while the table is built, and the loop only compares them. From 0 to
// 270 the short way is -90 degrees, so half of it is -45, listed as 315.
TEST(MathfTest, AngleInterpolationCrossesZeroTheShortWay) {
  struct Case {
    const char* name;
    float result, expected;
  };
  const Case cases[] = {
      {"LerpAngle 350->10 half", Mathf::LerpAngle(350.f, 10.f, 0.5f), 0.f},
      {"LerpAngle 10->350 half", Mathf::LerpAngle(10.f, 350.f, 0.5f), 0.f},
      {"LerpAngle 0->270 half", Mathf::LerpAngle(0.f, 270.f, 0.5f), 315.f},
      {"LerpAngle 170->-170 half", Mathf::LerpAngle(170.f, -170.f, 0.5f), 180.f},
      {"LerpAngle clamps t", Mathf::LerpAngle(0.f, 90.f, 2.f), 90.f},
      {"MoveTowardsAngle 350->10 by 5", Mathf::MoveTowardsAngle(350.f, 10.f, 5.f), 355.f},
      {"MoveTowardsAngle 350->10 by 30", Mathf::MoveTowardsAngle(350.f, 10.f, 30.f), 10.f},
      {"MoveTowardsAngle 10->350 by 5", Mathf::MoveTowardsAngle(10.f, 350.f, 5.f), 5.f},
      {"MoveTowards 0->10 by 3", Mathf::MoveTowards(0.f, 10.f, 3.f), 3.f},
      {"MoveTowards 10->0 by 3", Mathf::MoveTowards(10.f, 0.f, 3.f), 7.f},
      {"MoveTowards 0->10 by 20", Mathf::MoveTowards(0.f, 10.f, 20.f), 10.f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Angles are compared modulo 360.
    EXPECT_NEAR(Mathf::DeltaAngle(c.result, c.expected), 0.f, 1e-4f) << c.result;
  }
}

TEST(MathfTest, SmoothDampFollowsTheSpringFormula) {
  // Reference values computed independently in double precision from the damped-spring formula.
  struct Case {
    float current, target, velocity, smoothTime, deltaTime, maxSpeed;
    float steps[3][2];
  };
  const Case cases[] = {
      {0.f,
       10.f,
       0.f,
       0.3f,
       0.02f,
       Mathf::Infinity,
       {{0.079571f, 7.780729f}, {0.294723f, 13.621441f}, {0.610415f, 17.884925f}}},
      {0.f, 10.f, 0.f, 0.3f, 0.02f, 5.f, {{0.011936f, 1.167109f}, {0.044303f, 2.052503f}, {0.092172f, 2.724181f}}},
      {5.f,
       -5.f,
       2.f,
       1.f,
       0.1f,
       Mathf::Infinity,
       {{4.991155f, -1.965473f}, {4.657712f, -4.560586f}, {4.117499f, -6.151566f}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.current << " -> " << c.target << " maxSpeed " << c.maxSpeed);
    float current = c.current;
    float velocity = c.velocity;
    for (const auto& step : c.steps) {
      current = Mathf::SmoothDamp(current, c.target, velocity, c.smoothTime, c.deltaTime, c.maxSpeed);
      EXPECT_NEAR(current, step[0], 1e-4f);
      // The velocities are much larger than the position changes, so they get a wider tolerance.
      EXPECT_NEAR(velocity, step[1], 1e-3f);
    }
  }
}

// The rows push the function to where a step could pass the target: a high starting speed, a time
// step ten times the smoothing time, and a smoothing time of 0, which must not end in a division
// by zero.
TEST(MathfTest, SmoothDampNeverOvershoots) {
  struct Case {
    float current, target, velocity, smoothTime, deltaTime;
  };
  const Case cases[] = {
      {0.f, 1.f, 100.f, 0.1f, 0.1f},
      {0.f, 1.f, 0.f, 0.05f, 0.5f},
      {10.f, -3.f, -40.f, 0.2f, 0.05f},
      {0.f, 5.f, 0.f, 0.f, 0.02f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.current << " -> " << c.target << " v=" << c.velocity);
    // Multiplying by the sign of the travel makes one check serve rising and falling rows: the
    // product stays at or below zero as long as the target has not been passed.
    float direction = Mathf::Sign(c.target - c.current);
    float current = c.current;
    float velocity = c.velocity;
    for (int i = 0; i < 200; ++i) {
      current = Mathf::SmoothDamp(current, c.target, velocity, c.smoothTime, c.deltaTime);
      ASSERT_LE((current - c.target) * direction, 0.f) << "step " << i;
    }
    EXPECT_NEAR(current, c.target, 1e-3f);
  }
  // A step that would pass the target lands on it and stops.
  float stopped = 100.f;
  // The comparison is exact on purpose: the step has to return the target itself and clear the
  // velocity, or the leftover speed of 100 would carry on into the next call.
  EXPECT_EQ(Mathf::SmoothDamp(0.f, 1.f, stopped, 0.1f, 0.1f), 1.f);
  EXPECT_EQ(stopped, 0.f);
  // An angle heads through 360 rather than back round the long way.
  float velocity = 0.f;
  // From 350 to 10 the short way is 20 degrees upwards. The result may therefore rise past 350,
  // while the long way round would lower it and give a negative velocity.
  float angle = Mathf::SmoothDampAngle(350.f, 10.f, velocity, 0.3f, 0.1f);
  EXPECT_GT(angle, 350.f);
  EXPECT_GT(velocity, 0.f);
}

// Zero and negative numbers are not powers of two and give 0 for the other two functions. The
// closest power for 5 is 4, being one away against three for 8. For 6 both are two away, and the
// tie goes up to 8.
TEST(MathfTest, PowersOfTwo) {
  struct Case {
    int value;
    bool isPower;
    int next, closest;
  };
  const Case cases[] = {
      {0, false, 0, 0}, {1, true, 1, 1},  {2, true, 2, 2},          {3, false, 4, 4},          {5, false, 8, 4},
      {6, false, 8, 8}, {7, false, 8, 8}, {1024, true, 1024, 1024}, {1025, false, 2048, 1024}, {-4, false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(Mathf::IsPowerOfTwo(c.value), c.isPower);
    EXPECT_EQ(Mathf::NextPowerOfTwo(c.value), c.next);
    EXPECT_EQ(Mathf::ClosestPowerOfTwo(c.value), c.closest);
  }
}

TEST(MathfTest, MinMaxOfLists) {
  EXPECT_EQ(Mathf::Min({3.f, -1.f, 2.f}), -1.f);
  EXPECT_EQ(Mathf::Max({3.f, -1.f, 2.f}), 3.f);
  EXPECT_EQ(Mathf::Min({4, 9, -7}), -7);
  // An empty list gives 0 and not an error. The list type is spelled out because empty braces
  // carry no element type to choose an overload by.
  EXPECT_EQ(Mathf::Max(std::initializer_list<int>{}), 0);
}

TEST(MathfTest, PerlinNoiseIsSmoothRepeatableAndInUnitRange) {
  // Started at the opposite ends of the range so that the samples replace them. The two checks
  // after the loops need real spread in the values, since a function that returned a constant 0.5
  // would pass everything inside the loops.
  float lowest = 1.f, highest = 0.f;
  for (int i = -50; i < 50; ++i) {
    for (int j = -50; j < 50; ++j) {
      // The fractional factors place the samples at many positions inside the noise cells, and the
      // negative indices cover negative coordinates as well.
      float x = i * 0.137f, y = j * 0.291f;
      float n = Mathf::PerlinNoise(x, y);
      ASSERT_GE(n, 0.f);
      ASSERT_LE(n, 1.f);
      ASSERT_EQ(n, Mathf::PerlinNoise(x, y));
      // Continuous: a tiny step moves the value only a little.
      ASSERT_LT(std::fabs(Mathf::PerlinNoise(x + 1e-3f, y) - n), 0.01f);
      lowest = Mathf::Min(lowest, n);
      highest = Mathf::Max(highest, n);
    }
  }
  EXPECT_LT(lowest, 0.3f);
  EXPECT_GT(highest, 0.7f);
}

// Two vectors are equal when their squared distance is below 1e-10, which means a distance below
// 1e-5. An offset of 8e-6 squares to 6.4e-11 and is equal, and 1.2e-5 squares to 1.44e-10 and is
// not. Three offsets of 5e-6 add up to 7.5e-11, so the sum decides and not a single component.
TEST(VectorTest, EqualityUsesSquaredDistanceBelow1e10) {
  struct Case {
    Vector3 a, b;
    bool equal;
  };
  const Case cases[] = {
      {{1.f, 2.f, 3.f}, {1.f, 2.f, 3.000001f}, true}, {{1.f, 2.f, 3.f}, {1.f, 2.f, 3.00002f}, false},
      {{0.f, 0.f, 0.f}, {8e-6f, 0.f, 0.f}, true},     {{0.f, 0.f, 0.f}, {1.2e-5f, 0.f, 0.f}, false},
      {{0.f, 0.f, 0.f}, {5e-6f, 5e-6f, 5e-6f}, true}, {{-1.f, 0.f, 0.f}, {1.f, 0.f, 0.f}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << testing::PrintToString(c.a) << " vs " << testing::PrintToString(c.b));
    // Our non-template operators must win over glm's exact component comparison.
    EXPECT_EQ(c.a == c.b, c.equal);
    EXPECT_EQ(c.a != c.b, !c.equal);
    // The mixed forms with a glm vector on either side must pick the tolerant operator too. If
    // overload resolution fell back to glm, rows that are nearly equal would fail here.
    EXPECT_EQ(c.a == glm::vec3(c.b), c.equal);
    EXPECT_EQ(glm::vec3(c.a) == c.b, c.equal);
    // The 2D, 4D and colour types are fed from the same rows. Dropping y is harmless, because the
    // one row with a nonzero difference in y stays below the limit without it.
    EXPECT_EQ(Vector2(c.a.x, c.a.z) == Vector2(c.b.x, c.b.z), c.equal);
    EXPECT_EQ(Vector4(c.a.x, c.a.y, c.a.z, 1.f) == Vector4(c.b.x, c.b.y, c.b.z, 1.f), c.equal);
    EXPECT_EQ(Color(c.a.x, c.a.y, c.a.z) == Color(c.b.x, c.b.y, c.b.z), c.equal);
  }
}

TEST(VectorTest, ArithmeticStaysInEngineTypes) {
  Vector3 a(1.f, 2.f, 3.f);
  glm::vec3 g(1.f, 1.f, 1.f);
  // The result types matter beyond style: an expression that decayed to a glm type would lose the
  // engine's methods and its tolerant ==. These checks run at compile time, so a break shows as a
  // build error and not as a failed test.
  static_assert(std::is_same_v<decltype(a + a), Vector3>);
  static_assert(std::is_same_v<decltype(a - g), Vector3>);
  static_assert(std::is_same_v<decltype(g * a), Vector3>);
  static_assert(std::is_same_v<decltype(a * 2.f), Vector3>);
  static_assert(std::is_same_v<decltype(2.f * a), Vector3>);
  static_assert(std::is_same_v<decltype(a / 2.f), Vector3>);
  static_assert(std::is_same_v<decltype(-a), Vector3>);
  static_assert(std::is_same_v<decltype(Quaternion::identity * a), Vector3>);
  static_assert(std::is_same_v<decltype(Quaternion::identity * Quaternion::identity), Quaternion>);
  static_assert(std::is_same_v<decltype(Matrix4x4::identity * Matrix4x4::identity), Matrix4x4>);
  EXPECT_EQ((a + g).magnitude(), Vector3(2.f, 3.f, 4.f).magnitude());
  EXPECT_EQ(-a * 2.f, Vector3(-2.f, -4.f, -6.f));
  EXPECT_EQ(Vector3(), Vector3::zero);
  EXPECT_EQ(Vector3(4.f, 5.f), Vector3(4.f, 5.f, 0.f));
  EXPECT_EQ(Vector2(a), Vector2(1.f, 2.f));
  // Compound assignment takes the vector as a vector, not as glm's templated scalar.
  Vector3 sum;
  // Traced through: a is (1, 2, 3), minus ones gives (0, 1, 2), times a gives (0, 2, 6), doubled
  // gives (0, 4, 12), and divided by (2, 2, 4) gives (0, 2, 3).
  sum += a;
  sum -= g;
  sum *= a;
  sum *= 2.f;
  sum /= Vector3(2.f, 2.f, 4.f);
  EXPECT_EQ(sum, Vector3(0.f, 2.f, 3.f));
  Quaternion turn = Quaternion::Euler(0.f, 45.f, 0.f);
  // Two yaws of 45 degrees add up to a quarter turn, which takes forward to right.
  turn *= Quaternion::Euler(0.f, 45.f, 0.f);
  EXPECT_EQ(turn * Vector3::forward, Vector3::right);
  Matrix4x4 moved = Matrix4x4::Translate(Vector3::up);
  moved *= Matrix4x4::Translate(Vector3::right);
  EXPECT_EQ(moved.GetPosition(), Vector3(1.f, 1.f, 0.f));
}

TEST(VectorTest, Vector3Helpers) {
  struct Case {
    const char* name;
    Vector3 result, expected;
  };
  // Slerp treats direction and length apart: from length 1 to length 3 at half way the length is 2
  // and the direction 45 degrees, hence (√2, 0, √2). Between opposite vectors the turning plane is
  // open, so that row compares just the magnitude, packed into x. The Vector2 and Vector4 results
  // are packed into a Vector3 in the same way to fit the table. Zero or tiny input to Project and
  // normalized must give zero, not NaN.
  const Case cases[] = {
      {"Cross right x up is forward (left-handed)", Vector3::Cross(Vector3::right, Vector3::up), Vector3::forward},
      {"Project onto an unnormalised axis", Vector3::Project({3.f, 4.f, 5.f}, {0.f, 2.f, 0.f}), {0.f, 4.f, 0.f}},
      {"Project onto zero is zero", Vector3::Project({3.f, 4.f, 5.f}, Vector3::zero), Vector3::zero},
      {"ProjectOnPlane removes the normal part",
       Vector3::ProjectOnPlane({3.f, 4.f, 5.f}, Vector3::up),
       {3.f, 0.f, 5.f}},
      {"Reflect off the floor", Vector3::Reflect({1.f, -2.f, 0.f}, Vector3::up), {1.f, 2.f, 0.f}},
      {"ClampMagnitude shortens", Vector3::ClampMagnitude({0.f, 3.f, 4.f}, 2.5f), {0.f, 1.5f, 2.f}},
      {"ClampMagnitude keeps short vectors", Vector3::ClampMagnitude({0.f, 1.f, 1.f}, 2.f), {0.f, 1.f, 1.f}},
      {"MoveTowards steps by max distance",
       Vector3::MoveTowards(Vector3::zero, {0.f, 0.f, 10.f}, 3.f),
       {0.f, 0.f, 3.f}},
      {"MoveTowards stops on target", Vector3::MoveTowards(Vector3::zero, {0.f, 0.f, 10.f}, 30.f), {0.f, 0.f, 10.f}},
      {"normalized of a tiny vector is zero", Vector3(1e-6f, 0.f, 0.f).normalized(), Vector3::zero},
      {"normalized has unit length", Vector3(0.f, -3.f, 4.f).normalized(), {0.f, -0.6f, 0.8f}},
      {"Scale is per component", Vector3::Scale({1.f, 2.f, 3.f}, {2.f, 0.f, -1.f}), {2.f, 0.f, -3.f}},
      {"Min and Max are per component",
       Vector3::Min({1.f, 5.f, -2.f}, {3.f, 0.f, -1.f}) + Vector3::Max({1.f, 5.f, -2.f}, {3.f, 0.f, -1.f}),
       {4.f, 5.f, -3.f}},
      {"Slerp turns the direction and lerps length", Vector3::Slerp(Vector3::right, {0.f, 0.f, 3.f}, 0.5f),
       Vector3(std::sqrt(2.f), 0.f, std::sqrt(2.f))},
      {"Slerp between opposites stays on the sphere",
       Vector3(Vector3::Slerp(Vector3::right, Vector3::left, 0.5f).magnitude(), 0.f, 0.f), Vector3::right},
      {"Vector2 MoveTowards", Vector3(Vector2::MoveTowards(Vector2::zero, {3.f, 4.f}, 2.5f)), {1.5f, 2.f, 0.f}},
      {"Vector4 normalized",
       Vector3(Vector4(0.f, 0.f, 3.f, 4.f).normalized().z, Vector4(0.f, 0.f, 3.f, 4.f).normalized().w, 0.f),
       {0.6f, 0.8f, 0.f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(Near(c.result, c.expected, 1e-5f));
  }
}

// Angle is unsigned, and SignedAngle takes its sign from the given axis: about up, forward to
// right is +90 and forward to left is -90. A zero vector has no direction, and the expected answer
// is 0.
TEST(VectorTest, AnglesInDegrees) {
  struct Case {
    Vector3 from, to;
    float unsignedAngle, signedAboutUp;
  };
  const Case cases[] = {
      {Vector3::forward, Vector3::right, 90.f, 90.f},  {Vector3::forward, Vector3::left, 90.f, -90.f},
      {Vector3::forward, Vector3::back, 180.f, 180.f}, {Vector3::up, {0.f, 5.f, 0.f}, 0.f, 0.f},
      {Vector3::zero, Vector3::up, 0.f, 0.f},          {{1.f, 0.f, 1.f}, Vector3::forward, 45.f, -45.f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << testing::PrintToString(c.from) << " -> " << testing::PrintToString(c.to));
    EXPECT_NEAR(Vector3::Angle(c.from, c.to), c.unsignedAngle, 1e-3f);
    EXPECT_NEAR(Vector3::SignedAngle(c.from, c.to, Vector3::up), c.signedAboutUp, 1e-3f);
  }
  // In 2D there is no axis argument, and turning from right to up counts as positive.
  EXPECT_NEAR(Vector2::SignedAngle(Vector2::right, Vector2::up), 90.f, 1e-3f);
  EXPECT_NEAR(Vector2::SignedAngle(Vector2::right, Vector2::down), -90.f, 1e-3f);
}

// The motion runs along x alone, so the vector version has to match the scalar one step by step.
// At the start the speed limit is active, since 10 * 0.25 = 2.5 is less than the distance of 6, so
// the limited and the free part are both compared. The 300 steps cover 6 seconds, 24 times the
// smoothing time, which leaves ample time to arrive.
TEST(VectorTest, SmoothDampMatchesTheScalarOneAndArrives) {
  Vector3 current(2.f, 0.f, 0.f), velocity;
  float scalar = 2.f, scalarVelocity = 0.f;
  for (int i = 0; i < 300; ++i) {
    current = Vector3::SmoothDamp(current, {-4.f, 0.f, 0.f}, velocity, 0.25f, 0.02f, 10.f);
    scalar = Mathf::SmoothDamp(scalar, -4.f, scalarVelocity, 0.25f, 0.02f, 10.f);
    ASSERT_NEAR(current.x, scalar, 1e-4f) << "step " << i;
    ASSERT_NEAR(velocity.x, scalarVelocity, 1e-3f) << "step " << i;
    ASSERT_GE(current.x, -4.f) << "step " << i;
  }
  EXPECT_TRUE(Near(current, {-4.f, 0.f, 0.f}, 1e-3f));
}

TEST(QuaternionTest, AxesAndEulerOrder) {
  // Z is applied first, then X, then Y; the rows with two angles tell the orders apart.
  struct Case {
    Vector3 euler, vector, expected;
  };
  // Take (90, 90, 0) on right: the X turn leaves right where it is, and the Y turn then takes it
  // to back. With Y first, right would go to back and the X turn would lift it to up, so a swapped
  // order fails the row.
  const Case cases[] = {
      {{0.f, 90.f, 0.f}, Vector3::forward, Vector3::right},
      {{90.f, 0.f, 0.f}, Vector3::forward, Vector3::down},
      {{-90.f, 0.f, 0.f}, Vector3::forward, Vector3::up},
      {{0.f, 0.f, 90.f}, Vector3::right, Vector3::up},
      {{90.f, 90.f, 0.f}, Vector3::right, Vector3::back},
      {{0.f, 90.f, 90.f}, Vector3::up, Vector3::forward},
      {{90.f, 0.f, 90.f}, Vector3::right, Vector3::forward},
      {{0.f, 45.f, 0.f}, Vector3::forward, Vector3(1.f, 0.f, 1.f).normalized()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.euler));
    EXPECT_TRUE(Near(Quaternion::Euler(c.euler) * c.vector, c.expected));
  }
  EXPECT_TRUE(Near(Quaternion::AngleAxis(90.f, Vector3::up) * Vector3::forward, Vector3::right));
}

// Reading back must give the same three numbers modulo 360, moved into [0, 360): -10 becomes 350
// and 370 becomes 10. That works because the pitches in the table lie inside (-90, 90). Outside
// that range the same rotation can be described by other angles.
TEST(QuaternionTest, EulerAnglesRoundTripIntoZeroTo360) {
  struct Case {
    Vector3 input, expected;
  };
  const Case cases[] = {
      {{10.f, 20.f, 30.f}, {10.f, 20.f, 30.f}},     {{-10.f, 370.f, 0.f}, {350.f, 10.f, 0.f}},
      {{80.f, -45.f, 170.f}, {80.f, 315.f, 170.f}}, {{-85.f, 200.f, -30.f}, {275.f, 200.f, 330.f}},
      {{0.f, 0.f, 0.f}, {0.f, 0.f, 0.f}},           {{45.f, -135.f, 359.5f}, {45.f, 225.f, 359.5f}},
      {{-30.f, 0.f, 180.f}, {330.f, 0.f, 180.f}},   {{89.f, 10.f, 20.f}, {89.f, 10.f, 20.f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.input));
    Vector3 euler = Quaternion::Euler(c.input).eulerAngles();
    EXPECT_TRUE(InDegreeRange(euler)) << testing::PrintToString(euler);
    // The difference is taken on the circle, so 359.999 and 0 count as close. InDegreeRange has
    // already checked the range itself.
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(Mathf::DeltaAngle(euler[i], c.expected[i]), 0.f, 0.01f) << i;
  }
  // Every pitch strictly inside (-90, 90) reads back as the same rotation.
  for (float x : {-89.5f, -60.f, -1.f, 0.f, 33.f, 89.5f})
    for (float y : {-170.f, 0.f, 45.f, 359.f})
      for (float z : {-90.f, 0.f, 12.5f, 180.f}) {
        Quaternion q = Quaternion::Euler(x, y, z);
        Vector3 euler = q.eulerAngles();
        ASSERT_TRUE(InDegreeRange(euler)) << x << " " << y << " " << z;
        // Compares the rotations and not the angles, which is the property callers depend on when
        // they store Euler angles and rebuild the quaternion.
        ASSERT_TRUE(SameRotation(Quaternion::Euler(euler), q)) << x << " " << y << " " << z;
      }
}

// A read-back near looking straight up or down must not snap the pitch to the pole.
TEST(QuaternionTest, EulerAnglesNearThePolesRoundTripWithinAHundredthOfADegree) {
  for (float pole : {90.f, -90.f})
    for (float off : {0.2f, 0.1f, 0.081f, 0.05f, 0.02f, 0.011f})
      for (float y : {0.f, 37.f, 200.f})
        for (float z : {0.f, 15.f, -120.f}) {
          // Steps from the pole towards level on both sides: 90 - 0.2 = 89.8 and -90 + 0.2 =
          // -89.8.
          const float x = pole - std::copysign(off, pole);
          const Quaternion q = Quaternion::Euler(x, y, z);
          const Vector3 euler = q.eulerAngles();
          SCOPED_TRACE(testing::Message() << x << " " << y << " " << z);
          // The smallest offset, 0.011, is just above the tolerance of 0.01. A read-back that
          // jumped to exactly 90 would miss by 0.011 and fail here.
          EXPECT_NEAR(Mathf::DeltaAngle(euler.x, x), 0.f, 0.01f);
          EXPECT_LT(Quaternion::Angle(Quaternion::Euler(euler), q), 0.01f);
        }
}

// With the pitch at plus or minus 90, yaw and roll turn about the same axis and can't be told
// apart. The read-back puts the whole turn into y and leaves z at exactly 0: (90, 30, 20) is the
// same rotation as (90, 10, 0). So the test can't expect the input angles back and checks instead
// where forward and up end up, which together fix the orientation.
TEST(QuaternionTest, EulerAnglesAtGimbalLockStayUsable) {
  const Vector3 cases[] = {{90.f, 30.f, 0.f}, {90.f, 30.f, 20.f}, {-90.f, 10.f, 45.f}, {270.f, 0.f, 0.f}};
  for (const Vector3& input : cases) {
    SCOPED_TRACE(testing::PrintToString(input));
    Quaternion q = Quaternion::Euler(input);
    Vector3 euler = q.eulerAngles();
    EXPECT_TRUE(InDegreeRange(euler)) << testing::PrintToString(euler);
    // Compared on the circle because a pitch of -90 may read back as 270.
    EXPECT_NEAR(Mathf::DeltaAngle(euler.x, input.x), 0.f, 0.1f);
    EXPECT_EQ(euler.z, 0.f);
    EXPECT_TRUE(Near(Quaternion::Euler(euler) * Vector3::forward, q * Vector3::forward, 1e-3f));
    EXPECT_TRUE(Near(Quaternion::Euler(euler) * Vector3::up, q * Vector3::up, 1e-3f));
  }
}

TEST(QuaternionTest, LookRotation) {
  struct Case {
    const char* name;
    Vector3 forward, up;
    Quaternion expected;
  };
  // Forward wins over up: the up vector is needed just for the roll, so (1, 1, 0) with forward
  // along z gives a roll of -45. When up is parallel to forward it says nothing about the roll,
  // and a plain pitch is expected. A zero forward gives identity.
  const Case cases[] = {
      {"forward", Vector3::forward, Vector3::up, Quaternion::identity},
      {"unnormalised forward", {0.f, 0.f, 5.f}, Vector3::up, Quaternion::identity},
      {"right", Vector3::right, Vector3::up, Quaternion::Euler(0.f, 90.f, 0.f)},
      {"back", Vector3::back, Vector3::up, Quaternion::Euler(0.f, 180.f, 0.f)},
      {"down and forward", {0.f, -1.f, 1.f}, Vector3::up, Quaternion::Euler(45.f, 0.f, 0.f)},
      {"up tilted off vertical", Vector3::forward, {1.f, 1.f, 0.f}, Quaternion::Euler(0.f, 0.f, -45.f)},
      {"up along x", Vector3::forward, Vector3::right, Quaternion::Euler(0.f, 0.f, -90.f)},
      {"straight up, up forward", Vector3::up, Vector3::forward, Quaternion::Euler(-90.f, 180.f, 0.f)},
      {"straight down, up parallel", Vector3::down, Vector3::up, Quaternion::Euler(90.f, 0.f, 0.f)},
      {"straight up, up parallel", Vector3::up, Vector3::up, Quaternion::Euler(-90.f, 0.f, 0.f)},
      {"zero forward", Vector3::zero, Vector3::up, Quaternion::identity},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Quaternion q = Quaternion::LookRotation(c.forward, c.up);
    // Checked first, because degenerate input is where a normalisation or cross product could
    // produce NaN. ASSERT stops there instead of printing follow-up failures.
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(std::isfinite(q[i]));
    EXPECT_TRUE(SameRotation(q, c.expected));
    // The zero row has no direction to compare with, so it is left out here.
    if (c.forward != Vector3::zero) {
      EXPECT_TRUE(Near(q * Vector3::forward, c.forward.normalized()));
    }
  }
}

// For opposite vectors such as up and down there are endless half turns that do the job, so the
// test does not name an expected quaternion. It checks that the result carries one direction onto
// the other and that its angle is the angle between the vectors, which rules out a detour or an
// added twist. The lengths of the inputs must not matter.
TEST(QuaternionTest, FromToRotationTakesTheShortestArc) {
  struct Case {
    Vector3 from, to;
  };
  const Case cases[] = {
      {Vector3::forward, Vector3::right},
      {Vector3::up, Vector3::down},
      {Vector3::right, Vector3::left},
      {Vector3::right, Vector3::right},
      {{2.f, 0.f, 0.f}, {0.f, 0.f, -3.f}},
      {{1.f, 1.f, 0.f}, {0.f, 0.f, 1.f}},
      {{0.3f, -0.2f, 0.9f}, {-0.5f, 0.7f, 0.1f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << testing::PrintToString(c.from) << " -> " << testing::PrintToString(c.to));
    Quaternion q = Quaternion::FromToRotation(c.from, c.to);
    EXPECT_TRUE(Near(q * c.from.normalized(), c.to.normalized()));
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity, q), Vector3::Angle(c.from, c.to), 0.01f);
  }
  // Without a direction there is nothing to turn, so a zero vector gives identity.
  EXPECT_TRUE(SameRotation(Quaternion::FromToRotation(Vector3::zero, Vector3::up), Quaternion::identity));
}

TEST(QuaternionTest, AngleAndEquality) {
  struct Case {
    Quaternion a, b;
    float angle;
  };
  const Quaternion tilted = Quaternion::Euler(10.f, 20.f, 30.f);
  // The second row negates all four components, which is the same rotation and has to give an
  // angle of 0. The row from 350 to 10 expects 20, the short way. The last row keeps == from being
  // too generous: half a degree apart is not equal.
  const Case cases[] = {
      {Quaternion::identity, Quaternion::Euler(0.f, 90.f, 0.f), 90.f},
      {tilted, -glm::quat(tilted), 0.f},
      {tilted, tilted, 0.f},
      {Quaternion::Euler(0.f, 0.f, 30.f), Quaternion::Euler(0.f, 0.f, -30.f), 60.f},
      {Quaternion::identity, Quaternion::Euler(180.f, 0.f, 0.f), 180.f},
      {Quaternion::Euler(0.f, 350.f, 0.f), Quaternion::Euler(0.f, 10.f, 0.f), 20.f},
      {Quaternion::identity, Quaternion::AngleAxis(0.5f, Vector3::up), 0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << testing::PrintToString(c.a) << " vs " << testing::PrintToString(c.b));
    // Allows 0.02 degrees of float error here. AngleOfSmallTurnsIsExact holds small angles to a
    // much tighter limit.
    EXPECT_NEAR(Quaternion::Angle(c.a, c.b), c.angle, 0.02f);
    // The same rotation compares equal whatever the sign, unlike glm's exact operator.
    EXPECT_EQ(c.a == c.b, c.angle == 0.f);
    EXPECT_EQ(c.a != glm::quat(c.b), c.angle != 0.f);
  }
}

TEST(QuaternionTest, AngleOfSmallTurnsIsExact) {
  for (float degrees : {0.001f, 0.01f, 0.05f, 0.1f, 0.15f, 0.3f}) {
    const Quaternion a = Quaternion::Euler(10.f, 20.f, 30.f);
    const Quaternion b = a * Quaternion::AngleAxis(degrees, Vector3(1.f, 2.f, 3.f).normalized());
    EXPECT_NEAR(Quaternion::Angle(a, b), degrees, degrees * 0.02f) << degrees;
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity, Quaternion::AngleAxis(degrees, Vector3::up)), degrees,
                degrees * 0.01f)
        << degrees;
  }
}

TEST(QuaternionTest, Interpolation) {
  const Quaternion quarter = Quaternion::Euler(0.f, 90.f, 0.f);
  const Quaternion negatedQuarter = -glm::quat(quarter);
  float angle = 0.f;
  Vector3 axis;
  // Fills `angle` and `axis` before the table below is built, because its last row rebuilds a
  // rotation from them. The axis goes in with length √14 and is expected back with unit length.
  Quaternion::AngleAxis(70.f, {1.f, 2.f, 3.f}).ToAngleAxis(angle, axis);
  struct Case {
    const char* name;
    Quaternion result, expected;
  };
  // negatedQuarter is the same rotation as quarter with the signs flipped. Both interpolations
  // must notice the negative dot product and flip one side, or they would travel the long way
  // round. Lerp is compared with a fixed angle just at the half-way point, where by symmetry it
  // agrees with Slerp. Normalising a zero quaternion gives identity instead of dividing by zero.
  const Case cases[] = {
      {"Slerp half way", Quaternion::Slerp(Quaternion::identity, quarter, 0.5f), Quaternion::Euler(0.f, 45.f, 0.f)},
      {"Slerp clamps t", Quaternion::Slerp(Quaternion::identity, quarter, 2.f), quarter},
      {"SlerpUnclamped extrapolates", Quaternion::SlerpUnclamped(Quaternion::identity, quarter, 2.f),
       Quaternion::Euler(0.f, 180.f, 0.f)},
      {"Slerp takes the short way", Quaternion::Slerp(Quaternion::identity, negatedQuarter, 0.5f),
       Quaternion::Euler(0.f, 45.f, 0.f)},
      {"Lerp half way", Quaternion::Lerp(Quaternion::identity, quarter, 0.5f), Quaternion::Euler(0.f, 45.f, 0.f)},
      {"Lerp takes the short way", Quaternion::Lerp(Quaternion::identity, negatedQuarter, 0.5f),
       Quaternion::Euler(0.f, 45.f, 0.f)},
      {"Lerp clamps t", Quaternion::Lerp(Quaternion::identity, quarter, -1.f), Quaternion::identity},
      {"RotateTowards limits the step", Quaternion::RotateTowards(Quaternion::identity, quarter, 30.f),
       Quaternion::Euler(0.f, 30.f, 0.f)},
      {"RotateTowards arrives", Quaternion::RotateTowards(Quaternion::identity, quarter, 200.f), quarter},
      {"Inverse undoes", quarter * Quaternion::Inverse(quarter), Quaternion::identity},
      {"Normalize of zero is identity", Quaternion::Normalize(Quaternion::FromXYZW(0.f, 0.f, 0.f, 0.f)),
       Quaternion::identity},
      {"FromXYZW puts w last", Quaternion::FromXYZW(0.f, std::sin(Mathf::PI / 4.f), 0.f, std::cos(Mathf::PI / 4.f)),
       quarter},
      {"ToAngleAxis round trip", Quaternion::AngleAxis(angle, axis), Quaternion::AngleAxis(70.f, {1.f, 2.f, 3.f})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(SameRotation(c.result, c.expected));
  }
  EXPECT_NEAR(angle, 70.f, 1e-3f);
  EXPECT_TRUE(Near(axis, Vector3(1.f, 2.f, 3.f).normalized()));
}

TEST(Matrix4x4Test, TrsTransformsPointsAndVectors) {
  struct Case {
    Vector3 position;
    Quaternion rotation;
    Vector3 scale, point;
  };
  const Case cases[] = {
      {Vector3::zero, Quaternion::identity, Vector3::one, {1.f, 2.f, 3.f}},
      {{1.f, 2.f, 3.f}, Quaternion::identity, Vector3::one, {1.f, 0.f, 0.f}},
      {{0.f, 5.f, 0.f}, Quaternion::Euler(0.f, 90.f, 0.f), {2.f, 1.f, 1.f}, {1.f, 0.f, 1.f}},
      {{-3.f, 0.5f, 8.f}, Quaternion::Euler(30.f, -60.f, 15.f), {0.5f, 2.f, 3.f}, {-1.f, 4.f, 2.f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.position));
    Matrix4x4 m = Matrix4x4::TRS(c.position, c.rotation, c.scale);
    // The order is scale, then rotation, then translation. In the third row the point (1, 0, 1)
    // scales to (2, 0, 1), the yaw of 90 turns it to (1, 0, -2), and the position lifts it to (1,
    // 5, -2). Scaling after the turn would give a different x and z.
    Vector3 expected = c.position + c.rotation * Vector3::Scale(c.scale, c.point);
    EXPECT_TRUE(Near(m.MultiplyPoint3x4(c.point), expected));
    EXPECT_TRUE(Near(m.MultiplyPoint(c.point), expected));
    // A vector is a direction with length, so the translation is left out while rotation and scale
    // still apply.
    EXPECT_TRUE(Near(m.MultiplyVector(c.point), c.rotation * Vector3::Scale(c.scale, c.point)));
    EXPECT_TRUE(Near(m.inverse().MultiplyPoint3x4(expected), c.point));
    EXPECT_TRUE(Near((m * m.inverse()).MultiplyPoint(c.point), c.point));
    EXPECT_TRUE(Near(m.GetPosition(), c.position));
    // Pins the layout: the position sits in the last column and the last row is (0, 0, 0, 1). Code
    // that reads matrix elements directly depends on this.
    EXPECT_EQ(m.GetColumn(3), Vector4(c.position, 1.f));
    EXPECT_EQ(m.GetRow(3), Vector4(0.f, 0.f, 0.f, 1.f));
    for (int i = 0; i < 4; ++i) EXPECT_EQ(m.transpose().GetRow(i), m.GetColumn(i));
    EXPECT_TRUE(Near(m.MultiplyPoint3x4(c.point),
                     (Matrix4x4::Translate(c.position) * Matrix4x4::Rotate(c.rotation) * Matrix4x4::Scale(c.scale))
                         .MultiplyPoint3x4(c.point)));
  }
  // MultiplyPoint divides by w; MultiplyPoint3x4 ignores the bottom row.
  Matrix4x4 projective;
  // Makes w equal to the z of the point. For (2, 4, 2) w is 2, so MultiplyPoint halves the result
  // to (1, 2, 1) and MultiplyPoint3x4 returns the point as it was.
  projective.SetRow(3, Vector4(0.f, 0.f, 1.f, 0.f));
  EXPECT_TRUE(Near(projective.MultiplyPoint({2.f, 4.f, 2.f}), {1.f, 2.f, 1.f}));
  EXPECT_TRUE(Near(projective.MultiplyPoint3x4({2.f, 4.f, 2.f}), {2.f, 4.f, 2.f}));
}

TEST(ColorTest, HsvRoundTrip) {
  struct Case {
    Color color;
    float h, s, v;
  };
  // Hue is a fraction of a full turn, not degrees. For (0.2, 0.4, 0.6) the spread is 0.4, so the
  // saturation is 0.4 / 0.6 = 2/3, and with blue largest the hue is (4 - 0.5) / 6 = 7/12. A hue
  // that comes out negative, as for (1, 0, 0.25), wraps up to 345/360. Greys have no hue and give
  // 0 for hue and saturation.
  const Case cases[] = {
      {Color::red, 0.f, 1.f, 1.f},
      {Color::green, 1.f / 3.f, 1.f, 1.f},
      {Color::blue, 2.f / 3.f, 1.f, 1.f},
      {{1.f, 0.5f, 0.f}, 30.f / 360.f, 1.f, 1.f},
      {Color::magenta, 5.f / 6.f, 1.f, 1.f},
      {Color::gray, 0.f, 0.f, 0.5f},
      {Color::black, 0.f, 0.f, 0.f},
      {Color::white, 0.f, 0.f, 1.f},
      {{0.2f, 0.4f, 0.6f}, 7.f / 12.f, 2.f / 3.f, 0.6f},
      {{1.f, 0.f, 0.25f}, 345.f / 360.f, 1.f, 1.f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.color));
    // Starts outside the valid range, so an output that RGBToHSV forgot to write would show.
    float h = -1.f, s = -1.f, v = -1.f;
    Color::RGBToHSV(c.color, h, s, v);
    EXPECT_NEAR(h, c.h, 1e-5f);
    EXPECT_NEAR(s, c.s, 1e-5f);
    EXPECT_NEAR(v, c.v, 1e-5f);
    Color back = Color::HSVToRGB(h, s, v);
    EXPECT_NEAR(back.r, c.color.r, 1e-5f);
    EXPECT_NEAR(back.g, c.color.g, 1e-5f);
    EXPECT_NEAR(back.b, c.color.b, 1e-5f);
    EXPECT_EQ(back.a, 1.f);
  }
  // With true as the last argument the value may exceed 1, and with false it is clamped to 1. A
  // hue of exactly 1 is a full turn and lands on red again, like 0.
  EXPECT_EQ(Color::HSVToRGB(0.f, 1.f, 2.f, true), Color(2.f, 0.f, 0.f));
  EXPECT_EQ(Color::HSVToRGB(0.f, 1.f, 2.f, false), Color::red);
  EXPECT_EQ(Color::HSVToRGB(1.f, 1.f, 1.f), Color::red);
}

// Converting NaN or infinity to an integer is undefined behaviour in C++, so HSVToRGB has to sort
// out such input before it can pick a hue sector that way. A hue that is not finite acts like 0
// and gives red, a NaN saturation acts like 0 and gives white, and a NaN value gives black. Both
// settings of the last argument must agree.
TEST(ColorTest, HsvThatIsNotANumberGivesADefinedColour) {
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  struct Case {
    float h, s, v;
    Color expected;
  };
  for (const Case& c :
       {Case{nan, 1.f, 1.f, Color::red}, Case{inf, 1.f, 1.f, Color::red}, Case{-inf, 1.f, 1.f, Color::red},
        Case{0.5f, nan, 1.f, Color::white}, Case{0.5f, 1.f, nan, Color::black}, Case{nan, nan, nan, Color::black}}) {
    SCOPED_TRACE(testing::Message() << c.h << " " << c.s << " " << c.v);
    EXPECT_EQ(Color::HSVToRGB(c.h, c.s, c.v), c.expected);
    EXPECT_EQ(Color::HSVToRGB(c.h, c.s, c.v, false), c.expected);
  }
}

TEST(ColorTest, ParsesHtmlStrings) {
  struct Case {
    const char* text;
    Color32 expected;
  };
  // In the short forms each digit is doubled, so the 8 in "#f008" becomes 0x88 = 136. Without
  // alpha digits the colour is opaque. Names are matched without regard to case, and "green" is
  // the half-bright (0, 128, 0) while "lime" is the full one.
  const Case cases[] = {
      {"#F00", {255, 0, 0, 255}},          {"#f008", {255, 0, 0, 136}},       {"#00FF00", {0, 255, 0, 255}},
      {"#0000FF80", {0, 0, 255, 128}},     {"#aBcDeF", {171, 205, 239, 255}}, {"#12345678", {0x12, 0x34, 0x56, 0x78}},
      {"red", {255, 0, 0, 255}},           {"teal", {0, 128, 128, 255}},      {"DarkBlue", {0, 0, 160, 255}},
      {"lightblue", {173, 216, 230, 255}}, {"grey", {128, 128, 128, 255}},    {"orange", {255, 165, 0, 255}},
      {"brown", {165, 42, 42, 255}},       {"silver", {192, 192, 192, 255}},  {"aqua", {0, 255, 255, 255}},
      {"fuchsia", {255, 0, 255, 255}},     {"lime", {0, 255, 0, 255}},        {"green", {0, 128, 0, 255}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Color color;
    ASSERT_TRUE(ColorUtility::TryParseHtmlString(c.text, color));
    EXPECT_EQ(Color32(color), c.expected);
  }
}

TEST(ColorTest, RejectsBadHtmlStringsAndLeavesTheColour) {
  // The hash is required, and digit counts other than 3, 4, 6 and 8 are refused. Spaces are not
  // trimmed, neither around a name nor inside the digits. "#-12" has three characters after the
  // hash and would slip through a number parser that accepts a sign.
  const char* cases[] = {"",           "#",       "F00",     "FF0000",    "#12",  "#12345", "#1234567",
                         "#123456789", "#GG0000", "#FF00 0", "notacolor", " red", "red ",   "#-12"};
  for (const char* text : cases) {
    SCOPED_TRACE(text);
    // Preset to an unusual colour, so the check after the failed call shows that the output was
    // not touched.
    Color color(0.1f, 0.2f, 0.3f, 0.4f);
    EXPECT_FALSE(ColorUtility::TryParseHtmlString(text, color));
    EXPECT_EQ(color, Color(0.1f, 0.2f, 0.3f, 0.4f));
  }
}

TEST(ColorTest, HtmlStringsAndColor32Round) {
  struct Case {
    Color color;
    const char* rgb;
    const char* rgba;
  };
  // Channels are clamped to 0..1 and then rounded, not cut off: 0.5 * 255 = 127.5 becomes 128,
  // which is 80 in hex, and 0.1 * 255 = 25.5 becomes 26, which is 1A. The 2 and the -1 in the
  // third row end up as FF and 00.
  const Case cases[] = {
      {Color::red, "FF0000", "FF0000FF"},
      {{0.5f, 0.25f, 1.f, 0.f}, "8040FF", "8040FF00"},
      {{2.f, -1.f, 0.1f, 0.5f}, "FF001A", "FF001A80"},
      {Color::clear, "000000", "00000000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rgba);
    EXPECT_EQ(ColorUtility::ToHtmlStringRGB(c.color), c.rgb);
    EXPECT_EQ(ColorUtility::ToHtmlStringRGBA(c.color), c.rgba);
    Color parsed;
    ASSERT_TRUE(ColorUtility::TryParseHtmlString(std::string("#") + c.rgba, parsed));
    EXPECT_EQ(Color32(parsed), Color32(c.color));
  }
  // Every byte survives the trip through Color.
  for (int i = 0; i < 256; ++i) {
    auto byte = static_cast<std::uint8_t>(i);
    // Green runs opposite to the other channels, so a mix-up between green and another channel
    // changes the result instead of going unnoticed.
    Color32 c(byte, static_cast<std::uint8_t>(255 - i), byte, byte);
    ASSERT_EQ(Color32(Color(c)), c) << i;
  }
}

TEST(ColorTest, ComponentHelpers) {
  EXPECT_FLOAT_EQ(Color::white.grayscale(), 1.f);
  EXPECT_FLOAT_EQ(Color(0.f, 1.f, 0.f).grayscale(), 0.587f);
  EXPECT_EQ(Color(0.2f, 1.5f, 0.7f).maxColorComponent(), 1.5f);
  // Arithmetic works on alpha like on the other channels and does not clamp: the two terms bring
  // alphas of 0.5 and 1, and the sum is 1.5. By the same rule white minus gray has an alpha of 0.
  EXPECT_EQ(Color::red * 0.5f + Color::blue * Color(1.f, 1.f, 0.5f, 1.f), Color(0.5f, 0.f, 0.5f, 1.5f));
  EXPECT_EQ(Color::white - Color::gray, Color(0.5f, 0.5f, 0.5f, 0.f));
  EXPECT_EQ(Color(), Color::clear);
}

TEST(RandomTest, SeedMakesTheSequenceRepeat) {
  // Mixes the different kinds of draw in one sequence. If one of them took a number from a source
  // that InitState does not reset, the repeat would differ from there on.
  auto draw = [] {
    std::vector<float> values;
    for (int i = 0; i < 20; ++i) {
      values.push_back(static_cast<float>(Random::Range(0, 1000)));
      values.push_back(Random::Range(-5.f, 5.f));
      values.push_back(Random::value());
      Vector3 p = Random::insideUnitSphere();
      values.insert(values.end(), {p.x, p.y, p.z});
      Quaternion q = Random::rotation();
      values.insert(values.end(), {q.x, q.y, q.z, q.w});
    }
    return values;
  };
  Random::InitState(1234);
  std::vector<float> first = draw();
  Random::InitState(1234);
  // The floats are compared exactly, since the same seed has to give the same bits and not just
  // similar values.
  EXPECT_EQ(draw(), first);
  Random::InitState(4321);
  EXPECT_NE(draw(), first);
}

TEST(RandomTest, IntRangeExcludesMaxAndCoversTheRest) {
  Random::InitState(7);
  struct Case {
    int min, max;
  };
  // The range from INT_MIN to INT_MAX has a width that does not fit in an int, so a generator that
  // computes max - min in int would overflow. {10, 11} leaves 10 as the single possible value.
  const Case cases[] = {{0, 3}, {-5, 5}, {10, 11}, {-2, -1}, {INT_MIN, INT_MAX}, {0, 1 << 30}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.min << ".." << c.max);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
      int r = Random::Range(c.min, c.max);
      ASSERT_GE(r, c.min);
      ASSERT_LT(r, c.max);
      seen.insert(r);
    }
    // Widened to long long because the subtraction would overflow int for the largest range. Full
    // coverage is asked just of ranges up to 10 wide, where 2000 draws are all but certain to hit
    // each value. Since max is excluded, -5..5 has 10 values and not 11.
    if (static_cast<long long>(c.max) - c.min <= 10) {
      EXPECT_EQ(seen.size(), size_t(c.max - c.min));
    }
  }
  // An empty or reversed range answers min.
  EXPECT_EQ(Random::Range(5, 5), 5);
  EXPECT_EQ(Random::Range(5, 2), 5);
}

TEST(RandomTest, FloatRangeIsInclusive) {
  Random::InitState(99);
  const std::pair<float, float> cases[] = {{-2.f, 3.f}, {0.f, 1.f}, {1.f, 1.f}, {100.f, 100.5f}};
  for (auto [min, max] : cases) {
    SCOPED_TRACE(testing::Message() << min << ".." << max);
    // Started at the opposite ends so that the first draw replaces both.
    float lowest = max, highest = min;
    for (int i = 0; i < 2000; ++i) {
      float r = Random::Range(min, max);
      ASSERT_GE(r, min);
      ASSERT_LE(r, max);
      lowest = Mathf::Min(lowest, r);
      highest = Mathf::Max(highest, r);
    }
    // The draws must come within one percent of the width to either end, which catches a generator
    // that covers just part of the range. For the range 1..1 the margin is zero and the value has
    // to be exactly 1.
    EXPECT_LE(lowest, min + (max - min) * 0.01f);
    EXPECT_GE(highest, max - (max - min) * 0.01f);
  }
  for (int i = 0; i < 1000; ++i) {
    float v = Random::value();
    ASSERT_GE(v, 0.f);
    ASSERT_LE(v, 1.f);
  }
}

// Averages many draws, since an uneven distribution can't be seen in a single one. The mean of
// points spread evenly around the origin goes to zero, and with 20000 draws the expected error per
// axis is around 0.004, so the limits leave ample room. The fixed seed makes the outcome the same
// on each run.
TEST(RandomTest, GeometricDrawsAreUniform) {
  Random::InitState(2024);
  constexpr int kCount = 20000;
  Vector3 sphereMean, directionMean, rotatedMean;
  float sphereSqrRadius = 0.f;
  for (int i = 0; i < kCount; ++i) {
    Vector3 inside = Random::insideUnitSphere();
    ASSERT_LE(inside.sqrMagnitude(), 1.f);
    sphereMean += inside;
    sphereSqrRadius += inside.sqrMagnitude();
    Vector3 on = Random::onUnitSphere();
    ASSERT_NEAR(on.magnitude(), 1.f, 1e-5f);
    directionMean += on;
    ASSERT_LE(Random::insideUnitCircle().sqrMagnitude(), 1.f);
    Quaternion q = Random::rotation();
    ASSERT_NEAR(Quaternion::Dot(q, q), 1.f, 1e-5f);
    // Turning a fixed vector by random rotations must also spread evenly over the sphere, which
    // would fail if the rotations favoured some directions.
    rotatedMean += q * Vector3::forward;
  }
  EXPECT_TRUE(Near(sphereMean / kCount, Vector3::zero, 0.02f));
  EXPECT_TRUE(Near(directionMean / kCount, Vector3::zero, 0.03f));
  EXPECT_TRUE(Near(rotatedMean / kCount, Vector3::zero, 0.03f));
  // A uniform ball has a mean squared radius of 3/5.
  EXPECT_NEAR(sphereSqrRadius / kCount, 0.6f, 0.01f);
}

// Checks the text form of 36 characters, lower-case hex with four hyphens. Character 14 is the
// version digit and must be 4. Character 19 carries the variant, whose top two bits are 10, so it
// can be 8, 9, a or b.
TEST(GuidTest, NewGuidsAreVersion4AndDistinct) {
  std::unordered_set<Guid> seen;
  for (int i = 0; i < 500; ++i) {
    Guid guid = Guid::NewGuid();
    std::string text = guid.ToString();
    ASSERT_EQ(text.size(), 36u) << text;
    for (size_t j = 0; j < text.size(); ++j) {
      bool hyphen = j == 8 || j == 13 || j == 18 || j == 23;
      if (hyphen)
        ASSERT_EQ(text[j], '-') << text;
      else
        ASSERT_TRUE(std::isxdigit(static_cast<unsigned char>(text[j])) &&
                    !std::isupper(static_cast<unsigned char>(text[j])))
            << text;
    }
    EXPECT_EQ(text[14], '4') << text;
    EXPECT_NE(std::string("89ab").find(text[19]), std::string::npos) << text;
    EXPECT_TRUE(seen.insert(guid).second) << text;
  }
  // Seeding the game's generator must not replay ids.
  Random::InitState(5);
  // Both ids are drawn right after the same seed and still have to differ. If Guid took its
  // numbers from Random, a game that reseeds would hand out the same ids twice.
  Guid first = Guid::NewGuid();
  Random::InitState(5);
  EXPECT_NE(Guid::NewGuid(), first);
}

TEST(GuidTest, ParseRoundTripsInEitherCase) {
  for (int i = 0; i < 50; ++i) {
    Guid guid = Guid::NewGuid();
    std::string text = guid.ToString();
    Guid parsed;
    ASSERT_TRUE(Guid::TryParse(text, parsed)) << text;
    EXPECT_EQ(parsed, guid);
    // The cast to unsigned char is needed because toupper is undefined for negative values, which
    // a plain char can hold.
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    Guid upper;
    ASSERT_TRUE(Guid::TryParse(text, upper)) << text;
    EXPECT_EQ(upper, guid);
  }
  Guid known;
  ASSERT_TRUE(Guid::TryParse("00112233-4455-6677-8899-AaBbCcDdEeFf", known));
  // Input in mixed case is accepted, but ToString writes lower case, so the text may change on a
  // round trip while the value does not.
  EXPECT_EQ(known.ToString(), "00112233-4455-6677-8899-aabbccddeeff");
  EXPECT_EQ(known.bytes[0], 0x00);
  EXPECT_EQ(known.bytes[15], 0xff);
}

TEST(GuidTest, RejectsOtherForms) {
  // Many of these have the right length of 36, so a length check alone is not enough: one has its
  // first hyphen a place early, one starts with a space, one has an underscore for a hyphen, one
  // ends in g, and one has a hyphen among the last digits. The forms with braces or without
  // hyphens are refused too.
  const char* cases[] = {
      "",
      "not-a-guid",
      "00112233445566778899aabbccddeeff",
      "{00112233-4455-6677-8899-aabbccddeeff}",
      "0011223-34455-6677-8899-aabbccddeeff",
      "00112233-4455-6677-8899-aabbccddeefg",
      "00112233-4455-6677-8899-aabbccddeef",
      "00112233-4455-6677-8899-aabbccddeeff0",
      " 00112233-4455-6677-8899-aabbccddeef",
      "00112233-4455-6677-8899_aabbccddeeff",
      "00112233-4455-6677-8899-aabbccdd-eff",
  };
  const Guid original = Guid::NewGuid();
  for (const char* text : cases) {
    SCOPED_TRACE(text);
    // Starts from a known id so the comparison after the failed parse shows that the output was
    // left alone.
    Guid guid = original;
    EXPECT_FALSE(Guid::TryParse(text, guid));
    EXPECT_EQ(guid, original);
  }
}

// A default Guid equals the empty one, has all digits zero and sorts before a generated id. An id
// is not less than itself, which ordered containers need from a strict ordering. Equal ids must
// hash alike, or the unordered_set used above could hold the same id twice.
TEST(GuidTest, EmptyAndOrdering) {
  EXPECT_EQ(Guid::Empty().ToString(), "00000000-0000-0000-0000-000000000000");
  EXPECT_TRUE(Guid::Empty().IsEmpty());
  EXPECT_TRUE(Guid().IsEmpty());
  Guid guid = Guid::NewGuid();
  EXPECT_FALSE(guid.IsEmpty());
  EXPECT_TRUE(Guid::Empty() < guid);
  EXPECT_FALSE(guid < guid);
  EXPECT_EQ(std::hash<Guid>{}(guid), std::hash<Guid>{}(guid));
}

}  // namespace
