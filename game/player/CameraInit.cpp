#include "game/player/CameraInit.h"

#include "engine/render/Camera.h"
#include "game/world/CamerasCollector.h"

namespace game {

void CameraInit::Start() {
  CamerasCollector* collector = CamerasCollector::Instance.get();
  engine::Camera* camera = GetComponent<engine::Camera>();
  // Without a collector in the scene there is nothing to follow the fog: skip quietly.
  if (collector && camera) collector->cameras.emplace_back(camera);
}

}  // namespace game
