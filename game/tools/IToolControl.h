#pragma once

namespace game {

// Whatever the player holds is driven through this: the build controller gives the selected
// control its per-frame step, calls Use on a place request and switches controls off and on.
class IToolControl {
 public:
  virtual ~IToolControl() = default;
  virtual void Select() = 0;
  virtual void UpdateControl() = 0;
  virtual void Use() = 0;
  virtual void Deselect() = 0;
};

}  // namespace game
