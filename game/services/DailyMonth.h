#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/platform/DateTime.h"
#include "game/services/DailyPresent.h"

namespace game {

// One calendar page; its child objects, in order, carry the presents of day slots 0, 1, ...
class DailyMonth : public engine::Behaviour {
  TINKER_COMPONENT(DailyMonth)
 public:
  static constexpr int kMaxPresents = 31;

  int32_t startMonth = 1, startDay = 1, startYear = 1;
  int32_t endMonth = 1, endDay = 1, endYear = 1;
  bool isRegular = false;
  bool haveOpenSlots = false;
  std::vector<engine::Ref<DailyPresent>> presents;
  bool debug = false;

  // The first date in force, and the end date (itself no longer in force).
  engine::DateTime startDate();
  engine::DateTime endDate();
  // Strictly after the start date and strictly before the end date.
  bool IsActual(const engine::DateTime& t);
  // The status pass: sets every tile's status; true when none is open or closed.
  bool IsCompleteOrEmpty();
  // Whether the record entry marks this present as claimed.
  static bool AlreadyTaken(const std::string& entry, const DailyPresent& present);
  void SetActive(bool value);
  void Log(const std::string& message) const;

  // A date built as the calendars count it: months, then days, then years added to 1 January of
  // year 1, so a day past the end of its month rolls into the next month.
  static engine::DateTime BuildDate(int month, int day, int year);

 private:
  engine::DateTime startCache_, endCache_;
  bool startCached_ = false, endCached_ = false;
};

// Dot-separated decimal versions compared over the shorter one; equal common parts count as at
// least the reference ("1.8" is at least "1.8.2").
bool VersionAtLeast(const std::string& version, const std::string& reference);

}  // namespace game
