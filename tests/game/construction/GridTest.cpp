/*
 * Pins down the arithmetic that maps positions to grid cells and directions to faces. Points are
 * the keys of a part grid, so their rounding, equality, hash and text form have to agree with one
 * another. The GridMath and Side cases fix the results on ties, zeros and negative values, where
 * the rounding rules differ from each other. Most cases are plain calls; a test world is used
 * where log lines or transforms are needed.
 */
#include <gtest/gtest.h>

#include <unordered_map>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/construction/GridMath.h"
#include "game/construction/Point.h"
#include "game/construction/Side.h"
#include "tests/support/TestWorld.h"

using engine::Vector3;
using game::GridMath;
using game::Point;
using game::Side;

namespace {

struct PointCase {
  Vector3 in;
  Vector3 expected;
};

// Ties go to the even neighbour: 2.5 gives 2 but 3.5 gives 4, and -2.5 gives -2.
TEST(Point, ConstructorRoundsHalfToEven) {
  const PointCase cases[] = {
      {{2.5f, 3.5f, -2.5f}, {2, 4, -2}},
      {{0.5f, -0.5f, 1.5f}, {0, 0, 2}},
      {{-0.3f, 0.f, 0.49f}, {0, 0, 0}},
      {{0.51f, -1.51f, 7.f}, {1, -2, 7}},
  };
  for (const auto& c : cases) {
    const Point p(c.in.x, c.in.y, c.in.z);
    EXPECT_EQ(p.ToVector3(), c.expected) << c.in.x << " " << c.in.y << " " << c.in.z;
  }
}

// -0.f equals 0.f but has different bits, so a hash taken from the raw bits would put equal points
// in different buckets. Rounding -0.3 also produces a zero that must find the cell at the origin.
TEST(Point, NegativeZeroEqualsZeroAndFindsTheSameEntry) {
  std::unordered_map<Point, int, game::PointHash> grid;
  grid[Point(0, 0, 0)] = 7;
  const Point negative(Vector3(-0.f, -0.f, -0.f));
  EXPECT_EQ(negative, Point(0, 0, 0));
  EXPECT_EQ(grid.count(negative), 1u);
  EXPECT_EQ(grid.count(Point(-0.3f, 0, 0)), 1u);
  EXPECT_EQ(grid.count(Point(1, 0, 0)), 0u);
}

TEST(Point, TextFormBothWays) {
  EXPECT_EQ(Point(3, -1, 0).ToString(), "3~-1~0");
  EXPECT_EQ(Point(Vector3(-0.f, 2, -5)).ToString(), "0~2~-5");
  auto back = Point::Parse("3~-1~0");
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, Point(3, -1, 0));
  // Unlike the three-number constructor, which would turn 0.5 into 0, parsing keeps fractions, so
  // a parsed point need not be a whole cell.
  auto fraction = Point::Parse("0.5~-1.25~2");
  ASSERT_TRUE(fraction);
  EXPECT_EQ(fraction->ToVector3(), Vector3(0.5f, -1.25f, 2)) << "the text form copies, it does not round";
}

class PointText : public testing_support::TestWorld {};

TEST_F(PointText, MalformedTextAndNonFiniteVectorsAreRejectedWithALogLine) {
  // Rejected are missing or empty fields, letters, non-finite words, a stray space and 1e999,
  // which is too large for a float.
  for (const char* bad : {"", "1~2", "1~~3", "a~b~c", "1~2~x", "nan~0~0", "inf~0~0", "1 ~2~3", "1e999~0~0"})
    EXPECT_FALSE(Point::Parse(bad)) << bad;
  EXPECT_TRUE(Logged("[Point]: not a grid point: \"a~b~c\""));
  EXPECT_FALSE(Point::FromVector(Vector3(std::nanf(""), 0, 0)));
  EXPECT_FALSE(Point::FromVector(Vector3(0, INFINITY, 0)));
  EXPECT_TRUE(Point::FromVector(Vector3(1, 2, 3)));
}

// Here 0.5 gives 1 and 2.5 gives 3, where the Point constructor gives 0 and 2. The push starts a
// little below the half: 1.46 already gives 2, while 0.44 still gives 0.
TEST(GridMath, BiasedRoundPushesHalvesAwayFromZero) {
  const std::pair<float, float> cases[] = {{0.5f, 1},   {-0.5f, -1}, {2.5f, 3},  {-2.5f, -3}, {1.5f, 2},
                                           {0.44f, 0},  {0.56f, 1},  {1.46f, 2}, {1.54f, 2},  {1.4f, 1},
                                           {-1.6f, -2}, {0.f, 0},    {3.f, 3}};
  for (auto [in, out] : cases) EXPECT_EQ(GridMath::Round(in), out) << in;
  EXPECT_EQ(GridMath::Round(Vector3(0.5f, 2.5f, -0.5f)), Vector3(1, 3, -1));
  // With a scale, ties go to even again: 0.125 * 100 = 12.5 gives 12, so 0.12, and 13.5 gives 14,
  // so 0.14.
  EXPECT_EQ(GridMath::Round(Vector3(0.125f, 0.135f, -0.005f), 100.f), Vector3(0.12f, 0.14f, 0.f));
}

