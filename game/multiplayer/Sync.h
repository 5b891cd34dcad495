#pragma once

#include "engine/core/Component.h"

namespace game {

// Replication of a networked object's pose. For now only the ownership half the construction core
// needs: who streams the object, and taking it over.
class Sync : public engine::Behaviour {
  TINKER_COMPONENT(Sync)
 public:
  // This client owns the object and streams its state.
  bool isMaster = false;
  // Makes the local player the owner of the object's view (nothing for another player's avatar).
  void SetMaster();
  void Start() override;

 private:
  bool listening_ = false;
};

}  // namespace game
