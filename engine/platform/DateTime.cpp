/*
 * Keeps time as milliseconds since 0001-01-01 and converts it to and from calendar fields, Unix
 * seconds, HTTP dates and language-dependent text. All calendar work goes through DaysFromCivil
 * and CivilFromDays, which count days from 1970-01-01 and are shifted by kEpochDays. DeviceClock
 * reads the system clock and zone unless a fake is set, and DateTimeFormats picks patterns by
 * language. The fake clock and the language override share one mutex-guarded state. A DateTime
 * carries no zone, so callers must know whether they hold GMT or local time.
 */
#include "engine/platform/DateTime.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <map>
#include <mutex>

#include "engine/platform/Localization.h"

namespace engine {

namespace {
constexpr int64_t kMsPerDay = 86400000;

// Days from 1970-01-01 to a Gregorian date, negative before it. For 1970-01-01 the shifted year is
// 1969, giving era 4, yoe 369, doy 306 and doe 135080; 4 * 146097 + 135080 - 719468 is 0.
int64_t DaysFromCivil(int64_t y, int m, int d) {
  // January and February count as the end of the previous year, which puts the leap day last and
  // keeps the month offsets the same in every year.
  y -= m <= 2;
  // Division truncates towards zero, so negative years are moved down first to get a floor; yoe
  // then stays within 0 to 399.
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  // Day of the year counted from 1 March: 1 March gives 0, and 1 January gives (153 * 10 + 2) / 5
  // = 306.
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

// The inverse of DaysFromCivil, using the same years that start in March.
void CivilFromDays(int64_t z, int& y, int& m, int& d) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  // Takes out the leap days before dividing by 365. The last term matters only on the final day of
  // an era: for doe 146096 the sum is 145999 and the year 399, where without it 146000 / 365 would
  // give 400.
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  // Months since March, so 0 is March and 10 is January. A doy of 306 gives mp 10, then month 1
  // and day 1.
  const int64_t mp = (5 * doy + 2) / 153;
  d = int(doy - (153 * mp + 2) / 5 + 1);
  m = int(mp < 10 ? mp + 3 : mp - 9);
  y = int(yoe + era * 400 + (m <= 2));
}

const int64_t kEpochDays = DaysFromCivil(1, 1, 1);    // 0001-01-01 from 1970-01-01
const int64_t kUnixDays = DaysFromCivil(1970, 1, 1);  // 0

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }
// m must be 1 to 12, as it indexes the table; callers check the month first.
int DaysInMonth(int y, int m) {
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && IsLeap(y) ? 29 : days[m - 1];
}

struct Fake {
  std::mutex mutex;
  bool on = false;
  double unix = 0.0;
  int64_t zone = 0;
  std::string language;
};
Fake& FakeState() {
  static Fake f;
  return f;
}
}  // namespace

DateTime DateTime::FromCivil(int year, int month, int day, int hour, int minute, double second) {
  const int64_t days = DaysFromCivil(year, month, day) - kEpochDays;
  const int64_t ms =
      days * kMsPerDay + int64_t(hour) * 3600000 + int64_t(minute) * 60000 + int64_t(std::llround(second * 1000.0));
  // Times before year 1 become 0. Keeping ms non-negative lets the field getters use plain
  // division and remainder.
  return DateTime{ms < 0 ? 0 : ms};
}

DateTime DateTime::FromUnixSeconds(double unixSeconds) {
  const int64_t ms = (kUnixDays - kEpochDays) * kMsPerDay + int64_t(std::llround(unixSeconds * 1000.0));
  return DateTime{ms < 0 ? 0 : ms};
}

double DateTime::ToUnixSeconds() const { return double(ms - (kUnixDays - kEpochDays) * kMsPerDay) / 1000.0; }

