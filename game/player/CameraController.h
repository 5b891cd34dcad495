#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class Camera;
class Rigidbody;
}  // namespace engine

namespace game {

class ButtonScript;
class DriverSeat;

// The third-person camera of a driven vehicle: it trails the seat every physics step, turns as
// the player steers it and swings back behind the seat a moment after the last steering input.
class CameraController : public engine::Behaviour {
  TINKER_COMPONENT(CameraController)
 public:
  static inline engine::Ref<CameraController> Instance;

  engine::Ref<engine::Transform> target;
  float smoothTime = 0.1f;
  float smoothRotationLerp = 10.f;
  engine::Ref<engine::Transform> cameraHolder;
  engine::Ref<engine::Camera> camera;
  float lerpBackAfter = 1.f;  // the delay, then the countdown
  float lerpBackDelay = 1.f;
  engine::Vector3 followVelocity;
  engine::Vector3 holderVelocity;
  int collisionsMask = ~0;
  engine::Vector3 targetRotation;
  float zoom = 1.f;
  float cameraHeight = 0.f;
  float sensitivity = 1.f;
  float baseZoom = 1.f;
  float maxZoom = 2.f;
  engine::Ref<engine::Transform> rawTransform;
  engine::Ref<engine::Transform> collisionTarget;
  engine::Ref<engine::Rigidbody> targetRigidbody;
  bool collisions = false;
  bool moveAhead = false;
  engine::Ref<engine::Camera> cornerCamera;
  engine::Ref<ButtonScript> zoomInButton, zoomOutButton;
  engine::Ref<game::DriverSeat> driverSeat;

  static constexpr float kMinZoom = 3.f;
  static constexpr float kZoomRate = 25.f;
  static constexpr float kSwingBack = 90.f;  // degrees per second
  static constexpr float kSwingTilt = 15.f;

  void SetTarget(game::DriverSeat* seat);
  void Rotate(const engine::Vector2& delta);

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void Update() override;
  void FixedUpdate() override;

 private:
  engine::Vector3 AheadOffset() const;
  engine::Vector3 SeatPoint() const;
  void CheckCollision();
  bool started_ = false;
};

}  // namespace game
