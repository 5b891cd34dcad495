#pragma once

#include "engine/core/Math.h"
#include "engine/core/Transform.h"

namespace game {

// The snapping aim marker: it aims from the camera it is made with.
class SnapAimMarker {
 public:
  explicit SnapAimMarker(engine::Transform* camera) : camera_(camera) {}
  engine::Transform* camera() const { return camera_.get(); }
  // Where the marker aims from and to; straight ahead of the world without a camera.
  engine::Vector3 origin() const { return camera_ ? camera_->position() : engine::Vector3::zero; }
  engine::Vector3 direction() const { return camera_ ? camera_->forward() : engine::Vector3::forward; }

 private:
  engine::Ref<engine::Transform> camera_;
};

}  // namespace game
