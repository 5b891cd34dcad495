#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/core/Routine.h"
#include "engine/net/RemoteCalls.h"
#include "game/logic/Mechanism.h"

namespace engine {
class Collider;
class NetworkView;
class ConfigurableJoint;
class Rigidbody;
}  // namespace engine

namespace game {

class Block;
class MultiBlock;
class Root;
class Sync;
class SuspensionSetupPopup;

// A sprung leg: its base belongs to the machine it stands on, its top plate is a body of its own
// held by a joint whose linear drives are the spring and the damper. What is built on the plate is
// held to it by a second, rigid joint. Switched off by an input, it retracts.
class Suspension : public Mechanism {
  TINKER_COMPONENT(Suspension)
 public:
  int height = 1;
  engine::Ref<engine::Transform> spring;
  engine::Ref<game::Sync> springSync;
  engine::Ref<engine::Transform> springCollider;
  bool suspension = false;
  float damper = 0.f;
  engine::Vector3 eulerAngles;
  float force = 1000.f;
  engine::Ref<SuspensionSetupPopup> suspensionSetupPopup;
  engine::Ref<engine::ConfigurableJoint> joint;
  engine::Ref<engine::Transform> jointTransform;
  engine::Ref<game::Root> jointRoot;
  engine::Guid jointRootGUID;
  engine::Guid connectedMultiblockGUID;
  engine::Ref<MultiBlock> connectedMultiblock;
  engine::Vector3 connectedRootBaseUp;
  engine::Vector3 connectedRootBaseRight;
  engine::Ref<engine::Transform> colliderTransform;
  engine::Ref<engine::Collider> collider;
  engine::Ref<engine::Transform> springHelper;
  bool jointMissingLogged = false;

  static constexpr int kMinHeight = 1, kMaxHeight = 5;
  static constexpr float kMaxForce = 9999.f;

  bool connected() const;
  engine::ConfigurableJoint* connectedJoint() const;
  void SetConnectedJoint(engine::ConfigurableJoint* j);
  Block* connectedBlock();
  const std::string& name();

  void SetForce();
  void SetForce(float value);
  void SetHeight(int value);
  void ConnectUpside();
  void FindConnectedMultiblock(const std::vector<MultiBlock*>* parts);
  void CreateJoint();
  engine::ConfigurableJoint* CreateJoint(engine::Rigidbody* body, MultiBlock* part);
  void RecalculateConnectedAnchor(bool keepRotation);
  void DestroyJoint();
  void DestroyMultiBlock(MultiBlock* part);
  void SetTrigger(bool on);
  void SetTriggerIfOnBearing();
  void UpdateConnectedUp();
  static engine::Vector3 Round(const engine::Vector3& v);
  engine::Vector3 CorrectHitPosition(const engine::Vector3& worldPoint, MultiBlock* part);
  void SetupFromSave(const MultiblockSave& save) override;
  void Sync() override;

  void RPCCorrectSuspension(engine::Quaternion localRotation);
  void RPCCreateJoint(int rootView, int partView);
  void RPCConfigureConnection(engine::Vector3 up, engine::Vector3 right, engine::Vector3 anchor);
  void RPCSetHeight(int value);
  void RPCSetForce(float value);
  void RPCDestoyConnectedJoint();
  void RPCSetHelper(int viewId);

  // The suspensions that asked for their joints while a world was loading, first in first out.
  static std::vector<engine::Ref<Suspension>>& updateJointOrder();
  // Joins every queued suspension once the load is over.
  static void JoinQueued();

  void Awake() override;
  void Start() override;
  void FixedUpdate() override;
  void OnDestroy() override;

  static const bool rpcRegistered;

 private:
  engine::Transform* head();
  engine::Rigidbody* plateBody();
  Root* ownRoot();
  void Push();
  void Connect(engine::Rigidbody* body, MultiBlock* part);
  void UnjoinLocally();
  static bool Loading();
  engine::NetworkView* FindView(int viewId);
  engine::Routine SetUpRoutine();
  engine::Routine LoadingWait();
  engine::Routine JoiningRoutine(int rootView, int partView);
  engine::Ref<engine::ConfigurableJoint> connectedJoint_;
  engine::Ref<Block> connectedBlock_;
  engine::RoutineHandle loadingWait_;
  engine::RoutineHandle joining_;
};

}  // namespace game
