/*
 * Checks how save records turn into JSON text and back through SaveJson::Write and SaveJson::Read.
 * Read returns an empty optional on failure and can describe the problem in an error string, so
 * tests of bad input look there for the member's name or a keyword. Others compare exact text,
 * because the written form of numbers, joints and dictionaries is fixed, and read it again to show
 * that the values survive.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>

#include "game/persistence/SaveJson.h"
#include "game/persistence/SaveRecords.h"

using engine::Quaternion;
using engine::Vector3;
using game::JsonStyle;
using game::Point;
using game::SaveJson;

namespace {

TEST(SaveJsonFloats, ShortestTextThatReadsBackWithWholeNumbersMarked) {
  struct Case {
    float value;
    const char* text;
  };
  // Small values keep plain digits at 0.0001 and take an exponent at 1E-05; at the large end 1E+15
  // has one. 123456789 has no exact float: the nearest is 123456792, and 12345679 is the shortest
  // run of digits that leads back to it, so a zero fills the last place.
  const Case cases[] = {
      {3.f, "3.0"},
      {0.1f, "0.1"},
      {1e-5f, "1E-05"},
      {1.f, "1.0"},
      {-2.5f, "-2.5"},
      {0.f, "0.0"},
      {-0.f, "-0.0"},
      {0.0001f, "0.0001"},
      {0.00012345f, "0.00012345"},
      {1.5e-7f, "1.5E-07"},
      {123456789.f, "123456790.0"},
      {1e15f, "1E+15"},
      {0.70710677f, "0.70710677"},
      {16777216.f, "16777216.0"},
      {FLT_MAX, "3.4028235E+38"},
      {FLT_MIN, "1.1754944E-38"},
      // No JSON text for these: the nearest finite value keeps the file readable.
      {std::numeric_limits<float>::infinity(), "3.4028235E+38"},
      {-std::numeric_limits<float>::infinity(), "-3.4028235E+38"},
      {std::numeric_limits<float>::quiet_NaN(), "0.0"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(game::FormatSaveFloat(c.value), c.text) << c.value;
    // Infinities and NaN were replaced by finite values, so only finite inputs can come back
    // equal. Negative zero compares equal to zero, which leaves its sign to the text comparison
    // above.
    if (std::isfinite(c.value)) {
      auto back = SaveJson::Read<float>(c.text);
      ASSERT_TRUE(back) << c.text;
      EXPECT_EQ(*back, c.value) << c.text;
    }
  }
  EXPECT_EQ(SaveJson::Write(3.f), "3.0");
}

TEST(SaveJsonPoints, CoordinatesAreWholeNumbersHalvesToEvenAndMissingOnesZero) {
  struct Case {
    const char* text;
    Vector3 expected;
  };
  // A tie goes to the even neighbour: 2.5 becomes 2, 3.5 becomes 4 and -0.5 becomes zero. The X
  // nested inside W belongs to another object and must not leak into the point.
  const Case cases[] = {
      {R"({"X": 2.0, "Y": -1.0, "Z": 0.0})", {2, -1, 0}},
      {R"({"X": 2.5})", {2, 0, 0}},
      {R"({"X": 3.5, "Z": -0.5})", {4, 0, 0}},
      {R"({})", {0, 0, 0}},
      {R"({"x": 7, "W": {"X": 9}, "Y": 4})", {0, 4, 0}},  // only the exact names count
  };
  for (const Case& c : cases) {
    auto p = SaveJson::Read<Point>(c.text);
    ASSERT_TRUE(p) << c.text;
    EXPECT_EQ(p->ToVector3(), c.expected) << c.text;
  }
  EXPECT_EQ(SaveJson::Write(Point(1, -2, 3)), R"({"X":1.0,"Y":-2.0,"Z":3.0})");
  std::string error;
  EXPECT_FALSE(SaveJson::Read<Point>(R"({"X": "2"})", &error));
  EXPECT_NE(error.find("X"), std::string::npos) << error;
}

TEST(SaveJsonRotations, EulerAnglesSetTheRotationLastAndComponentsStandAlone) {
  // Without angles the components are taken as they are, unnormalised.
  auto plain = SaveJson::Read<Quaternion>(R"({"x": 0.0, "y": 0.0, "z": 0.0, "w": 2.0})");
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->w, 2.f);
  // Angles that disagree with the components win.
  auto turned = SaveJson::Read<Quaternion>(
      R"({"x": 0.0, "y": 0.0, "z": 0.0, "w": 1.0, "eulerAngles": {"x": 0.0, "y": 90.0, "z": 0.0}})");
  ASSERT_TRUE(turned);
  // The components alone would mean no rotation, so the quarter turn about y can only come from
  // the angles.
  EXPECT_EQ(*turned, Quaternion::Euler(0, 90, 0));
  auto anglesOnly = SaveJson::Read<Quaternion>(R"({"eulerAngles": {"x": 30.0, "y": 0.0, "z": 10.0}})");
  ASSERT_TRUE(anglesOnly);
  EXPECT_EQ(*anglesOnly, Quaternion::Euler(30, 0, 10));

  // What the game writes reads back bit for bit, angles and all.
  const Quaternion q = Quaternion::Euler(12.5f, 200.f, -33.f);
  const std::string text = SaveJson::Write(q);
  // rfind from position 0 can only match at the start, so this is a prefix test: the components
  // come before the angles.
  EXPECT_EQ(text.rfind(R"({"x":)", 0), 0u);
  EXPECT_NE(text.find(R"("eulerAngles":{"x":)"), std::string::npos);
  auto back = SaveJson::Read<Quaternion>(text);
  ASSERT_TRUE(back);
  EXPECT_EQ(SaveJson::Write(*back), text);
}

TEST(SaveJsonRecords, UnknownMembersAtAnyDepthAreSkippedAndNamesMatchIgnoringCase) {
  // The inner linear object has its own r of 0.9; skipping that object as a whole is what keeps
  // the outer 0.2.
  auto colour = SaveJson::Read<game::ColorfulSave>(
      R"({"color": {"r": 0.2, "linear": {"r": 0.9, "linear": {}}, "g": 0.4, "b": 0.6, "a": 1.0, "gamma": [1, [2]]}})");
  ASSERT_TRUE(colour);
  EXPECT_EQ(colour->color, engine::Color(0.2f, 0.4f, 0.6f, 1.f));

  auto sw = SaveJson::Read<game::SwitchSave>(R"({"ison": true, "INDEX": 3, "IsOn": false})");
  ASSERT_TRUE(sw);
  EXPECT_FALSE(sw->IsOn) << "the exact name comes first";
  EXPECT_EQ(sw->Index, 3);
}

TEST(SaveJsonRecords, MissingAndNullListsReadEmptyAndMissingFieldsKeepTheirStart) {
  // Null is accepted for a list and reads as empty. Mass has no decimal point in the text and
  // still fills a float.
  auto root = SaveJson::Read<game::RootSave>(R"({"GUID": "g", "Bearings": null, "Mass": 2})");
  ASSERT_TRUE(root);
  EXPECT_TRUE(root->Bearings.empty());
  EXPECT_TRUE(root->tankTracks.empty());
  EXPECT_TRUE(root->Multiblocks.empty());
  EXPECT_FALSE(root->Joint);
  EXPECT_FALSE(root->side);
  EXPECT_EQ(root->Mass, 2.f);
  EXPECT_EQ(root->Rotation, Quaternion::identity);

  auto level = SaveJson::Read<game::LevelSave>("{}");
  ASSERT_TRUE(level);
  EXPECT_EQ(level->Version, 2);
  EXPECT_TRUE(level->DynamicRoots.empty());
  EXPECT_FALSE(level->GroundRoot);
}

TEST(SaveJsonRecords, JointValuesHaveTheirFixedForms) {
  game::JointSave joint;
  joint.AngularXDrive = {10.f, 2.f, 500.f};
  joint.AngularXMotion = engine::ConfigurableJointMotion::Free;
  const std::string text = SaveJson::Write(joint);
  // The spring is written as an empty object under this exact spelling. Reading an empty object
  // gives zero for both of its fields, as checked below.
  EXPECT_NE(text.find(R"("linearlimitSpring":{})"), std::string::npos) << text;
  EXPECT_NE(text.find(R"("linearLimit":{"limit":0.0,"bounciness":0.0})"), std::string::npos) << text;
  EXPECT_NE(text.find(R"("AngularXDrive":{"mode":0,"positionSpring":10.0,"positionDamper":2.0,"maximumForce":500.0})"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find(R"("AngularXMotion":2)"), std::string::npos) << text;

  auto spring = SaveJson::Read<game::SoftJointLimitSpring>("{}");
  ASSERT_TRUE(spring);
  EXPECT_EQ(spring->spring, 0.f);
  EXPECT_EQ(spring->damper, 0.f);
  auto back = SaveJson::Read<game::JointSave>(text);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->AngularXDrive.maximumForce, 500.f);
  EXPECT_EQ(back->AngularXMotion, engine::ConfigurableJointMotion::Free);
}

TEST(SaveJsonDictionaries, EntriesAsKeyValueObjectsEitherOrderWithPointKeys) {
  using Dict = game::SaveDictionary<std::string, int>;
  EXPECT_EQ(SaveJson::Write(Dict{}), "[]");
  EXPECT_EQ(SaveJson::Write(Dict{{"a", 1}, {"b", 2}}), R"([{"Key":"a","Value":1},{"Key":"b","Value":2}])");
  EXPECT_EQ(SaveJson::Write(game::SaveDictionary<Point, int>{{Point(1, 2, 3), 4}}),
            R"([{"Key":{"X":1.0,"Y":2.0,"Z":3.0},"Value":4}])");

  // Two optionals are nested: the outer one says whether the text could be read, the inner one
  // whether there is a dictionary. An empty list gives a present, empty dictionary; null gives a
  // successful read without one.
  auto empty = SaveJson::Read<std::optional<Dict>>("[]");
  ASSERT_TRUE(empty);
  ASSERT_TRUE(*empty);
  EXPECT_TRUE((*empty)->empty());
  auto none = SaveJson::Read<std::optional<Dict>>("null");
  ASSERT_TRUE(none);
  EXPECT_FALSE(*none);

  // Value may precede Key, so an entry can only be judged once all of it is read; the unknown note
  // is skipped with its contents.
  auto swapped = SaveJson::Read<Dict>(R"([{"Value": 5, "note": [1], "Key": "x"}, {"Key": "y", "Value": 6}])");
  ASSERT_TRUE(swapped);
  EXPECT_EQ(*swapped, (Dict{{"x", 5}, {"y", 6}}));
  auto points = SaveJson::Read<game::SaveDictionary<Point, int>>(R"([{"Key": {"X": 1.5}, "Value": 1}])");
  ASSERT_TRUE(points);
  EXPECT_EQ(points->at(0).first, Point(2, 0, 0));

  std::string error;
  EXPECT_FALSE(SaveJson::Read<Dict>(R"([{"Value": 5}])", &error));
  EXPECT_NE(error.find("Key"), std::string::npos) << error;
  // A repeated key fails the whole read instead of letting one of the values win.
  EXPECT_FALSE(SaveJson::Read<Dict>(R"([{"Key": "x", "Value": 1}, {"Key": "x", "Value": 2}])", &error));
  EXPECT_NE(error.find("twice"), std::string::npos) << error;
}

TEST(SaveJsonErrors, BadTextOrWrongTypesFailWithTheMemberNamed) {
  struct Case {
    const char* text;
    const char* mentions;
  };
  // Wrong types are not coerced: 2.5 is no Version, 1 is no bool, and null is refused for a plain
  // number although lists accept it. 1e39 is valid JSON but above the largest float, about 3.4e38.
  // Paths count from zero, so the second root is DynamicRoots[1].
  const Case cases[] = {
      {R"({"Version": 2, "MapName": )", "parse error"},
      {R"({"time": "noon"})", "time"},
      {R"({"time": null})", "time"},
      {R"({"daylock": 1})", "daylock"},
      {R"({"Version": 2.5})", "Version"},
      {R"({"Version": 99999999999})", "Version"},
      {R"({"time": 1e39})", "overflow"},
      {R"({"time": NaN})", "parse error"},
      {R"({"DynamicRoots": [{}, {"Multiblocks": [{"ItemType": 40}]}]})", "DynamicRoots[1].Multiblocks[0].ItemType"},
      {R"({"DynamicRoots": [{"Bearings": [{"Side": -1}]}]})", "Side"},
      {R"({"GroundRoot": {"Position": [1, 2, 3]}})", "GroundRoot.Position"},
      {R"({"DynamicRoots": {"a": 1}})", "DynamicRoots"},
      {R"([1, 2])", "object"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(SaveJson::Read<game::LevelSave>(c.text, &error)) << c.text;
    EXPECT_NE(error.find(c.mentions), std::string::npos) << c.text << " -> " << error;
  }
}

TEST(SaveJsonErrors, TextIsBoundedInDepthAndSizeBeforeParsing) {
  std::string deep = R"({"GroundRoot": )";
  // One hundred nested objects under an unknown member: its contents are of no use to the record,
  // yet the depth limit counts them all the same. The later text keeps its brackets in a string,
  // where an escaped quote must not be taken for the end.
  for (int i = 0; i < 100; ++i) deep += R"({"x": )";
  deep += "1";
  for (int i = 0; i < 100; ++i) deep += "}";
  deep += "}";
  std::string error;
  EXPECT_FALSE(SaveJson::Read<game::LevelSave>(deep, &error));
  EXPECT_NE(error.find("deeper"), std::string::npos) << error;
  // Brackets inside strings do not count.
  EXPECT_TRUE(SaveJson::Read<game::LevelSave>(
      R"({"MapName": "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[\"{"})"));

  // One byte over the limit and nothing but spaces. The message speaks of size, not of a parse
  // error, so the length is checked first.
  std::string huge(game::SaveJsonLimits::kMaxTextBytes + 1, ' ');
  EXPECT_FALSE(SaveJson::Read<game::LevelSave>(huge, &error));
  EXPECT_NE(error.find("larger"), std::string::npos) << error;
}

TEST(SaveJsonStrings, QuotesBackslashesAndControlsAreEscapedOtherCharactersKept) {
  game::TextSignSave sign;
  sign.text = "say \"hi\"\\\n\t\x01 ünï | {";
  const std::string text = SaveJson::Write(sign);
  EXPECT_NE(text.find(R"("text":"say \"hi\"\\\n\t\u0001 ünï | {")"), std::string::npos) << text;
  auto back = SaveJson::Read<game::TextSignSave>(text);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->text, sign.text);
  // The text starts out unset, which is written as null and not as an empty string.
  game::TextSignSave unset;
  EXPECT_NE(SaveJson::Write(unset).find(R"("text":null)"), std::string::npos);
}

}  // namespace
