#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

namespace game {

// Holds the thruster's default flame material for the flame's renderer.
class JetEngineInit : public engine::Behaviour {
  TINKER_COMPONENT(JetEngineInit)
 public:
  std::shared_ptr<engine::Material> FlameMaterialDefault;
  engine::Ref<engine::MeshRenderer> FlameRenderer;

  void ApplyDefaultFlameMaterial() {
    if (FlameRenderer) FlameRenderer->SetSharedMaterial(FlameMaterialDefault);
  }
};

}  // namespace game
