#pragma once

#include "game/tools/IToolControl.h"

namespace game {

// The empty hand: every operation does nothing.
class NothingTool : public IToolControl {
 public:
  void Select() override {}
  void UpdateControl() override {}
  void Use() override {}
  void Deselect() override {}
};

}  // namespace game
