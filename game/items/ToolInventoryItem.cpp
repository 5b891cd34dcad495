#include "game/items/ToolInventoryItem.h"

#include "game/items/ItemsLinks.h"

namespace game {

engine::GameObject* ToolInventoryItem::tool() {
  if (tool_ && !tool_->IsPendingDestroy()) return tool_.get();
  tool_ = ItemsLinks::localToolModel ? ItemsLinks::localToolModel(toolIndex) : nullptr;
  return tool_.get();
}

}  // namespace game
