#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"

namespace game {

// The picture that follows an inventory entry while it is dragged.
class DraggedItem : public engine::Behaviour {
  TINKER_COMPONENT(DraggedItem)
 public:
  engine::Ref<engine::Image> image;

  void Begin(std::shared_ptr<engine::Sprite> sprite, engine::Vector2 screenPosition);
  void Move(engine::Vector2 screenPosition);
  void End();
};

}  // namespace game
