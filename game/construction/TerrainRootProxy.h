#pragma once

#include "engine/core/Component.h"

namespace game {

// On a "Terrain"-tagged collider: the object that carries the ground's Root.
class TerrainRootProxy : public engine::Behaviour {
  TINKER_COMPONENT(TerrainRootProxy)
 public:
  engine::Ref<engine::GameObject> Root;
};

}  // namespace game
