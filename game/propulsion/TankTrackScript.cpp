/*
 * Runs a track on wheel colliders: the physics step turns driveSpeed into motor or brake torque,
 * and the frame step turns wheel motion into belt scrolling and rotation of the wheel model. Both
 * steps idle until the routine begun in Start has seen the world load end. In a room, speed
 * changes and reversals travel as remote calls, and each copy applies them on receipt. The
 * steering and the visuals share rotationDirection, and a reversal also flips the one of a
 * TankTrack found among the parents.
 */
#include "game/propulsion/TankTrackScript.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/net/NetworkView.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/construction/ConstructionNet.h"
#include "game/construction/MultiBlock.h"
#include "game/persistence/LevelSaveService.h"
#include "game/propulsion/EngineMechanism.h"
#include "game/propulsion/TankTrack.h"

namespace game {

using engine::Mathf;

namespace {
constexpr float kBrakeTorque = 50.f;
// Takes off one turn at most, which is enough for a sum below 720: 270 + 180 = 450 becomes 90.
float Wrap360(float a) { return a >= 360.f ? a - 360.f : a; }
}  // namespace

const bool TankTrackScript::rpcRegistered =
    engine::RemoteCalls::Register<TankTrackScript, void()>("RPCInverse", &TankTrackScript::RPCInverse) &&
    engine::RemoteCalls::Register<TankTrackScript, void(float)>("RPCSetSpeed", &TankTrackScript::RPCSetSpeed);

engine::NetworkView* TankTrackScript::networkView() {
  if (!view_) {
    view_ = GetComponent<engine::NetworkView>();
    if (!view_) view_ = gameObject()->AddComponent<engine::NetworkView>();
  }
  return view_.get();
}

void TankTrackScript::Inverse() {
  engine::NetworkView* view = networkView();
  if (ConstructionNet::InRoom(view)) {
    // Every reversal counts: each one is replayed, in order, for a later joiner.
    view->RPC("RPCInverse", engine::RpcTarget::AllBuffered);
    // The remote call reaches the sender too, so reversing here as well would flip its track twice
    // and leave it unchanged.
    return;
  }
  Reverse();
}

void TankTrackScript::RPCInverse() { Reverse(); }

void TankTrackScript::Reverse() {
  rotationDirection = -rotationDirection;
  for (auto& w : wheels)
    if (w) w->SetSteerAngle(Wrap360(w->steerAngle() + 180.f));
  if (RotationIcon) {
    engine::Transform* icon = RotationIcon->transform();
    engine::Vector3 s = icon->localScale();
    s.x = -s.x;
    icon->SetLocalScale(s);
  }
  // An engine drives the track through its joint-driven half: that one turns the other way too.
  if (TankTrack* track = GetComponentInParent<TankTrack>(true)) track->rotationDirection = -track->rotationDirection;
}

void TankTrackScript::SetSpeed(float speed) {
  if (!gameObject() || IsPendingDestroy()) return;
  engine::NetworkView* view = networkView();
  if (ConstructionNet::InRoom(view)) {
    view->RPC("RPCSetSpeed", engine::RpcTarget::AllBufferedState, speed);
    return;
  }
  // Outside a room a speed that fails the check is dropped silently; in a room the check is made
  // on receipt, in RPCSetSpeed.
  if (EngineMechanism::ValidSpeed(speed)) driveSpeed = speed;
}

void TankTrackScript::RPCSetSpeed(float speed) {
  if (!EngineMechanism::ValidSpeed(speed))
    return void(ConstructionNet::Reject("[TankTrack]: ", "RPCSetSpeed with a speed out of range"));
  driveSpeed = speed;
}

float TankTrackScript::SteerAngle() const {
  const engine::Vector3 f = transform()->forward();
  const float x = float(Mathf::RoundToInt(f.x));
  const float z = float(Mathf::RoundToInt(f.z));
  // The rounded axis parts are whole numbers, so slight tilt does not disturb the angle. Facing +z
  // gives 90 - 90 + 0 = 0, and 180 when the direction is reversed.
  float a = z * 90.f - 90.f + x * 180.f;
  if (rotationDirection == -1) a = Wrap360(a + 180.f);
  return a;
}

void TankTrackScript::Start() { StartRoutine(WaitForLoad()); }

engine::Routine TankTrackScript::WaitForLoad() {
  while (LevelSaveService::Instance().isLoading) co_await engine::NextFrame();
  waitingForStart = false;
  if (MultiBlock* part = GetComponentInParent<MultiBlock>(true)) parentMuliblockGUID = part->GUID;
}

engine::Rigidbody* TankTrackScript::body() const { return GetComponentInParent<engine::Rigidbody>(); }

void TankTrackScript::FixedUpdate() {
  if (waitingForStart) return;
  engine::Rigidbody* rb = body();
  if (!rb) return;
  // The angle is set from the axis once per release of the body, not at each step; Reverse turns
  // the wheels itself in between. A later release reads rotationDirection again, so the reversal
  // is kept.
  if (!init && !rb->isKinematic()) {
    init = true;
    const float a = SteerAngle();
    for (auto& w : wheels)
      if (w) w->SetSteerAngle(a);
  }
  // A held body steers again once it moves freely.
  if (rb->isKinematic()) init = false;
  if (!IsControlledByEngine) return;
  // Per physics step with its fixed step, so the push is the same at any frame rate.
  const float dt = engine::Time::fixedDeltaTime();
  for (auto& w : wheels) {
    if (!w) continue;
    // Motor and brake must not work against each other, so the unused torque is zeroed first. With
    // forceMulti 1, speed 10 and a step of 0.02 the motor torque is 10 * 0.02 * 25 = 5.
    if (driveSpeed != 0.f) {
      w->SetBrakeTorque(0.f);
      w->SetMotorTorque(forceMulti * driveSpeed * dt * 25.f);
    } else {
      w->SetMotorTorque(0.f);
      w->SetBrakeTorque(kBrakeTorque);
    }
  }
}

void TankTrackScript::Update() {
  if (waitingForStart) return;
  const float dt = engine::Time::deltaTime();
  float offset = 0.f;
  // With a body the visuals follow the measured turning of the wheels, otherwise driveSpeed. An
  // average of 60 rpm gives r = 2, so the belt offset moves by 2 and the model by 120 degrees per
  // second.
  if (body()) {
    float rpm = 0.f;
    int count = 0;
    for (auto& w : wheels)
      if (w) {
        rpm += w->rpm();
        ++count;
      }
    // A track without wheels stands still.
    const float r = count ? rpm / float(count) / 30.f : 0.f;
    offset = r * dt * float(rotationDirection);
    angle += r * dt * 60.f * float(rotationDirection);
  } else {
    offset = driveSpeed / 5.f * dt * float(rotationDirection);
    angle += driveSpeed * dt * 25.f * float(rotationDirection);
  }
  if (trackMaterial) {
    auto material = trackMaterial->material();
    engine::Vector2 o = material->mainTextureOffset();
    o.x += offset;
    material->SetMainTextureOffset(o);
  }
  // Repeat also brings negative angles into range, as a reversed track counts down: -10 becomes
  // 350.
  angle = Mathf::Repeat(angle, 360.f);
  if (wheel) wheel->SetLocalRotation(engine::Quaternion::AngleAxis(angle, engine::Vector3::right));
}

}  // namespace game