int DateTime::Year() const {
  int y, m, d;
  CivilFromDays(ms / kMsPerDay + kEpochDays, y, m, d);
  return y;
}
int DateTime::Month() const {
  int y, m, d;
  CivilFromDays(ms / kMsPerDay + kEpochDays, y, m, d);
  return m;
}
int DateTime::Day() const {
  int y, m, d;
  CivilFromDays(ms / kMsPerDay + kEpochDays, y, m, d);
  return d;
}
int DateTime::Hour() const { return int((ms % kMsPerDay) / 3600000); }
int DateTime::Minute() const { return int((ms % 3600000) / 60000); }
int DateTime::Second() const { return int((ms % 60000) / 1000); }
double DateTime::TimeOfDaySeconds() const { return double(ms % kMsPerDay) / 1000.0; }
DateTime DateTime::Date() const { return DateTime{ms - ms % kMsPerDay}; }
DateTime DateTime::AddSeconds(double seconds) const {
  const int64_t v = ms + int64_t(std::llround(seconds * 1000.0));
  return DateTime{v < 0 ? 0 : v};
}

std::optional<DateTime> ParseHttpDate(const std::string& text) {
  static const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  char mon[4] = {};
  char zone[4] = {};
  int d = 0, y = 0, h = 0, mi = 0, s = 0;
  int n = 0;
  // "Fri, 25 Dec 2026 20:47:08 GMT", "Friday, 25-Dec-26 20:47:08 GMT", "Fri Dec 25 20:47:08 2026".
  // Fields are unsigned digits: scanf's %d would also take "-5" or "+5" and read a time that is not there.
  if (text.find('+') != std::string::npos) return std::nullopt;
  // Only the first two forms have a comma after the weekday, so it selects which patterns to try.
  // The weekday itself is not compared with the date.
  const size_t comma = text.find(',');
  bool matched = false;
  int dashesAllowed = 0;
  if (comma != std::string::npos) {
    const std::string rest = text.substr(comma + 1);
    // %n stores how many characters were consumed and is not counted among the 7 fields; comparing
    // it with the length rejects trailing text.
    if (std::sscanf(rest.c_str(), " %2d %3s %4d %2d:%2d:%2d %3s%n", &d, mon, &y, &h, &mi, &s, zone, &n) == 7 &&
        size_t(n) == rest.size()) {
      matched = true;
    } else if (std::sscanf(rest.c_str(), " %2d-%3[A-Za-z]-%2d %2d:%2d:%2d %3s%n", &d, mon, &y, &h, &mi, &s, zone, &n) ==
                   7 &&
               size_t(n) == rest.size()) {
      // Two-digit years pivot at 70: 26 becomes 2026 and 94 becomes 1994.
      y += y < 70 ? 2000 : 1900;
      matched = true;
      dashesAllowed = 2;  // the date's own separators
    }
    if (matched && std::string(zone) != "GMT") return std::nullopt;
  } else {
    char wd[4] = {};
    if (std::sscanf(text.c_str(), "%3s %3s %2d %2d:%2d:%2d %4d%n", wd, mon, &d, &h, &mi, &s, &y, &n) == 7 &&
        size_t(n) == text.size())
      matched = true;
  }
  // Counting dashes rejects negative fields that scanf would accept; only the form with dashes in
  // its date may have exactly two.
  if (!matched || std::count(text.begin(), text.end(), '-') != dashesAllowed) return std::nullopt;
  int m = 0;
  for (int i = 0; i < 12; ++i)
    if (std::string(mon) == months[i]) m = i + 1;
  // The month test comes first so that DaysInMonth is not called with 0. A second of 60 is let
  // through as a leap second.
  if (m == 0 || y < 1 || d < 1 || d > DaysInMonth(y, m) || h < 0 || h > 23 || mi < 0 || mi > 59 || s < 0 || s > 60)
    return std::nullopt;
  // A leap second is folded into second 59, so the result stays within the same minute.
  return DateTime::FromCivil(y, m, d, h, mi, s == 60 ? 59 : s);
}

double DeviceClock::UnixNow() {
  {
    Fake& f = FakeState();
    std::lock_guard lock(f.mutex);
    if (f.on) return f.unix;
  }
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count() / 1000.0;
}

// Seconds to add to GMT to get local time at the given moment, so daylight saving follows that
// date rather than today. It falls back to 0 when the system cannot convert the time.
int64_t DeviceClock::ZoneOffsetSeconds(double unixSeconds) {
  {
    Fake& f = FakeState();
    std::lock_guard lock(f.mutex);
    if (f.on) return f.zone;
  }
  const std::time_t t = std::time_t(std::floor(unixSeconds));
  std::tm local{};
  if (!localtime_r(&t, &local)) return 0;
  return local.tm_gmtoff;
}

