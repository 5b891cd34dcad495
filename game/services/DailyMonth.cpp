/*
 * Turns calendar settings and the controller's claim record into tile states. The status pass
 * reads the day counter and record from DailyController, tests each reachable tile with
 * AlreadyTaken and pushes the result into the tile through SetStatus, leaving haveOpenSlots behind
 * as a side result. The date half builds the start and end dates from plain numbers and caches
 * them for IsActual.
 */
#include "game/services/DailyMonth.h"

#include <charconv>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/services/DailyController.h"

namespace game {

using namespace engine;

namespace {

// Splits at the dots, so "1.8.2" gives {1, 8, 2}. A part that is not a number stays 0, and because
// the loop also runs at the end of the text, an empty string gives a single 0.
std::vector<long long> VersionParts(const std::string& text) {
  std::vector<long long> parts;
  size_t start = 0;
  while (start <= text.size()) {
    size_t dot = text.find('.', start);
    if (dot == std::string::npos) dot = text.size();
    long long value = 0;
    std::from_chars(text.data() + start, text.data() + dot, value);
    parts.push_back(value);
    start = dot + 1;
  }
  return parts;
}

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }
int DaysInMonth(int y, int m) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}

}  // namespace

bool VersionAtLeast(const std::string& version, const std::string& reference) {
  const auto a = VersionParts(version);
  const auto b = VersionParts(reference);
  for (size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
    if (a[i] > b[i]) return true;
    if (a[i] < b[i]) return false;
  }
  return true;
}

DateTime DailyMonth::BuildDate(int month, int day, int year) {
  // Months first, then days (rolling over month ends of year 1), then years.
  int y = 1, m = 1 + std::max(0, month - 1);
  // Months past December carry into years: month 14 becomes February, one year later.
  y += (m - 1) / 12;
  m = (m - 1) % 12 + 1;
  int d = 1;
  // Steps one day at a time so that each month end is honoured: month 2, day 31, year 2024 counts
  // 30 days on from 1 February and ends at 3 March 2024.
  for (int left = std::max(0, day - 1); left > 0; --left) {
    if (++d > DaysInMonth(y, m)) {
      d = 1;
      if (++m > 12) {
        m = 1;
        ++y;
      }
    }
  }
  y += std::max(0, year - 1);
  // A 29 February moved into a common year becomes the 28th.
  d = std::min(d, DaysInMonth(y, m));
  return DateTime::FromCivil(y, m, d);
}

DateTime DailyMonth::startDate() {
  // Comparing the cached date with the fields lets a changed field take effect without a separate
  // invalidation.
  if (!startCached_ || startCache_.Day() != startDay || startCache_.Month() != startMonth ||
      startCache_.Year() != startYear) {
    startCache_ = BuildDate(startMonth, startDay, startYear);
    startCached_ = true;
  }
  return startCache_;
}

DateTime DailyMonth::endDate() {
  if (!endCached_ || endCache_.Day() != endDay || endCache_.Month() != endMonth || endCache_.Year() != endYear) {
    endCache_ = BuildDate(endMonth, endDay, endYear);
    endCached_ = true;
  }
  return endCache_;
}

bool DailyMonth::IsActual(const DateTime& t) { return t > startDate() && t < endDate(); }

bool DailyMonth::AlreadyTaken(const std::string& entry, const DailyPresent& present) {
  // An empty entry means unclaimed, even when the player already owns the prize.
  if (entry.empty()) return false;
  const bool itemLike = present.type == Rarity::Gold || present.type == Rarity::Platinum;
  const bool owned = !present.id.empty() && PlayerPrefs::GetInt(present.id, 0) == 1;
  // With any entry present, ownership alone settles it, whatever text was recorded.
  if (owned) return true;
  if (VersionAtLeast(DailyController::kApplicationVersion, "1.8.2")) {
    return itemLike ? entry == present.id : entry == "stuff";
  }
  if (itemLike) return !present.gearsPrize && owned;
  return entry == "stuff";
}

bool DailyMonth::IsCompleteOrEmpty() {
  haveOpenSlots = false;
  auto* controller = DailyController::Instance.get();
  const int counter = controller ? (isRegular ? controller->regularDay : controller->specialDay) : 0;
  static const std::vector<std::string> kNone;
  const auto& record = controller ? (isRegular ? controller->regularDaysArray : controller->specialDaysArray) : kNone;
  // A counter of 3 makes slots 0 to 2 reachable and closes the rest. Without a controller the
  // limit is -1, so every tile closes.
  const int limit = counter - 1;
  const bool first = presents.empty();
  bool complete = true;
  auto* t = transform();
  for (int k = 0; k < t->childCount() && k < kMaxPresents; ++k) {
    auto* present = t->GetChild(k)->gameObject()->GetComponent<DailyPresent>();
    if (!present) continue;
    if (first || !present->inited) {
      if (!present->inited) presents.push_back(Ref<DailyPresent>(present));
      present->inited = true;
      // The child index is the slot number, so a child without a present still uses up its slot.
      present->day = k;
      present->SetStatus(PresentStatus::Closed);
    }
    if (present->day > limit) {
      present->SetStatus(PresentStatus::Closed);
    } else if (AlreadyTaken(DailyController::Entry(record, present->day), *present)) {
      present->SetStatus(PresentStatus::Passed);
    } else {
      present->SetStatus(PresentStatus::Open);
      haveOpenSlots = true;
    }
    if (present->status != PresentStatus::Passed) complete = false;
  }
  return complete;
}

void DailyMonth::SetActive(bool value) { gameObject()->SetActive(value); }

void DailyMonth::Log(const std::string& message) const {
  if (debug) Debug::Log("[Daily] " + message);
}

}  // namespace game
