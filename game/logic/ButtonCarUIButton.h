#pragma once

#include "engine/core/Component.h"

namespace game {

class PushButton;

// An on-screen button of the vehicle panel that holds a push button wired to the seat. The panel
// names the object after the kit control it reads.
class ButtonCarUIButton : public engine::Behaviour {
  TINKER_COMPONENT(ButtonCarUIButton)
 public:
  engine::Ref<PushButton> Button;

  void Update() override;
};

}  // namespace game
