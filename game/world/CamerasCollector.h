#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Camera.h"

namespace game {

// The cameras of a game scene that the atmosphere fits to the fog: filled in the scene, and every
// player adds its head camera when it starts.
class CamerasCollector : public engine::Behaviour {
  TINKER_COMPONENT(CamerasCollector)
 public:
  static engine::Ref<CamerasCollector> Instance;
  std::vector<engine::Ref<engine::Camera>> cameras;

  // Adds a camera once; a null camera is ignored.
  void Add(engine::Camera* camera);
  void Awake() override { Instance = this; }
};

}  // namespace game
