#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class Collider;
}

namespace game {

class PlayerController;
class Root;
class Teleporter;

// The pad's trigger: the local player or a machine this copy masters that enters it arrives on
// the partner pad. Both pads then rest for a moment, so nothing is sent straight back.
class TeleporterTransport : public engine::Behaviour {
  TINKER_COMPONENT(TeleporterTransport)
 public:
  float cooldown = 1.f;    // seconds both pads rest after a crossing
  float playerLift = 1.f;  // the player arrives this far above the partner pad
  int crossings = 0;

  Teleporter* teleporter();
  TeleporterTransport* partner();
  bool resting() const;

  void OnTriggerEnter(engine::Collider& other) override;

 private:
  void Rest();
  void Send(PlayerController& player, TeleporterTransport& to);
  void Send(Root& machine, TeleporterTransport& to);
  float readyAt_ = -1.f;
};

}  // namespace game
