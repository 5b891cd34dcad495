/*
 * Mirrors the quick-access model in the inventory window: Init builds the views, the added and
 * removed handlers redraw one slot, and Update keeps the counts current.
 */
#include "game/items/QuickAccessInventoryPanel.h"

namespace game {

void QuickAccessInventoryPanel::Init() {
  QuickAccessSlot::EnsureRow(transform(), views, slotSize, true, this, {});
  for (int i = 0; i < static_cast<int>(views.size()); ++i) RefreshView(i);
}

void QuickAccessInventoryPanel::RefreshView(int index) {
  if (index < 0 || index >= static_cast<int>(views.size()) || !views[index]) return;
  // A slot beyond the model's end, or a missing model, is shown as empty.
  const std::string id =
      QuickAccess && index < static_cast<int>(QuickAccess->slots.size()) ? QuickAccess->slots[index] : "";
  views[index]->Show(id, QuickAccessSlot::Resolve(Inventory, id));
}

void QuickAccessInventoryPanel::OnItemAdded(int index, const std::string&) { RefreshView(index); }

void QuickAccessInventoryPanel::OnItemRemoved(int index) { RefreshView(index); }

void QuickAccessInventoryPanel::Update() {
  // Resolves the id on display, not the model's slot, so the count belongs to the item drawn.
  for (auto& v : views)
    if (v) v->RefreshCount(QuickAccessSlot::Resolve(Inventory, v->shownId));
}

}  // namespace game
