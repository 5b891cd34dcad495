#pragma once

#include "engine/core/Component.h"
#include "engine/net/NetworkView.h"

namespace game {

class PlayerController;

// Stand-in for the multiplayer layer's replicated transform on the player: the owner streams the
// player's pose (relative to its parent while seated) and the body's turn; the other copies follow
// it smoothly and let their collider follow the owner's crouch height. The multiplayer subsystem's
// `Sync` replaces the pose part.
class PlayerStreamStandIn : public engine::Behaviour, public engine::NetworkObserved {
  TINKER_COMPONENT(PlayerStreamStandIn)
 public:
  engine::Ref<PlayerController> player;
  float smoothing = 15.f;

  void OnSerializeNetworkView(engine::NetStream& stream, const engine::NetMessageInfo& info) override;
  void Update() override;

 private:
  bool received_ = false;
  engine::Vector3 position_;
  engine::Quaternion rotation_;
  engine::Quaternion bodyRotation_;
};

}  // namespace game
