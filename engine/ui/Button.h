#pragma once

#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class Button final : public Selectable, public IPointerClickHandler {
  TINKER_COMPONENT(Button)
 public:
  UIEvent<> onClick;
  void OnPointerClick(PointerEventData& e) override;
  // A click from code or a key: runs only when the button is active and interactable.
  void Press();
};

}  // namespace engine
