#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

enum class PointerButton { Left, Right, Middle };

// One pointer's state as handlers see it. Mouse pointers are -1 (left), -2 (right), -3 (middle);
// touches use their finger ids from 0.
struct PointerEventData {
  int pointerId = -1;
  PointerButton button = PointerButton::Left;
  Vector2 position;
  Vector2 delta;
  Vector2 pressPosition;
  Vector2 scrollDelta;
  Ref<GameObject> pointerEnter;     // the element under the pointer
  Ref<GameObject> pointerPress;     // the handler that took the press
  Ref<GameObject> pointerClick;     // the click handler under the press
  Ref<GameObject> pointerDrag;      // the drag handler under the press
  Ref<GameObject> rawPointerPress;  // the element hit by the press
  bool dragging = false;
  bool eligibleForClick = false;
  bool pressed = false;
  int clickCount = 0;
  double clickTime = 0.0;
  bool used = false;
  // A handler may clear this when the press starts, so the drag begins with the first move.
  bool useDragThreshold = true;
  void Use() { used = true; }
};

// A component answers an event by deriving from its handler class.
class IPointerEnterHandler {
 public:
  virtual ~IPointerEnterHandler() = default;
  virtual void OnPointerEnter(PointerEventData& e) = 0;
};
class IPointerExitHandler {
 public:
  virtual ~IPointerExitHandler() = default;
  virtual void OnPointerExit(PointerEventData& e) = 0;
};
class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(PointerEventData& e) = 0;
};
class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(PointerEventData& e) = 0;
};
class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(PointerEventData& e) = 0;
};
class IInitializePotentialDragHandler {
 public:
  virtual ~IInitializePotentialDragHandler() = default;
  virtual void OnInitializePotentialDrag(PointerEventData& e) = 0;
};
class IBeginDragHandler {
 public:
  virtual ~IBeginDragHandler() = default;
  virtual void OnBeginDrag(PointerEventData& e) = 0;
};
class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(PointerEventData& e) = 0;
};
class IEndDragHandler {
 public:
  virtual ~IEndDragHandler() = default;
  virtual void OnEndDrag(PointerEventData& e) = 0;
};
class IDropHandler {
 public:
  virtual ~IDropHandler() = default;
  virtual void OnDrop(PointerEventData& e) = 0;
};
class IScrollHandler {
 public:
  virtual ~IScrollHandler() = default;
  virtual void OnScroll(PointerEventData& e) = 0;
};
class ISelectHandler {
 public:
  virtual ~ISelectHandler() = default;
  virtual void OnSelect() = 0;
};
class IDeselectHandler {
 public:
  virtual ~IDeselectHandler() = default;
  virtual void OnDeselect() = 0;
};

// Keys the UI's text editing understands.
enum class UIKey { Backspace, Delete, Left, Right, Home, End, Return, Escape, Tab, SelectAll, Up, Down };

// Typed text and editing keys, sent to the selected element.
class ITextInputHandler {
 public:
  virtual ~ITextInputHandler() = default;
  virtual void OnTextInput(const std::string& utf8) = 0;
  virtual void OnKey(UIKey key, bool shift) = 0;
};

// The handler of type H on the object or its nearest ancestor, among enabled behaviours.
template <class H>
GameObject* FindHandler(GameObject* go) {
  for (GameObject* g = go; g; g = g->ParentObject()) {
    for (auto* h : g->GetComponents<H>()) {
      auto* b = dynamic_cast<Behaviour*>(h);
      if (!b || b->isActiveAndEnabled()) return g;
    }
  }
  return nullptr;
}

// Calls `fn` on every enabled handler of type H on that object; true if there was one.
template <class H, class F>
bool ExecuteOn(GameObject* go, F&& fn) {
  if (!go) return false;
  bool any = false;
  for (auto* h : go->GetComponents<H>()) {
    auto* b = dynamic_cast<Behaviour*>(h);
    if (b && !b->isActiveAndEnabled()) continue;
    fn(*h);
    any = true;
  }
  return any;
}

}  // namespace engine
