#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/core/Routine.h"
#include "engine/net/RemoteCalls.h"
#include "game/construction/Point.h"
#include "game/construction/PointBlockDictionary.h"
#include "game/construction/Side.h"

namespace engine {
class ConfigurableJoint;
class NetworkClient;
class NetworkView;
class Rigidbody;
class Transform;
enum class ConfigurableJointMotion : int;
enum class ForceMode : int;
}  // namespace engine

namespace game {

class Block;
class MultiBlock;
class Suspension;
class Sync;

// One free body of a creation: its rigid body, the grid of its parts' blocks, the bodies that hang
// on it, and its way out of the world.
class Root : public engine::Behaviour {
  TINKER_COMPONENT(Root)
 public:
  engine::Guid connectedToRootGUID;
  Side connectionSide = Side::None;
  engine::Ref<MultiBlock> multiBlockConnectedTo;
  engine::Guid multiBlockConnectedToGUID;
  std::vector<engine::Ref<engine::Rigidbody>> rigidbodies;
  std::vector<std::string> rigidbodiesGUID;
  float lastUpdateFrame = 0.f;
  std::string controlledByUser;
  bool destroy = false;
  engine::Guid GUID;
  PointBlockDictionary _matrix;
  std::vector<Point> separationGroup;
  std::vector<Point> lateCheck;
  engine::Ref<Block> BlockAttachedToBearing;
  engine::Ref<MultiBlock> MultiblockAttachedToBearing;
  engine::Vector3 size;
  std::vector<engine::Ref<engine::Rigidbody>> attachedRigidbodies;
  bool isDestroying = false;
  bool debugLog = false;

  static constexpr float kLowestY = -200.f;
  static constexpr float kHighestY = 1000.f;

  // A new free Root: through the room's template "blocks/object" when `client` is in a room
  // (owned and named by this player), else a local object "object" + count.
  static Root* Create(const engine::Vector3& position, const engine::Quaternion& rotation,
                      engine::NetworkClient* client = nullptr);

  engine::Rigidbody* rigidbody();
  Sync* sync();
  engine::NetworkView* networkView();
  bool isKinematic() const { return isKinematic_; }
  bool isEmpty() const;
  Root* connectedToRoot() const { return connectedToRoot_.get(); }
  void SetConnectedToRoot(Root* r) { connectedToRoot_ = r; }

  // Grid.
  // Registers the part's blocks; false, with nothing registered, when a cell is taken.
  bool Put(MultiBlock* m);
  // The cells of the part that are taken in this grid (a missing part counts as one).
  bool Overlaps(MultiBlock* m, std::vector<Block*>* offenders = nullptr) const;
  void Add(Block* b, bool sync);
  void Remove(const Point& p, bool sync);
  void Delete(const Point& p, bool sync);
  void Delete(Block* b);
  void Delete(MultiBlock* m);
  void Clear();
  Point CalculatePoint(const engine::Transform& block) const;
  static Point CalculatePoint(const engine::Transform& space, const engine::Vector3& worldPosition);
  // Distinct live parts of the grid, in key order.
  std::vector<engine::Ref<MultiBlock>> MultiBlocks() const;
  // The renderer's merge group that draws the grid's plain blocks together while the Root stands
  // still (0: none; the blocks draw alone).
  int mergeGroup() const { return mergeGroup_.id; }
  static constexpr int kStillFramesBeforeMerging = 30;

  // Bodies and mass.
  void AddRigidbody(engine::Rigidbody* body);
  void RemoveRigidbody(engine::Rigidbody* body);
  Root* GetRoot();
  void GetRigidbodies(std::vector<engine::Ref<engine::Rigidbody>>& list);
  std::vector<engine::Ref<engine::Rigidbody>> GetRigidbodiesList();
  void RecalculateMass();
  void SetMass(float m);
  void ResetCenterOfMass();
  engine::Vector3 centerOfRoot();
  void CorrectCenter();
  void CorrectIfNeed(bool keepRotation);