DateTime DeviceClock::LocalNow() {
  const double now = UnixNow();
  // The offset is baked into the value, so ToUnixSeconds on the result would not give back the
  // real Unix time.
  return DateTime::FromUnixSeconds(now + double(ZoneOffsetSeconds(now)));
}

DateTime DeviceClock::ToLocal(const DateTime& gmt) {
  return gmt.AddSeconds(double(ZoneOffsetSeconds(gmt.ToUnixSeconds())));
}

void DeviceClock::SetFake(double unixSeconds, int64_t zoneOffsetSeconds) {
  Fake& f = FakeState();
  std::lock_guard lock(f.mutex);
  f.on = true;
  f.unix = unixSeconds;
  f.zone = zoneOffsetSeconds;
}

// Only the clock and zone go back to the system's; a language chosen with SetLanguage stays.
void DeviceClock::ClearFake() {
  Fake& f = FakeState();
  std::lock_guard lock(f.mutex);
  f.on = false;
}

const DateTimeFormat& DateTimeFormats::ForLanguage(const std::string& language) {
  static const std::map<std::string, DateTimeFormat> table = {
      {"English", {"h:mm:ss tt", "M/d/yyyy"}},    {"Russian", {"H:mm:ss", "dd.MM.yyyy"}},
      {"German", {"HH:mm:ss", "dd.MM.yyyy"}},     {"French", {"HH:mm:ss", "dd/MM/yyyy"}},
      {"Spanish", {"H:mm:ss", "dd/MM/yyyy"}},     {"Italian", {"HH:mm:ss", "dd/MM/yyyy"}},
      {"Portuguese", {"HH:mm:ss", "dd/MM/yyyy"}}, {"Polish", {"HH:mm:ss", "dd.MM.yyyy"}},
      {"Turkish", {"HH:mm:ss", "d.MM.yyyy"}},     {"Ukrainian", {"H:mm:ss", "dd.MM.yyyy"}},
      {"Japanese", {"H:mm:ss", "yyyy/MM/dd"}},    {"Korean", {"tt h:mm:ss", "yyyy-MM-dd"}},
      {"Chinese", {"H:mm:ss", "yyyy/M/d"}},
  };
  auto it = table.find(language);
  // Unlisted languages use the English patterns. The table is static, so the returned reference
  // stays valid.
  return it != table.end() ? it->second : table.at("English");
}

const DateTimeFormat& DateTimeFormats::Current() {
  std::string language;
  {
    Fake& f = FakeState();
    std::lock_guard lock(f.mutex);
    // Copied under the lock so that the language lookup below runs without holding it.
    language = f.language;
  }
  return ForLanguage(language.empty() ? Localization::SystemLanguage() : language);
}

void DateTimeFormats::SetLanguage(const std::string& language) {
  Fake& f = FakeState();
  std::lock_guard lock(f.mutex);
  // An empty string returns the choice to the system language.
  f.language = language;
}

namespace {
bool IsField(char c) {
  return c == 'y' || c == 'M' || c == 'd' || c == 'H' || c == 'h' || c == 'm' || c == 's' || c == 't';
}
size_t RunLength(const std::string& p, size_t i) {
  size_t n = 1;
  while (i + n < p.size() && p[i + n] == p[i]) ++n;
  return n;
}
std::string Num(int v, size_t width) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%0*d", int(width), v);
  return buf;
}
}  // namespace

// Walks the pattern in runs of equal letters, each run being one field, and copies other
// characters as they are. With "h:mm:ss tt", five minutes and nine seconds past midnight gives
// "12:05:09 AM".
std::string DateTimeFormats::Format(const DateTime& value, const std::string& pattern) {
  std::string out;
  for (size_t i = 0; i < pattern.size();) {
    const char c = pattern[i];
    if (!IsField(c)) {
      out += c;
      ++i;
      continue;
    }
    const size_t n = RunLength(pattern, i);
    // The width is a minimum filled with zeros: for 7, "d" gives "7" and "dd" gives "07", while 12
    // prints as "12" for both.
    const size_t w = n >= 2 ? 2 : 1;
    switch (c) {
      case 'y':
        out += n >= 3 ? Num(value.Year(), 4) : Num(value.Year() % 100, w);
        break;
      case 'M':
        out += Num(value.Month(), w);
        break;
      case 'd':
        out += Num(value.Day(), w);
        break;
      case 'H':
        out += Num(value.Hour(), w);
        break;
      case 'h':
        // The 12-hour clock has no zero: hours 0 and 12 both show 12, and 13 shows 1.
        out += Num(value.Hour() % 12 == 0 ? 12 : value.Hour() % 12, w);
        break;
      case 'm':
        out += Num(value.Minute(), w);
        break;
      case 's':
        out += Num(value.Second(), w);
        break;
      case 't':
        out += n >= 2 ? (value.Hour() < 12 ? "AM" : "PM") : (value.Hour() < 12 ? "A" : "P");
        break;
    }
    i += n;
  }
  return out;
}

