#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/net/NetworkView.h"
#include "engine/net/RemoteCalls.h"

namespace engine {
class Rigidbody;
}

namespace game {

class PlayerController;

// A networked object's pose for everyone in the room: the view's controller streams position,
// rotation, scale, velocity and the children's poses; the other copies ease toward them. Also
// decides who drives the object (taking it over, handing it to the room's master).
class Sync : public engine::Behaviour, public engine::NetworkObserved {
  TINKER_COMPONENT(Sync)
 public:
  bool debug = false;
  bool syncPosition = true;
  bool syncRotation = true;
  bool syncScale = false;
  bool syncChilds = false;
  std::vector<engine::Vector3> childPositions;
  std::vector<engine::Quaternion> childRotations;
  // Easing rate per second; 0 keeps the first received state; above 19 position and scale snap.
  float lerp = 10.f;
  float rotationGap = 0.f;
  // A received position farther than this jumps instead of easing (never when 0 or below).
  float distanceToTeleport = 1000.f;
  engine::Vector3 targetPosition;
  engine::Vector3 targetScale;
  engine::Vector3 targetVelocity;
  engine::Vector3 targetAngularVelocity;
  engine::Vector3 movement;
  engine::Vector3 lastSentPosition;
  bool firstTake = true;
  engine::Quaternion targetRotation = engine::Quaternion::identity;
  bool ownershipPending = false;
  bool receiving = false;

  // This client drives the object: its view is mine, or it asked for it and the answer is due.
  bool isMaster() const;
  engine::Rigidbody* rigidbody();
  engine::NetworkView* networkView();
  engine::Vector3 scale() const;
  void SetScale(const engine::Vector3& value);

  // Takes the object over (never another player's avatar).
  void SetMaster();
  // Asks the room's master client to take the object.
  void SetMasterToHost();
  void RPCSetMasterToHost(const engine::NetMessageInfo& info);
  void WakeUp();
  void Log(const std::string& message) const;

  void OnSerializeNetworkView(engine::NetStream& stream, const engine::NetMessageInfo& info) override;
  void SyncRigidbodyPosition();
  void SyncRigidbodyRotation();

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  static inline const bool rpcRegistered = engine::RemoteCalls::Register<Sync, void(const engine::NetMessageInfo&)>(
      "RPCSetMasterToHost", &Sync::RPCSetMasterToHost);

 private:
  void OnControllerChanged(int now, int before);
  bool InPairedRoom();
  bool SeatedPlayer() const;
  void Write(engine::NetStream& stream);
  void Read(engine::NetStream& stream, const engine::NetMessageInfo& info);

  engine::Ref<engine::NetworkView> view_;
  engine::Ref<engine::Rigidbody> rigidbody_;
  engine::Ref<PlayerController> playerController_;
  engine::Ref<engine::NetworkView> subscribedView_;
  int controllerSub_ = 0;
};

}  // namespace game
