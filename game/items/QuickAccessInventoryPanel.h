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

// The quick-access row of the inventory window: the same ten slots, without a selection; items
// dragged from the inventory are dropped on it.
class QuickAccessInventoryPanel : public engine::Behaviour {
  TINKER_COMPONENT(QuickAccessInventoryPanel)
 public:
  std::shared_ptr<game::Inventory> Inventory;
  std::shared_ptr<QuickAccessSlots> QuickAccess;
  float slotSize = 64.f;
  std::vector<engine::Ref<QuickAccessSlot>> views;

  // Rebuilds the row from the model; callable again.
  void Init();
  void OnItemAdded(int index, const std::string& id);
  void OnItemRemoved(int index);

  void Update() override;

 private:
  void RefreshView(int index);
};

}  // namespace game
