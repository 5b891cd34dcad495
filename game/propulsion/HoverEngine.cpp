/*
 * Pushes a machine off the surface in front of the engine's forward axis and lets its emission
 * colour show whether it runs. OnFixedUpdate finds the parent bodies when needed, casts a sphere
 * over a reach of height + 1 and turns the hit distance into a force on the body. The height and
 * the maximum speed it works with come from local setters, a save record or the RPC handlers, and
 * the last two sources are range-checked before anything is stored. OnStart has to read the base
 * emission before OnUpdate starts to blend the material's colour.
 */
#include "game/propulsion/HoverEngine.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/DebugDraw.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/construction/ConstructionNet.h"
#include "game/construction/MultiBlock.h"
#include "game/construction/Root.h"
#include "game/persistence/SaveRecords.h"

namespace game {

using engine::Vector3;

// The strings are the names that senders pass to RPC, so a handler and its string have to stay in
// step. The && chain stops at the first registration that fails.
const bool HoverEngine::rpcRegistered =
    engine::RemoteCalls::Register<HoverEngine, void()>("RPCInit", &HoverEngine::RPCInit) &&
    engine::RemoteCalls::Register<HoverEngine, void(bool, int, float, bool)>("RPCSyncHover",
                                                                             &HoverEngine::RPCSyncHover) &&
    engine::RemoteCalls::Register<HoverEngine, void(int)>("RPCSetHeight", &HoverEngine::RPCSetHeight) &&
    engine::RemoteCalls::Register<HoverEngine, void(int)>("RPCSetForce", &HoverEngine::RPCSetForce);

game::MultiBlock* HoverEngine::multiBlock() {
  if (!multiBlock_) multiBlock_ = GetComponent<game::MultiBlock>();
  return multiBlock_.get();
}

void HoverEngine::FindBodies() {
  rigidbody = GetComponentInParent<engine::Rigidbody>();
  configurableJoint = GetComponentInParent<engine::ConfigurableJoint>();
}

void HoverEngine::Init() {
  FindBodies();
  engine::NetworkView* view = networkView();
  if (ConstructionNet::InRoom(view)) view->RPC("RPCInit", engine::RpcTarget::OthersBufferedState);
}

// Repeats only the lookup: calling Init here would send the RPC on again from each receiver.
void HoverEngine::RPCInit() { FindBodies(); }

void HoverEngine::SetFree() {
  if (game::MultiBlock* part = multiBlock())
    if (game::Root* root = part->Root()) root->SetConnectedToRoot(nullptr);
  if (engine::ConfigurableJoint* joint = configurableJoint.get())
    for (int i = 0; i < 6; ++i) joint->SetMotion(i, engine::ConfigurableJointMotion::Free);
}

void HoverEngine::SetCurrentSpeed(float value) {
  // The comparison has to run before the base call, which may replace _currentSpeed. A value equal
  // to the current one leaves the switch as it is.
  if (value != _currentSpeed) SetIsOn(value > 0.f);
  EngineMechanism::SetCurrentSpeed(value);
}

void HoverEngine::SetCurrentHeight(float value) {
  // NaN and infinity are stopped before the conversion to int. The range test then applies to the
  // rounded value: 15.4 becomes 15 and is taken, 15.6 becomes 16 and is ignored.
  if (!std::isfinite(value) || value == float(height)) return;
  const int rounded = engine::Mathf::RoundToInt(value);
  if (ValidHeight(rounded)) height = rounded;
}

void HoverEngine::Sync() {
  engine::NetworkView* view = networkView();
  if (!ConstructionNet::InRoom(view)) return;
  Log("[RPC]: Send Sync");
  view->RPC("RPCSyncHover", engine::RpcTarget::OthersBufferedState, isInputConnected(), int32_t(height), _maxSpeed,
            isOn());
}

// The sender's input flag is ignored; Active asks this copy's own input instead. Both numbers are
// checked before the first change, so a rejected message leaves the whole state untouched.
void HoverEngine::RPCSyncHover(bool, int newHeight, float force, bool on) {
  if (!ValidHeight(newHeight) || !ValidSpeed(force))
    return void(ConstructionNet::Reject("[HoverEngine]: ", "RPCSyncHover with a height or force out of range"));
  Log("[RPC]: Get Sync");
  // Left set: the input's own switch that follows this call must not send the state back.
  getSync = true;
  SetIsOn(on);
  height = newHeight;
  maxSpeed(force);
}

void HoverEngine::RPCSetHeight(int value) {
  if (!ValidHeight(value)) return void(ConstructionNet::Reject("[HoverEngine]: ", "RPCSetHeight out of range"));
  height = value;
}

void HoverEngine::RPCSetForce(int value) {
  if (!ValidSpeed(float(value))) return void(ConstructionNet::Reject("[HoverEngine]: ", "RPCSetForce out of range"));
  maxSpeed(float(value));
}

void HoverEngine::SetupFromSave(const MultiblockSave& save) {
  if (!save.hoverEngine) {
    engine::Debug::LogError("[HoverEngine]: " + gameObject()->name() + " has no hover record to restore");
    return;
  }
  const HoverEngineSave& r = *save.hoverEngine;
  // Height and force are taken together or not at all, and Sync runs only after both are set, so
  // it sends the restored pair.
  if (!ValidHeight(r.height) || !ValidSpeed(r.force)) {
    engine::Debug::LogError("[HoverEngine]: " + gameObject()->name() + " has a saved height or force out of range");
    return;
  }
  height = r.height;
  maxSpeed(r.force);
  Sync();
}

// forceActive counts only while no input is connected; a wired engine follows its switch alone.
bool HoverEngine::Active() const { return isInputConnected() ? isOn() : forceActive; }

void HoverEngine::OnFixedUpdate() {
  if (!Active()) return;
  if (!rigidbody) {
    // Without a body above it the engine gives up here, which keeps Init and the RPC it sends in a
    // room from repeating on each physics step.
    if (!GetComponentInParent<engine::Rigidbody>()) return;
    Init();
  }
  engine::Rigidbody* body = rigidbody.get();
  const Vector3 f = transform()->forward();
  const Vector3 origin = transform()->position() - f / 2.f;
  const float reach = float(height + 1);
  if (debug) engine::DebugDraw::DrawRay(origin, f * reach, engine::Color::red, 1.f);
  engine::RaycastHit hit;
  if (!engine::Physics::SphereCast(origin, kProbeRadius, f, hit, reach, layers,
                                   engine::QueryTriggerInteraction::Ignore)) {
    Log("Miss");
    return;
  }
  const float d = Vector3::Distance(origin, hit.point);
  // With height 4 the reach is 5: a hit at distance 1 gives 1.25 - 0.2 = 1.05, one at distance 5
  // still gives 0.25. At a maximum speed of 2 the first becomes a push of 210 against the forward
  // axis.
  proximityFactor = 1.25f - d / reach;
  lastForce = -f * (_maxSpeed * 100.f) * proximityFactor;
  // A machine already rising fast enough is left to slow down.
  if (body->velocity().y < body->mass() * riseSpeedFactor) body->AddForce(lastForce);
  if (debug) engine::DebugDraw::DrawRay(origin, -f * reach, engine::Color::blue, 1.f);
}

void HoverEngine::OnUpdate() {
  if (!emissionMaterial_) return;
  currentEmission = emissionMaterial_->GetColor("_EmissionColor");
  // Uses Active rather than isOn, so an engine that is forced on glows as well. The blend covers a
  // share of the remaining gap: 20% at a frame time of 0.02 s.
  const engine::Color target = Active() ? baseEmission * 3.f : engine::Color::black;
  emissionMaterial_->SetColor("_EmissionColor",
                              engine::Color::Lerp(currentEmission, target, engine::Time::deltaTime() * 10.f));
}

void HoverEngine::OnStart() {
  for (engine::Transform* child : transform()->children()) {
    if (auto* renderer = child->gameObject()->GetComponentInChildren<engine::MeshRenderer>()) {
      emissionRenderer = renderer;
      break;
    }
  }
  if (emissionRenderer) {
    emissionMaterial_ = emissionRenderer->material();
    baseEmission = emissionMaterial_->GetColor("_EmissionColor");
  }
}

}  // namespace game
