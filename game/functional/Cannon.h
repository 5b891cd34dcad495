#pragma once

#include <vector>

#include "engine/core/Transform.h"
#include "game/logic/Mechanism.h"

namespace engine {
class Collider;
}

namespace game {

// The weapon part: switched on, it fires one shot along its muzzle. The shot takes out every
// part within its impact radius of the hit point. Its record keeps whether an input drives it.
class Cannon : public Mechanism {
  TINKER_COMPONENT(Cannon)
 public:
  engine::Ref<engine::Transform> muzzle;  // shots start here, along its forward
  float range = 50.f;
  float impactRadius = 0.6f;

  // One shot, on the copy that decides (the others lose the parts through the room).
  void Fire();
  void SetupFromSave(const MultiblockSave& save) override;

 protected:
  void OnOnAction() override;
  // The nearest collider along the muzzle within `distance` that is not this part's own.
  engine::Collider* Aim(float distance, engine::Vector3* point = nullptr);
  // Removes what a hit on `collider` takes: its part, or the thing itself when it is in no part.
  static void DestroyHit(engine::Collider* collider);
};

}  // namespace game
