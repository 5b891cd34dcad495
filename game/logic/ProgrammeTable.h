#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace game {

// A sequencer programme: one list of steps per channel (or bearing), each step a pair of a value
// (state or angle) and a time in milliseconds.
using ProgrammeLines = std::vector<std::vector<std::pair<float, float>>>;

// The programme as it travels and is saved: a table [channels, longest list, 2] in JSON text,
// with -1 in both numbers of a step a shorter list lacks.
class ProgrammeTable {
 public:
  static std::string Write(const ProgrammeLines& lines);
  // None for text that is not such a table: malformed JSON, wrong dimensions, a number that is not
  // finite. Fillers (-1, -1) are skipped; every other step is kept as written. `error` (when given)
  // says why a table was refused.
  static std::optional<ProgrammeLines> Read(std::string_view text, std::string* error = nullptr);
  // The same table as nested lists (a save record's), under the same rules.
  static std::optional<ProgrammeLines> FromNested(const std::vector<std::vector<std::vector<float>>>& table,
                                                  std::string* error = nullptr);
};

}  // namespace game
