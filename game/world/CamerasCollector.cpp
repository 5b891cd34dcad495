/*
 * Adds cameras to the shared list without duplicates, and uses each addition to drop references
 * that no longer hold a camera.
 */
#include "game/world/CamerasCollector.h"

#include <algorithm>

namespace game {

engine::Ref<CamerasCollector> CamerasCollector::Instance;

void CamerasCollector::Add(engine::Camera* camera) {
  if (!camera) return;
  std::erase_if(cameras, [](const engine::Ref<engine::Camera>& c) { return !c; });
  if (std::none_of(cameras.begin(), cameras.end(), [camera](auto& c) { return c.get() == camera; }))
    cameras.emplace_back(camera);
}

}  // namespace game
