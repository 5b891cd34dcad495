#pragma once

#include <array>
#include <map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "game/construction/Point.h"
#include "game/construction/Side.h"
#include "game/items/ItemKind.h"

namespace engine {
class ConfigurableJoint;
class NetworkView;
}  // namespace engine

namespace game {

class Bearing;
class MultiBlock;
class Root;

// One grid cell of a placed part, and the anchor of the bearings on its six faces. It has no view of
// its own: what it sends goes through its part's view and lands on the part's first block.
class Block : public engine::Behaviour {
  TINKER_COMPONENT(Block)
 public:
  ItemKind ItemType = ItemKind::Nothing;
  engine::Ref<game::Root> Root;
  // Fixed once the block is in a grid: the grid keeps the running sum of its blocks' masses.
  float mass = 0.5f;
  engine::Ref<engine::GameObject> ForwardBearing, BackBearing, UpBearing, DownBearing, LeftBearing, RightBearing;
  engine::Vector3 connectDir;
  engine::Ref<engine::ConfigurableJoint> ForwardBearingJoint, BackBearingJoint, UpBearingJoint, DownBearingJoint,
      LeftBearingJoint, RightBearingJoint;
  std::vector<engine::Ref<engine::ConfigurableJoint>> joints;
  engine::Ref<game::MultiBlock> MultiBlock;
  std::map<Side, float> bearingRotations;

  Point PointInRoot() const { return pointInRoot_; }
  void SetPointInRoot(const Point& p) { pointInRoot_ = p; }
  // The block now fills `key` of this Root's grid; when it is destroyed there, the grid hears of it.
  void JoinedGrid(game::Root* root, const Point& key);
  engine::Vector3 pillar();
  void SetPillar(const engine::Vector3& p) { pillar_ = p; }

  int GetMultiplierBySide(Side s) const;
  void SetMultiplierBySide(Side s, int value);
  void ToggleMultiplier(Side s);
  // The receiving half: only the six face names count.
  void ToggleMultiplier(const std::string& sideName);
  void Sync();

  engine::ConfigurableJoint* GetJointBySide(Side s) const;
  static engine::Vector3 GetAxisBySide(Side s) { return SideAxis(s); }
  void SetJointBySide(Side s, engine::ConfigurableJoint* joint);
  // Only the face's slot: the receiving half of a joint the Root has already listed.
  void SetJointBySideLocal(Side s, engine::ConfigurableJoint* joint);
  void AddJoint(engine::ConfigurableJoint* joint);
  void AddJointLocal(engine::ConfigurableJoint* joint);
  void SetBearing(engine::GameObject* bearing, Side s);
  // Attaches a new or restored bearing to the face it stands on.
  void SetBearing(engine::GameObject* bearing);
  // The bearings of the occupied faces, in the order Back, Forward, Left, Right, Up, Bottom.
  std::vector<Bearing*> GetListOfBearings() const;
  engine::GameObject* GetBearingObject(Side s) const;
  engine::GameObject* GetBearing(const engine::Vector3& worldPosition) const;
  bool IsThereBearing(const engine::GameObject& probe) const;
  // The face toward the probe is free, the cell beyond it empty, and the probe stands on something.
  bool IsTherePlaceForNewBearingAndNoBlock(const engine::GameObject& probe) const;
  Side GetSideByPosition(const engine::Vector3& worldPosition) const;

  void SetSpeed(Side s, float speed, bool driven);
  void SetBearingRotation(Side s, float angle);
  float GetBearingRotation(Side s) const;

  engine::NetworkView* networkView() const;
  void Awake() override;
  ~Block() override;

 private:
  engine::Ref<engine::GameObject>* BearingSlot(Side s);
  engine::Ref<engine::ConfigurableJoint>* JointSlot(Side s);
  const engine::Ref<engine::ConfigurableJoint>* JointSlot(Side s) const;

  engine::Vector3 pillar_;
  Point pointInRoot_;
  // Up, Bottom, Left, Right, Back, Forward: the order of Side.
  std::array<int, 6> multipliers_{1, 1, 1, 1, 1, 1};
  // The grids holding this block, by cell (one, unless a part moved without leaving the old one).
  // A copy of a block is in no grid.
  struct Grids {
    std::vector<std::pair<engine::Ref<game::Root>, Point>> cells;
    Grids() = default;
    Grids(const Grids&) {}
    Grids& operator=(const Grids&) { return *this; }
  } grids_;
};

}  // namespace game
