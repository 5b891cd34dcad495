#pragma once

#include "engine/core/Component.h"
#include "engine/net/NetValue.h"
#include "engine/net/NetworkView.h"
#include "engine/net/RemoteCalls.h"

namespace engine {
class ParticleSystem;
}

namespace game {

// The same particle burst on every screen: the player who plays it sends the seed, the speed range
// and the cone angle, and the other copies play theirs with them.
class ParticlesSync : public engine::Behaviour {
  TINKER_COMPONENT(ParticlesSync)
 public:
  // Sends the burst's values to the others; the caller plays its own system.
  void SyncPlay();
  void RPCSyncPlay(engine::NetList values, const engine::NetMessageInfo& info);
  static inline const bool rpcRegistered =
      engine::RemoteCalls::Register<ParticlesSync, void(engine::NetList, const engine::NetMessageInfo&)>(
          "RPCSyncPlay", &ParticlesSync::RPCSyncPlay);

  void Start() override;

 private:
  engine::Ref<engine::NetworkView> view_;
  engine::Ref<engine::ParticleSystem> particles_;
};

}  // namespace game
