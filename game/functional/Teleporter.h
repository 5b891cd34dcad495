#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace game {

// A teleporter pad. Two pads wired together are partners; the pair's glow shows while it is.
class Teleporter : public engine::Behaviour {
  TINKER_COMPONENT(Teleporter)
 public:
  engine::Ref<Teleporter> targetTeleporter;  // the partner pad, or none
  engine::Ref<engine::GameObject> effects;

  // Sets the partner (none to unpair) and shows the effects while there is one.
  void SetPorter(Teleporter* partner);
  void Awake() override;
};

}  // namespace game
