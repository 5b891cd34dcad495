#pragma once

#include "engine/core/Component.h"
#include "engine/ui/EventHandlers.h"

namespace game {

class RyCameraController;

// A screen area whose drags steer the driver-seat camera: each drag hands the rig the pointer's
// movement, and the end of the drag stops it.
class FPTouchLook : public engine::Behaviour, public engine::IDragHandler, public engine::IEndDragHandler {
  TINKER_COMPONENT(FPTouchLook)
 public:
  engine::Ref<RyCameraController> ryCameraController;

  void OnDrag(engine::PointerEventData& e) override;
  void OnEndDrag(engine::PointerEventData& e) override;
};

}  // namespace game
