#pragma once

#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Transform.h"
#include "game/propulsion/EngineMechanism.h"

namespace engine {
class Material;
class ParticleSystem;
class RenderComponent;
}  // namespace engine

namespace game {

class Bearing;
class TankTrack;

// The engine part: turns the bearings and joint-driven tank tracks wired to it at its current speed
// every physics step, pumps its cylinders, smokes and glows while it runs.
class Engine : public EngineMechanism {
  TINKER_COMPONENT(Engine)
 public:
  std::vector<engine::Ref<Bearing>> Bearings;
  std::vector<engine::Ref<TankTrack>> tankTracks;
  std::vector<engine::Ref<engine::Transform>> leftCylinders;
  std::vector<engine::Ref<engine::Transform>> rightCylinders;
  engine::Ref<engine::ParticleSystem> smoke;
  engine::Ref<engine::RenderComponent> emissionRenderer;
  float cylinderPhase = 0.f;

  void SetupFromSave(const MultiblockSave& save) override;

  // The smoke's rate and the glow's colour right now (the emission module and material instance).
  float smokeRate() const;
  engine::Color emissionColor() const;

 protected:
  void OnCreate() override;
  void OnFixedUpdate() override;

 private:
  std::shared_ptr<engine::Material> emissionMaterial;
};

}  // namespace game
