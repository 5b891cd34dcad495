#pragma once

namespace game {

class Mechanism;

// A component that keeps a list of the parts it drives (an input device, a timer, a logic gate).
// A part that loses its input leaves every such list on the input's object.
class IMechanismList {
 public:
  virtual ~IMechanismList() = default;
  virtual void RemoveMechanism(Mechanism* mechanism) = 0;
};

}  // namespace game
