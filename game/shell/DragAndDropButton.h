#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/EventHandlers.h"

namespace engine {
class RectTransform;
}

namespace game {

namespace Brassmoth::Interface {
class CustumizeControls;
}

// A dummy of the layout editor: follows the pointer while dragged; a press that hardly moves it
// opens the size slider for it.
class DragAndDropButton : public engine::Behaviour,
                          public engine::IPointerDownHandler,
                          public engine::IPointerUpHandler,
                          public engine::IDragHandler {
  TINKER_COMPONENT(DragAndDropButton)
 public:
  // Movement below which a press counts as a tap, in canvas units.
  static constexpr float kTapDistance = 10.f;
  engine::Ref<Brassmoth::Interface::CustumizeControls> custumizeControls;
  engine::Vector2 grabOffset;
  engine::Vector2 pressPosition;

  void OnPointerDown(engine::PointerEventData& e) override;
  void OnDrag(engine::PointerEventData& e) override;
  void OnPointerUp(engine::PointerEventData& e) override;

 private:
  engine::RectTransform* rect();
  engine::Ref<engine::RectTransform> rect_;
};

}  // namespace game
