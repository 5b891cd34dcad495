#pragma once

#include "engine/core/Component.h"

namespace engine {
class ParticleSystem;
class RenderComponent;
}  // namespace engine

namespace game {

// The grips, shot point and use effect of a tool model the player can hold.
class IKHelper : public engine::Behaviour {
  TINKER_COMPONENT(IKHelper)
 public:
  engine::Ref<engine::Transform> leftHand;
  engine::Ref<engine::Transform> rightHand;
  engine::Ref<engine::Transform> shotPoint;
  engine::Ref<engine::ParticleSystem> particleSystem;
  engine::Ref<engine::RenderComponent> renderer;
};

}  // namespace game
