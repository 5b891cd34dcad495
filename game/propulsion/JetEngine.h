#pragma once

#include <memory>

#include "engine/core/Color.h"
#include "game/propulsion/EngineMechanism.h"

namespace engine {
class Material;
class Rigidbody;
}  // namespace engine

namespace game {

// The thruster: pushes the body it is built on along its own down axis with 70 x its current
// speed, shows a flame as long as the thrust, and switches itself on while its speed is above 0.
class JetEngine : public EngineMechanism {
  TINKER_COMPONENT(JetEngine)
 public:
  static constexpr float kForcePerSpeed = 70.f;

  engine::Ref<engine::GameObject> FlameEffect;
  float flameHeight = 0.5f;
  engine::Color baseEmission;
  engine::Ref<game::MultiBlock> MultiBlock;

  void SetCurrentSpeed(float value) override;
  void SetupFromSave(const MultiblockSave& save) override;

  // The body the thrust goes to: its part's Root's, or the first one above it.
  engine::Rigidbody* Body();
  engine::Color emissionColor() const;

 protected:
  void OnCurrentSpeedChange() override;
  void OnFixedUpdate() override;
  void OnUpdate() override;
  void OnStart() override;

 private:
  std::shared_ptr<engine::Material> emissionMaterial;
};

}  // namespace game
