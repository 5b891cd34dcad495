#include "game/propulsion/EngineMechanism.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "game/construction/ConstructionNet.h"

namespace game {

const bool EngineMechanism::rpcRegistered =
    engine::RemoteCalls::Register<EngineMechanism, void(bool, float, float, bool)>("RPCSyncEngine",
                                                                                   &EngineMechanism::RPCSyncEngine) &&
    engine::RemoteCalls::Register<EngineMechanism, void(float)>("RPCSetMaxSpeed", &EngineMechanism::RPCSetMaxSpeed);

bool EngineMechanism::ValidSpeed(float value) { return std::isfinite(value) && std::fabs(value) <= kSpeedLimit; }

float EngineMechanism::Ratio(float a, float b) {
  if (b != 0.f) return a / b;
  return a == 0.f ? 0.f : (a > 0.f ? 1.f : -1.f);
}

void EngineMechanism::maxSpeed(float value) {
  if (isOn()) {
    _currentSpeed = value;
    OnCurrentSpeedChange();
  }
  _maxSpeed = value;
  if (!getSync) SyncMaxSpeed();
}

void EngineMechanism::currentSpeed(float value) {
  _currentSpeed = value;
  OnCurrentSpeedChange();
}

void EngineMechanism::SetCurrentSpeed(float value) {
  engine::NetworkView* view = networkView();
  if (askOwnership_ && ConstructionNet::InRoom(view) && !view->IsMine() && !ownershipRequested) {
    ownershipRequested = true;
    requestedAt_ = engine::Time::unscaledTime();
    view->RequestOwnership();
  }
  if (value == _currentSpeed) return;
  _currentSpeed = value;
  OnCurrentSpeedChange();
}

void EngineMechanism::SetMaxSpeed(float value) {
  if (!ValidSpeed(value)) {
    engine::Debug::LogWarning("[Engine]: " + gameObject()->name() + " refuses a maximum speed that is not a number");
    return;
  }
  if (value != _maxSpeed) maxSpeed(value);
  engine::NetworkView* view = networkView();
  if (ConstructionNet::InRoom(view)) view->RPC("RPCSetMaxSpeed", engine::RpcTarget::OthersBufferedState, _maxSpeed);
}

void EngineMechanism::SyncMaxSpeed() {
  engine::NetworkView* view = networkView();
  if (!ConstructionNet::InRoom(view)) return;
  Log("[RPC]: Send SetMaxSpeed");
  // A later joiner needs only the last maximum: it replaces the earlier one in the room.
  view->RPC("RPCSetMaxSpeed", engine::RpcTarget::OthersBufferedState, _maxSpeed);
}

void EngineMechanism::Sync() {
  engine::NetworkView* view = networkView();
  if (!ConstructionNet::InRoom(view)) return;
  Log("[RPC]: Send Sync");
  view->RPC("RPCSyncEngine", engine::RpcTarget::OthersBufferedState, isInputConnected(), _maxSpeed, _currentSpeed,
            isOn());
}

void EngineMechanism::RPCSyncEngine(bool, float max, float current, bool on) {
  // Whether an input is wired is never taken from the network: the replicated wires set it.
  if (!ValidSpeed(max) || !ValidSpeed(current))
    return void(ConstructionNet::Reject("[Engine]: ", "RPCSyncEngine with a speed out of range"));
  Log("[RPC]: Get Sync");
  tookRoomState_ = true;
  getSync = true;
  maxSpeed(max);
  getSync = false;
  _currentSpeed = current;
  OnCurrentSpeedChange();
  SetIsOn(on);
}

void EngineMechanism::RPCSetMaxSpeed(float value) {
  if (!ValidSpeed(value))
    return void(ConstructionNet::Reject("[Engine]: ", "RPCSetMaxSpeed with a speed out of range"));
  Log("[RPC]: Get SetMaxSpeed");
  getSync = true;
  maxSpeed(value);
  getSync = false;
}

void EngineMechanism::OnOnAction() {
  if (isInputConnected() && _currentSpeed == 0.f) {
    _currentSpeed = _maxSpeed;
    OnCurrentSpeedChange();
  }
}

void EngineMechanism::OnOffAction() {
  _currentSpeed = 0.f;
  OnCurrentSpeedChange();
}

void EngineMechanism::OnSerializeNetworkView(engine::NetStream& stream, const engine::NetMessageInfo&) {
  if (stream.isWriting()) {
    stream.SendNext(_currentSpeed);
    // The driving input switches engines without a call: the state travels with the speed, so a
    // copy that takes the part over does not run it switched off.
    stream.SendNext(storedIsOn());
    return;
  }
  float speed = 0.f;
  bool on = false;
  if (!stream.TryReceiveNext(speed) || !stream.TryReceiveNext(on)) return;
  if (!ValidSpeed(speed)) return void(ConstructionNet::Reject("[Engine]: ", "a streamed speed out of range"));
  tookRoomState_ = true;
  // This copy's player drives it and control is on its way: the old owner's speed would undo theirs.
  if (ownershipRequested && engine::Time::unscaledTime() - requestedAt_ < kOwnershipWait) return;
  // Only a change of the owner's state counts: a stale state sent before a switch of this copy
  // reached the owner would undo that switch.
  if (!streamedOnce_ || on != lastStreamedOn_) {
    streamedOnce_ = true;
    lastStreamedOn_ = on;
    if (on != storedIsOn()) SetIsOn(on);
  }
  _currentSpeed = speed;
  OnCurrentSpeedChange();
}

void EngineMechanism::OnControllerChanged(int, int) {
  // Control arrived, or another player's request won: either way the next call may ask again.
  ownershipRequested = false;
}

void EngineMechanism::OnEnable() {
  engine::NetworkView* view = networkView();
  if (view && subscribedView_.get() != view) {
    subscribedView_ = view;
    controllerSub_ =
        view->onControllerChanged.Subscribe(this, [this](int now, int before) { OnControllerChanged(now, before); });
  }
}

void EngineMechanism::OnDisable() {
  if (engine::NetworkView* view = subscribedView_.get()) view->onControllerChanged.Unsubscribe(controllerSub_);
  subscribedView_ = nullptr;
}

void EngineMechanism::JoinStream() {
  engine::NetworkView* view = networkView();
  if (!view) return;
  auto& observed = view->observedComponents;
  // An empty list streams every observed component of the object, this one included.
  if (observed.empty()) return;
  for (auto& c : observed)
    if (c.get() == this) return;
  observed.emplace_back(this);
  view->synchronization = engine::ViewSynchronization::UnreliableOnChange;
}

void EngineMechanism::Start() {
  OnCreate();
  OnCurrentSpeedChange();
  // A copy that already took the part's state from the room keeps it; asking for the part here
  // would make every copy, a late joiner's too, take every engine of the room.
  if (!tookRoomState_) {
    askOwnership_ = false;
    SetCurrentSpeed(forceActive ? pickSpeed * 0.5f : 0.f);
    askOwnership_ = true;
  }
  soundVolume = 0.f;
  JoinStream();
  OnStart();
}

void EngineMechanism::FixedUpdate() { OnFixedUpdate(); }

void EngineMechanism::Update() {
  Volume();
  Pitch();
  if (engine::AudioSource* source = audioSource()) {
    source->SetVolume(soundVolume);
    source->SetPitch(soundPitch);
  }
  OnUpdate();
}

void EngineMechanism::Volume() {
  const float dt = engine::Time::deltaTime();
  if (isOn() && _maxSpeed != 0.f)
    soundVolume = engine::Mathf::Lerp(soundVolume, std::fabs(_currentSpeed) / _maxSpeed, dt * 2.f);
  else if (isOn())
    soundVolume = engine::Mathf::Lerp(soundVolume, 0.f, dt * 10.f);
  else
    soundVolume = engine::Mathf::Lerp(soundVolume, 0.f, dt);
}

void EngineMechanism::Pitch() {
  const float target = isOn() ? std::clamp(std::fabs(Ratio(_currentSpeed, pickSpeed)) + 0.5f, 0.5f, 1.5f) : 0.5f;
  soundPitch = engine::Mathf::Lerp(soundPitch, target, engine::Time::deltaTime() * 5.f);
}

engine::AudioSource* EngineMechanism::audioSource() {
  if (!_audioSource) {
    _audioSource = GetComponent<engine::AudioSource>();
    if (!_audioSource) _audioSource = GetComponentInChildren<engine::AudioSource>();
  }
  return _audioSource.get();
}

}  // namespace game
