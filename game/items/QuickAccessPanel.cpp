/*
 * Shows the quick-access model as a selectable row and passes the chosen item to the local build
 * controller. Clicks and changes to the selected slot meet in UpdateSelection, which moves the
 * highlight, hands over the item and reports it to the tutorial. SelectedIndex is the shared
 * state, and it survives the slot becoming empty.
 */
#include "game/items/QuickAccessPanel.h"

#include "engine/core/Log.h"
#include "game/construction/BuildController.h"
#include "game/items/ItemsLinks.h"
#include "game/shell/ShellLinks.h"

namespace game {

void QuickAccessPanel::Init() {
  QuickAccessSlot::EnsureRow(transform(), views, slotSize, false, this, [this](int i) { OnButtonClicked(i); });
  for (int i = 0; i < static_cast<int>(views.size()); ++i) RefreshView(i);
  // Init drops any earlier selection and equips the first slot, even when there are no views.
  SelectedIndex = 0;
  UpdateSelection(views.empty() ? nullptr : views[0].get());
}

InventoryItem* QuickAccessPanel::ItemAt(int index) const {
  if (!QuickAccess || index < 0 || index >= static_cast<int>(QuickAccess->slots.size())) return nullptr;
  return QuickAccessSlot::Resolve(Inventory, QuickAccess->slots[index]);
}

void QuickAccessPanel::RefreshView(int index) {
  if (index < 0 || index >= static_cast<int>(views.size()) || !views[index]) return;
  const std::string id =
      QuickAccess && index < static_cast<int>(QuickAccess->slots.size()) ? QuickAccess->slots[index] : "";
  views[index]->Show(id, ItemAt(index));
}

void QuickAccessPanel::OnButtonClicked(int slot) {
  if (slot < 0 || slot >= QuickAccessSlots::kSlotCount) return;
  // A repeated click on the selected slot does not equip it or report it to the tutorial again.
  if (slot == SelectedIndex) return;
  SelectedIndex = slot;
  UpdateSelection(slot < static_cast<int>(views.size()) ? views[slot].get() : nullptr);
}

void QuickAccessPanel::UpdateSelection(QuickAccessSlot* button) {
  // Null means "keep the current index" and only applies it anew.
  if (button) SelectedIndex = button->index;
  for (auto& v : views)
    if (v) v->SetHighlighted(v->index == SelectedIndex);
  InventoryItem* item = ItemAt(SelectedIndex);
  // An empty or unresolved slot equips the controller's own "nothing" item, so the previous one
  // does not stay in hand.
  if (BuildController* build = BuildController::Local()) build->Change(item ? item : build->nothing.get());
  if (item) ShellLinks::TutorialAction("Select_" + item->id);
}

void QuickAccessPanel::OnItemAdded(int index, const std::string&) {
  RefreshView(index);
  // The index is unchanged but its content is not, so the builder must be given the new item.
  if (index == SelectedIndex) UpdateSelection(nullptr);
}

void QuickAccessPanel::OnItemRemoved(int index) {
  RefreshView(index);
  if (index == SelectedIndex) UpdateSelection(nullptr);
}

void QuickAccessPanel::Update() {
  for (int i = 0; i < static_cast<int>(views.size()); ++i)
    if (views[i]) views[i]->RefreshCount(ItemAt(i));
}

}  // namespace game
