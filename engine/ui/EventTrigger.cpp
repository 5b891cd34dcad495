/*
 * Finds or makes the callback list of an event kind and invokes the matching lists when that event
 * arrives.
 */
#include "engine/ui/EventTrigger.h"

namespace engine {

UIEvent<PointerEventData&>& EventTrigger::On(EventTriggerType type) {
  for (auto& e : triggers)
    if (e.eventID == type) return e.callback;
  triggers.push_back(Entry{type, {}});
  return triggers.back().callback;
}

void EventTrigger::Fire(EventTriggerType type, PointerEventData& e) {
  // Goes by index because a callback may call On, and a deque's push_back invalidates iterators
  // but not references to entries.
  for (size_t i = 0; i < triggers.size(); ++i)
    if (triggers[i].eventID == type) triggers[i].callback.Invoke(e);
}

}  // namespace engine
