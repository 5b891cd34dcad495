#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class NetworkView;
}

namespace game {

// Turns the first-person view: the look angles aim the camera (pitch) and the body (yaw); the
// held tools sway a little behind quick turns.
class PlayerLook : public engine::Behaviour {
  TINKER_COMPONENT(PlayerLook)
 public:
  engine::Vector2 toolsAngleOfSight;
  engine::Ref<engine::Transform> camera;
  engine::Ref<engine::Transform> body;
  engine::Ref<engine::Transform> tools;
  // x = pitch (positive looks down), y = yaw; z is carried along and never applied.
  engine::Vector3 angleOfSight;
  float sensetivity = 0.5f;

  void Rotate(float x, float y);
  void SetEuler(const engine::Vector3& v);
  void SetSensitivity(float value) { sensetivity = value; }
  void SetCameraActive(bool on);

  void Start() override;
  void LateUpdate() override;
};

}  // namespace game
