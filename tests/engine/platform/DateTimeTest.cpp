/*
 * Checks calendar arithmetic, the parsing of HTTP dates, the date and time texts of several
 * languages, and a device clock that can be fixed. Most checks compare against a value built from
 * civil fields, so that constructor is tested first, against known calendar facts and a known Unix
 * time. The display language and the fake clock are static state, so the tests that set them also
 * reset them.
 */
#include <gtest/gtest.h>

#include "engine/platform/DateTime.h"

namespace {

using engine::DateTime;
using engine::DateTimeFormats;

TEST(DateTimeTest, CivilFieldsRoundTripAcrossLeapDaysAndTheSmallestValue) {
  const DateTime leap = DateTime::FromCivil(2024, 2, 29, 23, 59, 59);
  EXPECT_EQ(leap.Year(), 2024);
  EXPECT_EQ(leap.Month(), 2);
  EXPECT_EQ(leap.Day(), 29);
  EXPECT_EQ(leap.AddSeconds(1).Month(), 3);
  EXPECT_EQ(leap.AddSeconds(1).Day(), 1);
  EXPECT_EQ(leap.Date(), DateTime::FromCivil(2024, 2, 29));
  EXPECT_EQ(DateTime::MinValue(), DateTime::FromCivil(1, 1, 1));
  // Going below the smallest value stops at that value instead of wrapping around.
  EXPECT_TRUE(DateTime::MinValue().AddSeconds(-5).IsMin());
  EXPECT_EQ(DateTime::FromUnixSeconds(0), DateTime::FromCivil(1970, 1, 1));
  // 1 January 2026 is 1767225600; 358 days add 30931200 and 20:47:08 adds 74828, which gives
  // 1798231628.
  EXPECT_DOUBLE_EQ(DateTime::FromCivil(2026, 12, 25, 20, 47, 8).ToUnixSeconds(), 1798231628.0);
}

TEST(DateTimeTest, HttpDatesInTheirThreeFormsAndNothingElse) {
  const DateTime expected = DateTime::FromCivil(2026, 12, 25, 20, 47, 8);
  EXPECT_EQ(engine::ParseHttpDate("Fri, 25 Dec 2026 20:47:08 GMT"), expected);
  // The two-digit year 26 must be read as 2026.
  EXPECT_EQ(engine::ParseHttpDate("Friday, 25-Dec-26 20:47:08 GMT"), expected);
  EXPECT_EQ(engine::ParseHttpDate("Fri Dec 25 20:47:08 2026"), expected);
  // Among these, 32 Dec and 29 Feb 2026 do not exist, as 2026 is no leap year; "Dez" is not an
  // English month, CET is not GMT, and text after the zone is refused.
  for (const char* bad :
       {"", "yesterday", "Fri, 32 Dec 2026 20:47:08 GMT", "Fri, 25 Dez 2026 20:47:08 GMT",
        "Fri, 25 Dec 2026 20:47:08 CET", "Fri, 25 Dec 2026 20:47:08 GMT trailing", "Fri, 29 Feb 2026 20:47:08 GMT",
        // Signed fields are no time of day: "-5:-5:-5" once read as 18:54:55 the day before.
        "Fri, 25 Dec 2026 -5:-5:-5 GMT", "Fri, 25 Dec 2026 +5:+5:+5 GMT", "Fri, -5 Dec 2026 20:47:08 GMT",
        "Fri, 25 Dec -202 20:47:08 GMT", "Friday, 25-Dec--6 20:47:08 GMT", "Friday, 25-Dec-26 -5:47:08 GMT",
        "Fri Dec -5 20:47:08 2026", "Fri Dec 25 20:-7:08 2026", "Fri Dec 25 20:47:08 +2026"})
    EXPECT_FALSE(engine::ParseHttpDate(bad)) << bad;
}

TEST(DateTimeTest, TheDeviceLanguagesTextsWriteAndReadBack) {
  struct Case {
    const char* language;
    const char* time;
    const char* date;
  };
  // Just after midnight on a single-digit day and month: the hour shows as 12, 0 or 00 by
  // language, and zero padding and field order become visible in the date.
  const DateTime t = DateTime::FromCivil(2026, 3, 7, 0, 5, 9);
  // An unknown language, here Klingon, gets the English formats.
  for (const Case& c : {Case{"English", "12:05:09 AM", "3/7/2026"}, Case{"Russian", "0:05:09", "07.03.2026"},
                        Case{"German", "00:05:09", "07.03.2026"}, Case{"Japanese", "0:05:09", "2026/03/07"},
                        Case{"Korean", "AM 12:05:09", "2026-03-07"}, Case{"Klingon", "12:05:09 AM", "3/7/2026"}}) {
    SCOPED_TRACE(c.language);
    DateTimeFormats::SetLanguage(c.language);
    EXPECT_EQ(DateTimeFormats::LongTime(t), c.time);
    EXPECT_EQ(DateTimeFormats::ShortDate(t), c.date);
    const DateTime day = DateTime::FromCivil(2030, 1, 2, 15, 0, 0);
    // A time text holds no date, so the date comes from the second argument, whose own 15:00 is
    // replaced.
    EXPECT_EQ(DateTimeFormats::ParseLongTime(c.time, day), DateTime::FromCivil(2030, 1, 2, 0, 5, 9));
    EXPECT_EQ(DateTimeFormats::ParseShortDate(c.date), t.Date());
  }
  DateTimeFormats::SetLanguage("English");
  EXPECT_EQ(DateTimeFormats::LongTime(DateTime::FromCivil(2026, 1, 1, 14, 3, 5)), "2:03:05 PM");
  EXPECT_EQ(DateTimeFormats::ParseLongTime("12:30:00 PM", DateTime()), DateTime::FromCivil(1, 1, 1, 12, 30, 0));
  DateTimeFormats::SetLanguage("");
}

TEST(DateTimeTest, TextsThatAreNoDateAreRefused) {
  for (const char* bad : {"", "13/1/2026", "2/30/2026", "1/1/2026 ", "x/1/2026", "1/1/20266", "1-1-2026"})
    EXPECT_FALSE(DateTimeFormats::Parse(bad, "M/d/yyyy")) << bad;
  // On a 12-hour clock the hour runs from 1 to 12, so 13 and 0 are refused, as are minute 60 and a
  // missing or unknown AM/PM mark.
  for (const char* bad : {"13:00:00 PM", "0:00:00 AM", "1:60:00 AM", "1:00:00", "1:00:00 XM"})
    EXPECT_FALSE(DateTimeFormats::Parse(bad, "h:mm:ss tt")) << bad;
  EXPECT_FALSE(DateTimeFormats::Parse("24:00:00", "HH:mm:ss"));
}

TEST(DateTimeTest, ADeviceClockFixedByATestAndItsZone) {
  // The second argument is the zone offset in seconds: 20:47:08 plus 7200 gives 22:47:08 local
  // time.
  engine::DeviceClock::SetFake(1798231628.0, 2 * 3600);
  EXPECT_EQ(engine::DeviceClock::LocalNow(), DateTime::FromCivil(2026, 12, 25, 22, 47, 8));
  EXPECT_EQ(engine::DeviceClock::ToLocal(DateTime::FromCivil(2026, 12, 25, 23, 0, 0)),
            DateTime::FromCivil(2026, 12, 26, 1, 0, 0));
  // The fake stays in force until cleared. The check below then expects real time, which is past
  // 1.7e9, a moment in November 2023.
  engine::DeviceClock::ClearFake();
  EXPECT_GT(engine::DeviceClock::UnixNow(), 1.7e9);
}

}  // namespace
