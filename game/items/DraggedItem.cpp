/*
 * Shows, moves and hides the picture during a drag; each step does nothing when there is no image.
 */
#include "game/items/DraggedItem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace game {

void DraggedItem::Begin(std::shared_ptr<engine::Sprite> sprite, engine::Vector2 screenPosition) {
  if (!image) return;
  image->sprite = std::move(sprite);
  image->gameObject()->SetActive(true);
  // Placed at once, so the picture does not appear where the last drag left it.
  Move(screenPosition);
}

void DraggedItem::Move(engine::Vector2 screenPosition) {
  if (image) image->transform()->SetPosition({screenPosition.x, screenPosition.y, 0.f});
}

void DraggedItem::End() {
  if (image) image->gameObject()->SetActive(false);
}

}  // namespace game
