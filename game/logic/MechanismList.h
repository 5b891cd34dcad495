#pragma once

#include <algorithm>
#include <vector>

#include "engine/core/Object.h"

namespace game {

class Mechanism;

// A component that keeps a list of the parts it drives (an input device, a timer, a logic gate).
// A part that loses its input leaves every such list on the input's object.
class IMechanismList {
 public:
  virtual ~IMechanismList() = default;
  virtual void RemoveMechanism(Mechanism* mechanism) = 0;
};

// Appends unless the entry is already listed: a wire replayed from the room or restored twice
// must not make a part count twice. True when it was appended.
template <class T, class U>
bool AppendOnce(std::vector<engine::Ref<T>>& list, U* item) {
  if (!item || std::any_of(list.begin(), list.end(), [item](const engine::Ref<T>& e) { return e.get() == item; }))
    return false;
  list.emplace_back(item);
  return true;
}

}  // namespace game
