#pragma once

#include "engine/core/Transform.h"
#include "game/logic/Mechanism.h"

namespace game {

// The weapon part. Its record keeps whether an input drives it.
class Cannon : public Mechanism {
  TINKER_COMPONENT(Cannon)
 public:
  engine::Ref<engine::Transform> muzzle;  // shots start here, along its forward
  float range = 50.f;
  float impactRadius = 0.6f;

  void SetupFromSave(const MultiblockSave& save) override;
};

}  // namespace game
