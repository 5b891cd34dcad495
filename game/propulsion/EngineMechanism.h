#pragma once

#include "engine/core/Component.h"
#include "engine/net/NetworkView.h"
#include "engine/net/RemoteCalls.h"
#include "game/logic/Mechanism.h"

namespace engine {
class AudioSource;
}

namespace game {

// The common base of the powered parts (engine, thruster, hover engine): the player's maximum, the
// speed the part runs at, the engine sound that follows it, and their replication in a room. What a
// speed means is up to the part; its work goes into the hooks.
class EngineMechanism : public Mechanism, public engine::NetworkObserved {
  TINKER_COMPONENT(EngineMechanism)
 public:
  // Anything a peer, a save or a slider may set lies well inside this; beyond it a speed is refused
  // so that no force or joint target can blow the simulation up.
  static constexpr float kSpeedLimit = 10000.f;

  float pickSpeed = 16.f;  // top of the setup slider; reference of pitch, smoke and the forced start
  bool ownershipRequested = false;
  float soundVolume = 0.f;
  float soundPitch = 0.f;

  float maxSpeed() const { return _maxSpeed; }
  // The maximum-speed step: a running part jumps to the new maximum; tells the others unless the
  // value came from them.
  void maxSpeed(float value);
  float currentSpeed() const { return _currentSpeed; }
  // Store and hook, nothing else (the wire rules and the restores write it).
  void currentSpeed(float value);

  // The driving input's call: asks for the part once when another player owns it, then stores.
  virtual void SetCurrentSpeed(float value);
  // The setup popup's call.
  virtual void SetMaxSpeed(float value);
  void SyncMaxSpeed();
  void Sync() override;

  void RPCSyncEngine(bool inputConnected, float max, float current, bool on);
  void RPCSetMaxSpeed(float value);

  void OnSerializeNetworkView(engine::NetStream& stream, const engine::NetMessageInfo& info) override;
  void OnControllerChanged(int now, int before);

  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void FixedUpdate() override;
  void Update() override;

  static bool ValidSpeed(float value);
  // a / b for a part's speed against its top, with a zero top read as reached at any speed.
  static float Ratio(float a, float b);

  static const bool rpcRegistered;

 protected:
  void OnOnAction() override;
  void OnOffAction() override;

  // Runs once before the start-up step: the part takes its model's pieces.
  virtual void OnCreate() {}
  virtual void OnCurrentSpeedChange() {}
  virtual void OnFixedUpdate() {}
  virtual void OnUpdate() {}
  virtual void OnStart() {}
  void Volume();
  void Pitch();
  engine::AudioSource* audioSource();
  // True once the room has told this copy its speed: the start-up speed no longer applies.
  bool tookRoomState() const { return tookRoomState_; }

  float _maxSpeed = 1.f;
  float _currentSpeed = 0.f;

 private:
  void JoinStream();
  engine::Ref<engine::AudioSource> _audioSource;
  engine::Ref<engine::NetworkView> subscribedView_;
  int controllerSub_ = 0;
  bool askOwnership_ = true;
  bool tookRoomState_ = false;
  bool lastStreamedOn_ = false;
  bool streamedOnce_ = false;
  float requestedAt_ = 0.f;
  // How long a copy that asked for the part waits for control before it follows the stream again.
  static constexpr float kOwnershipWait = 1.f;
};

}  // namespace game
