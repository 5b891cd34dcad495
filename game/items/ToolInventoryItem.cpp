/*
 * Finds the model for a hand tool and caches it, looking it up again when the cached one is gone
 * or about to be destroyed.
 */
#include "game/items/ToolInventoryItem.h"

#include "game/construction/BuildController.h"

namespace game {

engine::GameObject* ToolInventoryItem::tool() {
  if (tool_ && !tool_->IsPendingDestroy()) return tool_.get();
  BuildController* build = BuildController::Local();
  // Without a local build controller the cache stays null, so the next call tries again.
  tool_ = build ? build->ToolModel(toolIndex) : nullptr;
  return tool_.get();
}

}  // namespace game
