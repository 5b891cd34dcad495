#pragma once

#include "engine/core/Component.h"
#include "engine/net/NetworkView.h"

namespace engine {
class ParticleSystem;
}

namespace game {

// Keeps the player template's two tool particle systems at hand; nothing more.
class MultiplayerToolsHelper : public engine::Behaviour {
  TINKER_COMPONENT(MultiplayerToolsHelper)
 public:
  engine::Ref<engine::ParticleSystem> gravityGunParticles;
  engine::Ref<engine::ParticleSystem> flowersGunParticles;
  engine::NetworkView* networkView();

 private:
  engine::Ref<engine::NetworkView> view_;
};

}  // namespace game
