#pragma once

#include <deque>

#include "engine/core/Component.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/UIEvent.h"

namespace engine {

enum class EventTriggerType {
  PointerDown,
  PointerUp,
  PointerClick,
  Drag,
  BeginDrag,
  EndDrag,
  PointerEnter,
  PointerExit,
  Scroll
};

// Pointer events of its object turned into callback lists, one list per event kind.
class EventTrigger final : public Behaviour,
                           public IPointerDownHandler,
                           public IPointerUpHandler,
                           public IPointerClickHandler,
                           public IDragHandler,
                           public IBeginDragHandler,
                           public IEndDragHandler,
                           public IPointerEnterHandler,
                           public IPointerExitHandler {
  TINKER_COMPONENT(EventTrigger)
 public:
  struct Entry {
    EventTriggerType eventID;
    UIEvent<PointerEventData&> callback;
  };
  // A deque: callback lists cannot be copied or moved without losing their listeners.
  std::deque<Entry> triggers;

  // The callback list for a kind, made when missing.
  UIEvent<PointerEventData&>& On(EventTriggerType type);

  void OnPointerDown(PointerEventData& e) override { Fire(EventTriggerType::PointerDown, e); }
  void OnPointerUp(PointerEventData& e) override { Fire(EventTriggerType::PointerUp, e); }
  void OnPointerClick(PointerEventData& e) override { Fire(EventTriggerType::PointerClick, e); }
  void OnDrag(PointerEventData& e) override { Fire(EventTriggerType::Drag, e); }
  void OnBeginDrag(PointerEventData& e) override { Fire(EventTriggerType::BeginDrag, e); }
  void OnEndDrag(PointerEventData& e) override { Fire(EventTriggerType::EndDrag, e); }
  void OnPointerEnter(PointerEventData& e) override { Fire(EventTriggerType::PointerEnter, e); }
  void OnPointerExit(PointerEventData& e) override { Fire(EventTriggerType::PointerExit, e); }

 private:
  void Fire(EventTriggerType type, PointerEventData& e);
};

}  // namespace engine
