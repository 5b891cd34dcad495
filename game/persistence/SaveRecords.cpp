/*
 * Pads sequencer lines of unequal length into one rectangular table.
 */
#include "game/persistence/SaveRecords.h"

#include <algorithm>

namespace game {

FloatTable3 BuildSequencerTable(const std::vector<std::vector<std::pair<float, float>>>& lines) {
  size_t longest = 0;
  for (const auto& line : lines) longest = std::max(longest, line.size());
  FloatTable3 table(lines.size(), std::vector<std::vector<float>>(longest, std::vector<float>{-1.f, -1.f}));
  for (size_t i = 0; i < lines.size(); ++i)
    for (size_t k = 0; k < lines[i].size(); ++k) table[i][k] = {lines[i][k].first, lines[i][k].second};
  return table;
}

}  // namespace game
