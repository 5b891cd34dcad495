#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/ui/EventHandlers.h"

namespace engine {

class Canvas;

// Lets a canvas be hit by the pointer; disabling it makes the canvas see-through to pointers.
class GraphicRaycaster final : public Behaviour {
  TINKER_COMPONENT(GraphicRaycaster)
 public:
  bool ignoreReversedGraphics = true;
};

struct RaycastResult {
  Ref<GameObject> gameObject;
  int sortingOrder = 0;
  int depth = 0;
};

// Pointer and keyboard dispatch for the UI. The input layer (or a test) feeds pointer events
// with their ids: several touches may be down at once, each with its own press and drag.
class EventSystem final : public EngineSystem {
 public:
  // The current engine's event system, made on first use.
  static EventSystem* Current();

  void PointerDown(int pointerId, const Vector2& position, PointerButton button = PointerButton::Left);
  void PointerMove(int pointerId, const Vector2& position);
  void PointerUp(int pointerId, const Vector2& position);
  void Scroll(const Vector2& position, const Vector2& delta, int pointerId = -1);
  // Typed text and editing keys go to the selected element.
  void TextInput(const std::string& utf8);
  void Key(UIKey key, bool shift = false);

  GameObject* currentSelectedGameObject() const { return selected_.get(); }
  void SetSelectedGameObject(GameObject* go);
  // Whether the pointer (the mouse when -1) was over an element that catches pointers the last time it was seen.
  bool IsPointerOverGameObject(int pointerId = -1) const;
  // Pointers that are down now.
  int PressedPointerCount() const;
  const PointerEventData* Pointer(int pointerId) const;

  // Elements under a screen point, the topmost first.
  std::vector<RaycastResult> RaycastAll(const Vector2& position) const;

  // Step 1: turns the input system's mouse, touches, typed text and editing keys into UI events.
  void ReadInput() override;
  bool feedFromInput = true;

  float pixelDragThreshold = 10.f;
  double multiClickInterval = 0.3;

 private:
  PointerEventData& Data(int pointerId);
  void UpdateHover(PointerEventData& e, GameObject* hit);
  void ProcessDrag(PointerEventData& e);

  std::map<int, PointerEventData> pointers_;
  Ref<GameObject> selected_;
  Vector2 lastMouse_{-1.f, -1.f};
};

}  // namespace engine