  // Joints to the Root this one hangs on (RootJoints.cpp).
  // A hanging Root for a part placed on a bearing, suspension, hover engine or track: the room's
  // template `path` when `client` is in a room (owned and named by this player), else a local
  // object with a body and a joint whose angular motions are locked.
  static Root* CreateHanging(const std::string& path, const engine::Vector3& position,
                             const engine::Quaternion& rotation, engine::NetworkClient* client = nullptr);
  engine::ConfigurableJoint* configurableJoint();
  engine::Vector3 connectedUp();
  // The leg this Root hangs on when the part it hangs on is a suspension, else null.
  Suspension* suspension();
  void ConfigurableJointSetConnectedBody(Root* parent);
  void SetMultiBlockConnectedTo(MultiBlock* m);
  void SetMultiblockAttachedToBearing(MultiBlock* m);
  void SetConnectionSide(Side side);
  void SetConnectionSide(const std::string& side);
  void SetConfigurableJointDirection(Side side, Block* bearingBlock, Block* connectedBlock);
  void SetJointBySide(Block* block, Side side, engine::ConfigurableJoint* joint);
  void AddJoint(Block* block, engine::ConfigurableJoint* joint);
  void DeleteJoint();
  void SetBodyIfJointNotNull(engine::ConfigurableJoint* joint, engine::Rigidbody* body);
  void UpdateJoints(Block* block, engine::Rigidbody* body);
  // Frees every Root hanging on the block's faces, in the order Back, Forward, Left, Right, Up, Bottom.
  static void DeleteBlockJoints(Block* block);
  void SyncJoint();
  void SetParent(engine::Transform* parent);
  void RecalculateConnectedAnchor(bool keepRotation = true);
  void UpdateAnchorWithChilds(bool keepRotation);
  void CalculateConnectedAnchor(engine::ConfigurableJoint* joint, const engine::Vector3& up);
  void SetBaseRotation();
  void SetBasePosition(engine::ConfigurableJoint* joint);
  // Turn and move the Root of what the leg carries onto this plate (nothing while it carries none).
  void SetBaseConnectedRotation(Suspension* s);
  void SetBaseConnectedPosition(Suspension* s);
  static engine::ConfigurableJointMotion StringToMotion(const std::string& name);
  void OnJointBreak(float breakForce) override;

  // Separation (RootSeparation.cpp).
  void DeleteMultiblock(MultiBlock* m);
  void DeleteMultiblock(const std::vector<Point>& points, MultiBlock* m);
  void DeleteMultiblockIgnoreSep(MultiBlock* m);
  void DeleteMultiblockIgnoreSep(const std::vector<Point>& points);
  void TrySeparate(MultiBlock* m);
  std::vector<Point> ChainReaction(const Point& p);
  void AddPoint(const Point& c, std::vector<Point>& list);
  engine::Vector3 CalculateCenter(const std::vector<Point>& points);
  bool IsSeparationBlockedByTerrain();
  void UpdateTarget(Root* target);

  // Ownership, forces and carrying (RootOwnership.cpp).
  bool isMaster();
  void SetMaster();
  void SetMasterLocal();
  void SetControlledBy(const std::string& userId);
  void SetKinematic(bool value);
  void SetPhysicsActive(bool active);
  void AddForce(const engine::Vector3& force, engine::ForceMode mode);
  void ToWholeObject();
  void ToNormalObject();
  static constexpr float kMaxForce = 1e6f;
  // The gravity switches holding this machine, by their parts; the others learn of each one.
  std::vector<engine::Ref<MultiBlock>> gravitySwitches;
  void AddGravitySwitch(MultiBlock* switchPart);
  void CleanUpList();

  // Identity and life.
  void RegenerateGUID();
  void SetName(const std::string& name);
  void Destroy();
  // An emptied Root leaves the world: offline at once; in a room its view's owner takes it (and
  // any part still under it) out of the room for everyone, and the others wait for that.
  void RemoveEmptied();

