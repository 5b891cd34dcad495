#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/net/NetworkView.h"
#include "engine/net/RemoteCalls.h"
#include "game/logic/ISetupFromSave.h"

namespace game {

class Bearing;
class Connection;
class Mechanism;
class MultiBlock;
class PlayerController;

// The part a player sits in to drive a machine: who sits in it, the steering angle it puts on its
// bearings every physics step, and the lists the wires fill (bearings, engines, panel buttons).
class DriverSeat : public engine::Behaviour, public ISetupFromSave, public engine::NetworkObserved {
  TINKER_COMPONENT(DriverSeat)
 public:
  engine::Ref<game::Connection> Connection;
  float WheelRotation = 0.f;
  engine::Vector3 center;
  engine::Vector3 FPCAmeraPos{4.58f, 1.56f, -15.34f};
  std::vector<engine::Ref<Bearing>> Bearings;
  std::vector<engine::Ref<Mechanism>> mechanisms;
  std::vector<engine::Ref<engine::GameObject>> Buttons;  // at most 10, panel order
  engine::Ref<PlayerController> player;                  // the local player, only on the occupant's device
  bool ownershipRequested = false;

  static constexpr size_t kMaxButtons = 10;

  const std::string& playerInside() const { return playerInside_; }
  // Someone sits here: the local player, or anyone by the replicated occupant.
  bool occupied() const;
  MultiBlock* multiblock();
  engine::NetworkView* networkView();

  void SetPlayer(const std::string& userId);
  void Eject();
  void SetWheelRotation(float angle);
  void Sync();
  void SetupFromSave(const MultiblockSave& save) override;

  // Only the sender may take a free seat, and only for itself; only the occupant (or anyone once
  // the occupant has left the room) may free it.
  void RPCSetPlayer(const std::string& userId, const engine::NetMessageInfo& info);
  void RPCSync(float angle);
  void RPCEject();

  void OnSerializeNetworkView(engine::NetStream& stream, const engine::NetMessageInfo& info) override;

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void FixedUpdate() override;

  static const bool rpcRegistered;

 private:
  static bool ValidAngle(float angle);
  void LeaveLocally();
  std::string playerInside_;
  engine::Ref<MultiBlock> _multiblock;
  engine::Ref<engine::NetworkView> _view;
  int controllerSub_ = 0;
};

}  // namespace game