// Matches text against the pattern from left to right and requires both to end together. Date
// fields absent from the pattern come from base, while absent time fields are 0.
std::optional<DateTime> DateTimeFormats::Parse(const std::string& text, const std::string& pattern,
                                               const DateTime& base) {
  int y = base.Year(), mo = base.Month(), d = base.Day(), h = 0, mi = 0, s = 0;
  int hour12 = -1;
  int pm = -1;
  size_t at = 0;
  // Takes up to maxDigits digits greedily and fails if there is none, so "H" accepts both "7" and
  // "07". Fields with no separator can therefore run together: "930" against "Hmm" reads hour 93
  // and is rejected by the range check.
  auto digits = [&](size_t maxDigits, int& v) {
    size_t k = 0;
    v = 0;
    while (k < maxDigits && at < text.size() && std::isdigit(static_cast<unsigned char>(text[at]))) {
      v = v * 10 + (text[at] - '0');
      ++at;
      ++k;
    }
    return k > 0;
  };
  for (size_t i = 0; i < pattern.size();) {
    const char c = pattern[i];
    if (!IsField(c)) {
      if (at >= text.size() || text[at] != c) return std::nullopt;
      ++at;
      ++i;
      continue;
    }
    const size_t n = RunLength(pattern, i);
    i += n;
    int v = 0;
    switch (c) {
      case 'y':
        if (!digits(n >= 3 ? 4 : 2, v)) return std::nullopt;
        // Unlike in ParseHttpDate, a short year always falls in the 2000s, so 94 means 2094.
        y = n >= 3 ? v : 2000 + v;
        break;
      case 't': {
        const size_t len = n >= 2 ? 2 : 1;
        if (at + len > text.size()) return std::nullopt;
        const char first = char(std::toupper(static_cast<unsigned char>(text[at])));
        if (first != 'A' && first != 'P') return std::nullopt;
        if (len == 2 && std::toupper(static_cast<unsigned char>(text[at + 1])) != 'M') return std::nullopt;
        pm = first == 'P';
        at += len;
        break;
      }
      default:
        if (!digits(2, v)) return std::nullopt;
        if (c == 'M') mo = v;
        if (c == 'd') d = v;
        if (c == 'H') h = v;
        if (c == 'h') hour12 = v;
        if (c == 'm') mi = v;
        if (c == 's') s = v;
    }
  }
  if (at != text.size()) return std::nullopt;
  // The hour is settled only after the loop because the AM/PM mark may come before it, as in the
  // Korean "tt h:mm:ss".
  if (hour12 >= 0) {
    if (hour12 < 1 || hour12 > 12) return std::nullopt;
    // The remainder turns 12 into 0, so 12 AM is hour 0 and 12 PM is hour 12. Without a mark the
    // hour counts as AM.
    h = hour12 % 12 + (pm == 1 ? 12 : 0);
  } else if (pm == 1 && h < 12) {
    // A 24-hour field with a PM mark is moved to the afternoon, so 3 becomes 15 while 15 stays.
    h += 12;
  }
  // The month range is tested before DaysInMonth uses it as an index. Hour, minute and second need
  // no lower bound, since digits cannot yield a negative number.
  if (y < 1 || y > 9999 || mo < 1 || mo > 12 || d < 1 || d > DaysInMonth(y, mo) || h > 23 || mi > 59 || s > 59)
    return std::nullopt;
  return DateTime::FromCivil(y, mo, d, h, mi, s);
}

}  // namespace engine
