#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

class Inventory;
class InventoryItem;

// One slot view of a quick-access row: its icon, its count and (on the HUD bar) the highlight.
// In the inventory window's row it also takes items dropped on it.
class QuickAccessSlot : public engine::Behaviour, public engine::IDropHandler {
  TINKER_COMPONENT(QuickAccessSlot)
 public:
  int index = 0;
  bool dropTarget = false;
  engine::Ref<engine::Button> button;
  engine::Ref<engine::Image> icon;
  engine::Ref<engine::Text> countText;
  engine::Ref<engine::Image> highlight;
  // The id shown; "" for an empty slot.
  std::string shownId;

  void Show(const std::string& id, InventoryItem* item);
  // Keeps the count label in step with the item's stored count.
  void RefreshCount(InventoryItem* item);
  void SetHighlighted(bool on);
  void OnDrop(engine::PointerEventData& e) override;

  // Makes `views` hold exactly ten slots under `row`, reusing the ones it has; a new slot's
  // click calls `clicked` with its index.
  static void EnsureRow(engine::Transform* row, std::vector<engine::Ref<QuickAccessSlot>>& views, float size,
                        bool dropTarget, const engine::Object* owner, std::function<void(int)> clicked);
  // The entry a slot id names: the inventory's when it has one, else the catalogue's.
  static InventoryItem* Resolve(const std::shared_ptr<Inventory>& inventory, const std::string& id);
};

}  // namespace game
