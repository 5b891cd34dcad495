#pragma once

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
class NetworkClient;
class NetworkView;
class Rigidbody;
class Transform;
}  // namespace engine

namespace game {

class Block;
class MultiBlock;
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

  void Awake() override;
  void Update() override;
  void OnCollisionEnter(const engine::Collision& collision) override;
  void OnTriggerEnter(engine::Collider& other) override;

  static const bool rpcRegistered;

 private:
  void Log(const std::string& message) const;
  engine::Routine DestroyRoutine();
  engine::Routine ResetCenterOfMassLater(engine::Ref<engine::Rigidbody> body);
  void ResetBody(engine::Rigidbody* body);
  engine::Routine RemoveFromRoom();
  engine::Rigidbody* BodyOfView(int viewId);
  bool IsTerrain() const;

  engine::Ref<Root> connectedToRoot_;
  engine::Ref<Sync> sync_;
  bool isKinematic_ = false;
  engine::Ref<engine::Rigidbody> rigidbody_;
  engine::Ref<engine::NetworkView> view_;
  bool removing_ = false;
};

}  // namespace game
