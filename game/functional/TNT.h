#pragma once

#include "game/logic/Mechanism.h"

namespace game {

// The explosive part: switched on, it blows up on the copy that owns it; the other players see
// the parts go through the networked destroys.
class TNT : public Mechanism {
  TINKER_COMPONENT(TNT)
 protected:
  void OnOnAction() override;
};

}  // namespace game
