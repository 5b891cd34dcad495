/*
 * Turns a sequencer programme into JSON text and back, and reads the same table from nested lists.
 * Writing leaves the padding to BuildSequencerTable; both readers check the shape and drop the
 * filler steps, so lists of unequal length come back. A reader stops at the first fault and
 * returns nothing of what it had read so far.
 */
#include "game/logic/ProgrammeTable.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "game/persistence/SaveRecords.h"

namespace game {

namespace {
// Returns false so that it can stand in a condition or, as below, before a comma: the comma
// operator drops the false and the caller returns nullopt.
bool Refuse(std::string* error, const char* why) {
  if (error) *error = why;
  return false;
}

// Both numbers must be -1: a step (-1, 500) is kept. The exact comparison works because a float
// holds -1 without rounding.
bool IsFiller(float value, float time) { return value == -1.f && time == -1.f; }
}  // namespace

std::string ProgrammeTable::Write(const ProgrammeLines& lines) {
  nlohmann::json table = nlohmann::json::array();
  for (const auto& line : BuildSequencerTable(lines)) {
    nlohmann::json row = nlohmann::json::array();
    for (const auto& step : line) row.push_back(nlohmann::json::array({step[0], step[1]}));
    table.push_back(std::move(row));
  }
  return table.dump();
}

std::optional<ProgrammeLines> ProgrammeTable::Read(std::string_view text, std::string* error) {
  const nlohmann::json table = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (table.is_discarded()) return Refuse(error, "not JSON"), std::nullopt;
  if (!table.is_array()) return Refuse(error, "not a table"), std::nullopt;
  ProgrammeLines lines;
  size_t width = 0;
  for (size_t i = 0; i < table.size(); ++i) {
    const nlohmann::json& row = table[i];
    if (!row.is_array()) return Refuse(error, "a row is not a list"), std::nullopt;
    // The first row sets the width, fillers included. [[[1,500],[0,200]],[[1,300],[-1,-1]]] passes
    // with width 2 and gives lists of two steps and one.
    if (i == 0) width = row.size();
    if (row.size() != width) return Refuse(error, "rows of different lengths"), std::nullopt;
    auto& line = lines.emplace_back();
    for (const nlohmann::json& step : row) {
      if (!step.is_array() || step.size() != 2 || !step[0].is_number() || !step[1].is_number())
        return Refuse(error, "a step is not two numbers"), std::nullopt;
      const float value = step[0].get<float>();
      const float time = step[1].get<float>();
      if (!std::isfinite(value) || !std::isfinite(time))
        return Refuse(error, "a number that is not finite"), std::nullopt;
      if (IsFiller(value, time)) continue;
      line.emplace_back(value, time);
    }
  }
  return lines;
}

std::optional<ProgrammeLines> ProgrammeTable::FromNested(const std::vector<std::vector<std::vector<float>>>& table,
                                                         std::string* error) {
  ProgrammeLines lines;
  for (const auto& row : table) {
    // front() is reached only inside the loop, so an empty table does not touch it and gives an
    // empty programme.
    if (row.size() != table.front().size()) return Refuse(error, "rows of different lengths"), std::nullopt;
    auto& line = lines.emplace_back();
    for (const auto& step : row) {
      if (step.size() != 2) return Refuse(error, "a step is not two numbers"), std::nullopt;
      if (!std::isfinite(step[0]) || !std::isfinite(step[1]))
        return Refuse(error, "a number that is not finite"), std::nullopt;
      if (IsFiller(step[0], step[1])) continue;
      line.emplace_back(step[0], step[1]);
    }
  }
  return lines;
}

}  // namespace game