  void RPCRemove(engine::Vector3 p);
  void RPCDelete(engine::Vector3 p);
  void RPCClear();
  void RPCResetCenterOfMass();
  void RPCAddRigidbody(int viewId);
  void RPCRemoveRigidbody(int viewId);
  void RPCSetName(const std::string& name);
  void RPCDestroy();
  void RPCAddRigidbodies(const std::vector<int32_t>& rootAndBody);
  void RPCConfigurableJointSetConnectedBody(int viewId);
  void RPCSetMultiBlockConnectedTo(int viewId);
  void RPCSetMultiblockAttachedToBearing(int viewId);
  void RPCSetConnectionSide(const std::string& side);
  void RPCSetConfigurableJointDirection(const std::string& side, int bearingBlockView, int connectedBlockView);
  void RPCSetJointSide(int blockView, const std::string& side, int jointView);
  void RPCAddJoint(int blockView, int jointView);
  void RPCDeleteJoint(int viewId);
  void RPCSetBodyIfJointNotNull(const std::vector<int32_t>& jointAndBody);
  void RPCSyncJoint(engine::Vector3 anchor, const std::string& x, const std::string& y, const std::string& z,
                    const std::string& angularX, const std::string& angularY, const std::string& angularZ,
                    float linearSpring, bool enableCollision, engine::Vector3 connectedAnchor, int connectedView,
                    const std::string& rotationDriveMode, float linearLimit, float angularXSpring, float angularXDamper,
                    float angularYZSpring, float angularYZDamper);
  void RPCSetParent(int childView, int parentView);
  void RPCUpdateTarget();
  void RPCSetControlledBy(const std::string& userId, const engine::NetMessageInfo& info);
  void RPCSetKinematic(bool value);
  void RPCAddForce(engine::Vector3 force, int mode);
  void RPCAddGravitySwitch(int viewId);

  void Awake() override;
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;
  void OnCollisionEnter(const engine::Collision& collision) override;
  void OnTriggerEnter(engine::Collider& other) override;

  static const bool rpcRegistered;

 private:
  // The placement ghost and the player standing in the machine are not destroyed with it.
  void ReleaseGhostAndPlayer();
  void Log(const std::string& message) const;
  void ReleaseIfHolderLeft();
  engine::Routine DestroyRoutine();
  engine::Routine ResetCenterOfMassLater(engine::Ref<engine::Rigidbody> body);
  void ResetBody(engine::Rigidbody* body);
  engine::Routine RemoveFromRoom();
  engine::Rigidbody* BodyOfView(int viewId);
  bool IsTerrain() const;
  void DropDeadAt(const Point& key);
  // Add without summing the mass again; false when the block's cell was taken (nothing done).
  bool AddToGrid(Block* b);
  // The centre estimate over the world positions of these transforms, moved onto the grid of the
  // one nearest to it; `extent` gets the snapped size.
  static engine::Vector3 CentreOf(const std::vector<engine::Transform*>& items, engine::Vector3& extent);
  static bool RegisterJointCalls();
  static bool RegisterOwnershipCalls();
  void DeleteJointLocal(bool push);
  void ApplyJointDirection(Side side, Block* bearingBlock, Block* connectedBlock);
  void ApplyBodyIfJointNotNull(engine::ConfigurableJoint* joint, engine::Rigidbody* body);
  engine::Routine RecalculateAnchorsLater();
  // Separation.
  void CheckSeparation(const std::vector<Point>& removed);
  void CheckSeparation(MultiBlock* m);
  void SeparateGroup();
  void FinishSeparation(Root* created, engine::Rigidbody* body);
  void AddRigidbodiesToRoot(Root* created);
  bool HasBlockOf(const std::vector<Point>& group, MultiBlock* m) const;
  // Merge group membership follows the grid: a block's cube joins as it enters, leaves as it goes.
  void JoinMergeGroup(Block* b);
  void LeaveMergeGroup(Block* b);

  engine::Ref<Root> connectedToRoot_;
  engine::Ref<Sync> sync_;
  bool isKinematic_ = false;
  engine::Ref<engine::Rigidbody> rigidbody_;
  engine::Ref<engine::NetworkView> view_;
  bool removing_ = false;
  // Freed from a holder who left: the bodies fall again once this client simulates them.
  bool releasedHold_ = false;
  // Merging waits until the Root has stood still for a while: a moving body would build its
  // merged meshes again every frame. A copy of a Root starts without a group of its own.
  struct MergeState {
    int id = 0;
    bool active = false;  // the grid's plain blocks are in the group
    int stillFrames = 0;
    engine::Vector3 lastPosition;
    engine::Quaternion lastRotation;
    MergeState() = default;
    MergeState(const MergeState&) {}
    MergeState& operator=(const MergeState&) { return *this; }
  } mergeGroup_;
  void UpdateMergeGroup();
};

}  // namespace game
