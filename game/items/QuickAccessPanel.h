#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/items/Inventory.h"
#include "game/items/QuickAccessSlot.h"
#include "game/items/QuickAccessSlots.h"

namespace game {

// The HUD's quick-access bar: ten slots, one selected, whose item the player holds.
class QuickAccessPanel : public engine::Behaviour {
  TINKER_COMPONENT(QuickAccessPanel)
 public:
  std::shared_ptr<game::Inventory> Inventory;
  std::shared_ptr<QuickAccessSlots> QuickAccess;
  float slotSize = 72.f;
  // 0..9.
  int SelectedIndex = 0;
  std::vector<engine::Ref<QuickAccessSlot>> views;

  // Callable again (a rebuilt world, a battle): refreshes the ten views from the model and
  // selects slot 0.
  void Init();
  // A key, the wheel or a click chose `slot`.
  void OnButtonClicked(int slot);
  // Moves the highlight to `button` (the selected slot for none) and takes its item in hand.
  void UpdateSelection(QuickAccessSlot* button);
  void OnItemAdded(int index, const std::string& id);
  void OnItemRemoved(int index);

  // The entry in slot `index`, or null for an empty or unknown slot.
  InventoryItem* ItemAt(int index) const;

  void Update() override;

 private:
  void RefreshView(int index);
};

}  // namespace game
