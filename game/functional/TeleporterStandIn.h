#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace game {

// The teleporter's pairing, with the members its transport reads; the paired part replaces it.
class Teleporter : public engine::Behaviour {
  TINKER_COMPONENT(Teleporter)
 public:
  engine::Ref<Teleporter> targetTeleporter;
  engine::Ref<engine::GameObject> effects;

  void SetPorter(Teleporter* other) {
    targetTeleporter = other;
    if (engine::GameObject* fx = effects.get()) fx->SetActive(other != nullptr);
  }
};

}  // namespace game
