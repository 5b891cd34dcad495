#pragma once

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/EventHandlers.h"

namespace game {

class PlayerLook;

// A touch area of the HUD: dragging over it turns the player's view and the vehicle camera;
// with zoom on, spreading or pinching two fingers zooms the vehicle camera.
class TouchLook : public engine::Behaviour,
                  public engine::IPointerDownHandler,
                  public engine::IDragHandler,
                  public engine::IPointerUpHandler {
  TINKER_COMPONENT(TouchLook)
 public:
  engine::Ref<PlayerLook> multiplayerLook;
  // The vehicle follow camera hands these over when it starts: its Rotate, whether its object is
  // active, and a change of its baseZoom. Unset until that camera exists.
  std::function<void(float, float)> cameraRotate;
  std::function<bool()> cameraActive;
  std::function<void(float)> cameraAddZoom;
  bool zoom = false;

  std::vector<engine::PointerEventData> pointers;
  float pinchDistance = 0.f;

  void OnPointerDown(engine::PointerEventData& e) override;
  void OnDrag(engine::PointerEventData& e) override;
  void OnPointerUp(engine::PointerEventData& e) override;
};

}  // namespace game
