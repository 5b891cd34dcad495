#include "game/propulsion/TankTrack.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/net/NetworkView.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/construction/ConstructionNet.h"
#include "game/propulsion/TankTrackScript.h"

namespace game {

using engine::Vector3;

const bool TankTrack::rpcRegistered = engine::RemoteCalls::Register<TankTrack, void()>("RPCInit", &TankTrack::RPCInit);

engine::NetworkView* TankTrack::networkView() {
  if (!view_) view_ = GetComponent<engine::NetworkView>();
  return view_.get();
}

void TankTrack::FindBodies() {
  rigidbody = GetComponentInParent<engine::Rigidbody>();
  configurableJoint = GetComponentInParent<engine::ConfigurableJoint>();
}

void TankTrack::Init() {
  FindBodies();
  MakeWheels();
  engine::NetworkView* view = networkView();
  if (ConstructionNet::InRoom(view)) view->RPC("RPCInit", engine::RpcTarget::OthersBufferedState);
}

void TankTrack::RPCInit() {
  FindBodies();
  MakeWheels();
}

Side TankTrack::GetSideByPosition() const {
  const Vector3 f = transform()->forward();
  const float ax = std::fabs(f.x), ay = std::fabs(f.y), az = std::fabs(f.z);
  // Rounding noise of a turned transform does not break a tie: only a clear lead counts.
  constexpr float kLead = 1e-4f;
  if (ax > ay + kLead && ax > az + kLead) return f.x > 0.f ? Side::Right : Side::Left;
  if (ay > ax + kLead && ay > az + kLead) return f.y > 0.f ? Side::Up : Side::Bottom;
  return f.z > 0.f ? Side::Forward : Side::Back;
}

void TankTrack::MakeWheels() {
  if (!wheels.empty() || !rigidbody || !configurableJoint || !wheelPrefab) return;
  const Side side = GetSideByPosition();
  const bool lying = side == Side::Up || side == Side::Bottom;
  for (auto& mount : wheelsBearings) {
    if (!mount) continue;
    // A local copy: each player's wheels are its own, only the track's body is replicated.
    engine::GameObject* wheel = engine::Instantiate(wheelPrefab, mount->position(), mount->rotation());
    auto* joint = wheel ? wheel->GetComponent<engine::ConfigurableJoint>() : nullptr;
    if (!joint) {
      if (wheel) engine::Object::Destroy(wheel);
      continue;
    }
    if (lying)
      joint->SetAngularXMotion(engine::ConfigurableJointMotion::Free);
    else
      joint->SetAngularYMotion(engine::ConfigurableJointMotion::Free);
    joint->SetConnectedBody(rigidbody.get());
    wheels.emplace_back(joint);
  }
  SetSpeed(0.f);
}

void TankTrack::SetSpeed(float speed) {
  targetAngularVelocity = Vector3::one * speed * rotationDirection;
  for (auto& joint : wheels)
    if (joint) joint->SetTargetAngularVelocity(targetAngularVelocity);
  // A track whose wheels are wheel colliders rolls by its drive speed; its own reversal turns them.
  if (TankTrackScript* s = script()) s->driveSpeed = speed;
  TextureStep();
}

void TankTrack::TextureStep() {
  if (!trackMaterial || wheels.empty()) return;
  float spin = 0.f;
  for (auto& joint : wheels)
    if (joint)
      if (auto* body = joint->GetComponent<engine::Rigidbody>()) spin += body->angularVelocity().magnitude();
  spin = spin / float(wheels.size()) / 3.f;
  auto material = trackMaterial->material();
  engine::Vector2 offset = material->mainTextureOffset();
  offset.x += spin * engine::Time::deltaTime() * rotationDirection;
  material->SetMainTextureOffset(offset);
}

TankTrackScript* TankTrack::script() {
  if (!scriptLooked_) {
    scriptLooked_ = true;
    script_ = GetComponentInChildren<TankTrackScript>(true);
  }
  return script_.get();
}

void TankTrack::OnDestroy() {
  // The wheels are bodies of their own: they go with their track.
  for (auto& joint : wheels)
    if (joint) engine::Object::Destroy(joint->gameObject());
  wheels.clear();
}

void TankTrack::FixedUpdate() {
  // After a world load, a late join or a lost message the track still gets its wheels once it
  // hangs on a joint of its own.
  if (!wheels.empty() || wheelsBearings.empty() || !wheelPrefab) return;
  if (!rigidbody || !configurableJoint) FindBodies();
  MakeWheels();
}

}  // namespace game
