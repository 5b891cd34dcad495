#pragma once

#include "game/logic/Mechanism.h"

namespace game {

// Stand-in for the explosive the mechanisms call into, with the members those callers use. The
// explosive part replaces it.

// The explosive: switching it on blows the part up on the copy that decides.
class TNTStandIn : public Mechanism {
  TINKER_COMPONENT(TNTStandIn)
 protected:
  void OnOnAction() override;
};

}  // namespace game
