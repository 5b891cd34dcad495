#pragma once

#include <cstdint>

#include "engine/core/GameObject.h"
#include "game/items/InventoryItem.h"

namespace game {

// The entry of a hand tool: which model the player holds, its HUD panel, hit effect and sounds.
class ToolInventoryItem : public InventoryItem {
  TINKER_COMPONENT(ToolInventoryItem)
 public:
  // Index of the model in the build controller's tool list (and under the player's tools).
  int toolIndex = 0;
  // Indices into the HUD panels, the bootstrap's hit effects and the player's sounds; -1 for none.
  int32_t uiID = -1;
  int32_t hitFX = -1;
  int32_t equipClip = -1;
  int32_t useClip = -1;
  int32_t secondUseClip = -1;

  // The held model: the cached one while it lives, else the local player's model at toolIndex.
  engine::GameObject* tool();

 private:
  engine::Ref<engine::GameObject> tool_;
};

}  // namespace game
