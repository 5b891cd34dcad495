#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Random.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/net/RemoteCalls.h"

namespace engine {
class NetworkView;
class RenderComponent;
class Rigidbody;
class WheelCollider;
}  // namespace engine

namespace game {

// The wheel-collider tank track: steers its wheel colliders along the track, drives or brakes
// them while an engine controls it, spins its wheel model and belt, and is reversed by the connect
// tool.
class TankTrackScript : public engine::Behaviour {
  TINKER_COMPONENT(TankTrackScript)
 public:
  engine::Ref<engine::RenderComponent> trackMaterial;
  engine::Ref<engine::Transform> wheel;
  std::vector<engine::Ref<engine::WheelCollider>> wheels;
  engine::Ref<engine::GameObject> RotationIcon;
  engine::Ref<engine::GameObject> rotationArrowImage;
  engine::Ref<engine::GameObject> RootObject;
  float angle = 0.f;
  float forceMulti = 1.f;
  bool init = false;
  float driveSpeed = 0.f;
  engine::Guid parentMuliblockGUID;
  bool IsNeutral = true;
  bool IsControlledByEngine = false;
  int rotationDirection = 1;
  bool waitingForStart = true;

  // The connect tool's reverse: for every player in a room.
  void Inverse();
  void RPCInverse();
  void SetSpeed(float speed);
  void RPCSetSpeed(float speed);

  // The angle its wheel colliders steer to for the part's forward axis and direction.
  float SteerAngle() const;

  engine::NetworkView* networkView();
  void Start() override;
  void FixedUpdate() override;
  void Update() override;

  static const bool rpcRegistered;

 private:
  engine::Routine WaitForLoad();
  void Reverse();
  engine::Rigidbody* body() const;
  engine::Ref<engine::NetworkView> view_;
};

}  // namespace game
