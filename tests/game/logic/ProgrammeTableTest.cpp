#include <gtest/gtest.h>

#include "game/logic/ProgrammeTable.h"

using namespace game;

namespace {

TEST(ProgrammeTable, UnevenListsRoundTripThroughFillers) {
  const ProgrammeLines lines = {
      {{1.f, 500.f}, {0.f, 1000.f}}, {{90.f, 0.f}, {-45.f, -20.f}, {0.f, 1000.f}}, {{0.f, 1000.f}, {1.f, 250.f}}};
  const std::string text = ProgrammeTable::Write(lines);
  EXPECT_EQ(text,
            "[[[1.0,500.0],[0.0,1000.0],[-1.0,-1.0]],[[90.0,0.0],[-45.0,-20.0],[0.0,1000.0]],"
            "[[0.0,1000.0],[1.0,250.0],[-1.0,-1.0]]]");
  const auto back = ProgrammeTable::Read(text);
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, lines) << "fillers skipped, zero and negative times kept as written";
}

TEST(ProgrammeTable, MalformedTablesAreRefused) {
  const char* bad[] = {
      "",
      "[[[1,500]]",                     // cut short
      "{\"a\":1}",                      // not a table
      "[[1,500]]",                      // a row that is not a list of steps
      "[[[1,500]],[[1,500],[0,100]]]",  // rows of different lengths
      "[[[1,500,3]]]",                  // a step of three numbers
      "[[[1]]]",                        // a step of one number
      "[[[\"on\",500]]]",               // not a number
      "[[[1,NaN]]]",                    // not JSON at all
      "[[[1,1e999]]]",                  // out of range of a float
      "[[[null,500]]]",
  };
  for (const char* text : bad) {
    std::string why;
    EXPECT_FALSE(ProgrammeTable::Read(text, &why)) << text;
    EXPECT_FALSE(why.empty()) << text;
  }
  const auto empty = ProgrammeTable::Read("[]");
  ASSERT_TRUE(empty);
  EXPECT_TRUE(empty->empty());
}

}  // namespace
