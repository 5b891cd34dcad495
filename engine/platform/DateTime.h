#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>

namespace engine {

// A calendar date and a time of day to the millisecond, without a zone of its own: the caller
// knows whether it holds local time or GMT. The default value is the smallest one, 1 January of
// year 1 at 00:00:00, which the game uses for "unknown".
struct DateTime {
  // Milliseconds since 0001-01-01 00:00:00.
  int64_t ms = 0;

  static DateTime MinValue() { return {}; }
  // Out-of-range fields are not checked here; Parse checks what comes from outside.
  static DateTime FromCivil(int year, int month, int day, int hour = 0, int minute = 0, double second = 0.0);
  // The wall time of a Unix time (seconds since 1970-01-01 00:00:00 GMT), read in GMT.
  static DateTime FromUnixSeconds(double unixSeconds);
  double ToUnixSeconds() const;

  int Year() const;
  int Month() const;  // 1-12
  int Day() const;    // 1-31
  int Hour() const;
  int Minute() const;
  int Second() const;
  // Seconds since midnight, with the fraction.
  double TimeOfDaySeconds() const;
  // The same day at midnight.
  DateTime Date() const;
  DateTime AddSeconds(double seconds) const;
  bool IsMin() const { return ms == 0; }

  auto operator<=>(const DateTime&) const = default;
};

// An HTTP date ("Fri, 25 Dec 2026 20:47:08 GMT", also the two older forms) as GMT; none when
// the text is not one.
std::optional<DateTime> ParseHttpDate(const std::string& text);

// The device's clock and zone. Tests fix both; the fixed clock stands still until set again.
class DeviceClock {
 public:
  static double UnixNow();
  // The local zone's distance east of GMT at `unixSeconds`.
  static int64_t ZoneOffsetSeconds(double unixSeconds);
  static DateTime LocalNow();
  static DateTime ToLocal(const DateTime& gmt);
  static void SetFake(double unixSeconds, int64_t zoneOffsetSeconds);
  static void ClearFake();
};

// How the device's language writes a time of day ("long time") and a date ("short date"), as
// patterns of the usual letters: yyyy yy M MM d dd H HH h hh m mm s ss tt, anything else literal.
struct DateTimeFormat {
  std::string longTime;
  std::string shortDate;
};

class DateTimeFormats {
 public:
  // The device language's formats (Localization::SystemLanguage); US English for a language the
  // table lacks, and for an unknown one.
  static const DateTimeFormat& Current();
  static const DateTimeFormat& ForLanguage(const std::string& language);
  // Replaces the device language (tests); empty goes back to the device's.
  static void SetLanguage(const std::string& language);

  static std::string Format(const DateTime& value, const std::string& pattern);
  // Reads `text` written with `pattern`. Fields the pattern lacks come from `base` for the date
  // and are zero for the time of day. None when the text does not match or names no real date.
  static std::optional<DateTime> Parse(const std::string& text, const std::string& pattern,
                                       const DateTime& base = DateTime::MinValue());

  // The stored texts of the game's dates, through the current formats.
  static std::string LongTime(const DateTime& value) { return Format(value, Current().longTime); }
  static std::string ShortDate(const DateTime& value) { return Format(value, Current().shortDate); }
  // A long-time text as that time of day on `day`'s date.
  static std::optional<DateTime> ParseLongTime(const std::string& text, const DateTime& day) {
    return Parse(text, Current().longTime, day.Date());
  }
  static std::optional<DateTime> ParseShortDate(const std::string& text) { return Parse(text, Current().shortDate); }
};

}  // namespace engine
