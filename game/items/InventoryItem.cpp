#include "game/items/InventoryItem.h"

#include "game/items/ItemsLinks.h"

namespace game {

void InventoryItem::InitPreview() {
  if (ItemsLinks::initPreview) ItemsLinks::initPreview(this);
}

}  // namespace game
