/*
 * Changes the bar's stored ids and announces each change through an event. Both edits refuse an
 * index outside 0 to 9 with a warning and raise no event.
 */
#include "game/items/QuickAccessSlots.h"

#include "engine/core/Log.h"

namespace game {

void QuickAccessSlots::SetItem(const std::string& id, int index) {
  if (index < 0 || index >= kSlotCount) {
    engine::Debug::LogWarning("quick access: no slot " + std::to_string(index));
    return;
  }
  // The public list may have been replaced by a shorter one, so it is padded before indexing.
  if (static_cast<int>(slots.size()) < kSlotCount) slots.resize(kSlotCount);
  slots[index] = id;
  onItemAdded.Invoke(index, id);
}

void QuickAccessSlots::RemoveAt(int index) {
  if (index < 0 || index >= kSlotCount) {
    engine::Debug::LogWarning("quick access: no slot " + std::to_string(index));
    return;
  }
  if (static_cast<int>(slots.size()) < kSlotCount) slots.resize(kSlotCount);
  slots[index].clear();
  // Raised after the slot is cleared, so a listener reading the list sees the new state; an
  // already empty slot raises it too.
  onItemRemoved.Invoke(index);
}

std::vector<std::string> QuickAccessSlots::DefaultBar() {
  const std::vector<std::string> five = {"block.yellow", "tool.controller", "tool.connector", "suspansion", "bearing"};
  // Five ids repeated fill all ten slots: slots 0 and 5 both hold block.yellow.
  std::vector<std::string> bar = five;
  bar.insert(bar.end(), five.begin(), five.end());
  return bar;
}

}  // namespace game