TEST(GridMath, SnapsAnglesAndMagnitudes) {
  // Angles go to multiples of 90 with ties to the even multiple: 135 / 90 = 1.5 gives 2, so 180,
  // while 225 / 90 = 2.5 also gives 2.
  EXPECT_EQ(GridMath::SnapAngles(Vector3(44, 46, 135)), Vector3(0, 90, 180));
  EXPECT_EQ(GridMath::SnapAngles(Vector3(-45, 225, 405)), Vector3(0, 180, 360)) << "no wrapping";
  // The second argument is steps per unit, not step size: 0.74 * 4 = 2.96 rounds to 3, and 3 / 4 =
  // 0.75.
  EXPECT_FLOAT_EQ(GridMath::Snap(0.74f, 4.f), 0.75f);
  EXPECT_FLOAT_EQ(GridMath::Snap(-1.5f), -2.f);
  EXPECT_EQ(GridMath::Snap(Vector3(0.5f, 1.5f, -0.6f)), Vector3(0, 2, -1));
  EXPECT_EQ(GridMath::Snap(Vector3(0.3f, 0.3f, 0.3f), Vector3(1, 2, 4)), Vector3(0, 0.5f, 0.25f));
  // Small values grow to the minimum and keep their sign, zero counts as positive, and larger
  // values pass unchanged.
  const std::pair<float, float> magnitudes[] = {{0.3f, 1}, {-0.3f, -1}, {0.f, 1}, {-2.5f, -2.5f}, {1.f, 1}};
  for (auto [in, out] : magnitudes) EXPECT_EQ(GridMath::AtLeastMagnitude(in, 1.f), out) << in;
}

TEST(Side, NamesAndAxes) {
  const char* names[] = {"Up", "Bottom", "Left", "Right", "Back", "Forward", "None", "X", "Y", "Z"};
  // The table order is the enum's numeric order, and the first six entries are the faces;
  // reordering the enum breaks both checks.
  for (int i = 0; i < 10; ++i) {
    auto s = game::SideFromName(names[i]);
    ASSERT_TRUE(s) << names[i];
    EXPECT_EQ(static_cast<int>(*s), i);
    EXPECT_STREQ(game::SideName(*s), names[i]);
    EXPECT_EQ(game::IsFace(*s), i < 6);
  }
  EXPECT_FALSE(game::SideFromName("up")) << "names are case-sensitive";
  EXPECT_FALSE(game::SideFromName(""));
  EXPECT_EQ(game::SideAxis(Side::Up), Vector3(0, 1, 0));
  EXPECT_EQ(game::SideAxis(Side::Left), Vector3(-1, 0, 0));
  EXPECT_EQ(game::SideAxis(Side::Back), Vector3(0, 0, -1));
  EXPECT_EQ(game::SideAxis(Side::X), Vector3::zero);
}

// The two rules differ on ties. The strict one picks x or y just when it is larger in size than
// both others, and otherwise falls to z, with Back for z = 0. The other takes the first axis that
// reaches the maximum, in the order x, y, z. So (0.5, 0.5, 0) is Back by the first rule and Right
// by the second.
TEST(GridMath, FaceOfAnOffsetByBothRules) {
  struct Case {
    Vector3 p;
    Side strict, first;
  };
  const Case cases[] = {
      {{0.5f, 0, 0}, Side::Right, Side::Right},
      {{0, 0, 0}, Side::Back, Side::Right},
      {{-0.5f, 0.5f, 0.2f}, Side::Forward, Side::Left},
      {{0.5f, 0.5f, 0}, Side::Back, Side::Right},
      {{0, -2, 1}, Side::Bottom, Side::Bottom},
      {{0, 1, 1}, Side::Forward, Side::Up},
      {{0, 0, -3}, Side::Back, Side::Back},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(GridMath::StrictDominantSide(c.p), c.strict) << c.p.x << " " << c.p.y << " " << c.p.z;
    EXPECT_EQ(GridMath::FirstMaximumSide(c.p), c.first) << c.p.x << " " << c.p.y << " " << c.p.z;
  }
}

class GridSides : public testing_support::TestWorld {};

TEST_F(GridSides, SideOfADirectionInATransformsSpace) {
  auto* go = engine::GameObject::Create("turned");
  // After 90 degrees about Y the object's forward is world +x, and world +z lies along its local
  // -x.
  go->transform()->SetRotation(engine::Quaternion::Euler(Vector3(0, 90, 0)));
  const auto& t = *go->transform();
  EXPECT_EQ(GridMath::GetSideByDirection(t.forward() * 3.f, t), Side::Forward);
  EXPECT_EQ(GridMath::GetSideByDirection(Vector3(0, 0, 1), t), Side::Left) << "world forward is its left";
  EXPECT_EQ(GridMath::GetSideByDirection(Vector3(0, -1, 0), t), Side::Bottom);
  // A diagonal has no single face, so the answer is None, as for a zero vector; length alone, as
  // in the 3x forward above, makes no difference.
  EXPECT_EQ(GridMath::GetSideByDirection(t.TransformDirection(Vector3(1, 1, 0)), t), Side::None);
  EXPECT_EQ(GridMath::GetSideByDirection(Vector3::zero, t), Side::None);
}

}  // namespace
