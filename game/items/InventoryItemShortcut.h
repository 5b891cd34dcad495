#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/EventHandlers.h"
#include "game/items/InventoryItem.h"

namespace game {

class InventoryPopup;

// An entry of the inventory window: a click selects it (twice quickly puts it on the bar), and
// it can be dragged onto a slot of the window's quick-access row.
class InventoryItemShortcut : public engine::Behaviour,
                              public engine::IBeginDragHandler,
                              public engine::IDragHandler,
                              public engine::IEndDragHandler {
  TINKER_COMPONENT(InventoryItemShortcut)
 public:
  engine::Ref<InventoryItem> item;
  engine::Ref<InventoryPopup> popup;

  void OnBeginDrag(engine::PointerEventData& e) override;
  void OnDrag(engine::PointerEventData& e) override;
  void OnEndDrag(engine::PointerEventData& e) override;
  // Dropped on quick-access slot `index`.
  void DropOn(int index);
};

}  // namespace game
