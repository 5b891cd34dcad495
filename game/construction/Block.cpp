/*
 * Holds what a block knows of its six faces: the bearing on each, the joint behind it, its turning
 * direction as a multiplier and its last set rotation. A bearing placed through SetBearing(object)
 * is linked both ways, the bearing to the block and the block's slot to the bearing. SetSpeed and
 * SetBearingRotation then drive the joint in the face's slot, with the multiplier giving the sign.
 * Blocks have no network view of their own, so messages go through the multi-block's view. The
 * block also remembers the grid cells that hold it, so that its destructor can tell those grids.
 */
#include "game/construction/Block.h"

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Transform.h"
#include "engine/net/NetworkView.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Physics.h"
#include "game/constants/GameConstants.h"
#include "game/construction/Bearing.h"
#include "game/construction/ConstructionNet.h"
#include "game/construction/GridMath.h"
#include "game/construction/MultiBlock.h"
#include "game/construction/Root.h"
#include "game/items/ItemsManager.h"

namespace game {

using engine::ConfigurableJoint;
using engine::Vector3;

Block::~Block() {
  // The grid's Ref to this block reads as empty from now on, so the mass summed over it is stale.
  for (auto& [root, key] : grids_.cells)
    if (game::Root* r = root.get()) r->_matrix.Forget(key, this);
}

// Drops cells whose root is gone or whose grid no longer holds this block, then adds the new one.
// After a move from one root to another, the old cell no longer returns this block and is erased,
// so the destructor does not visit it.
void Block::JoinedGrid(game::Root* root, const Point& key) {
  std::erase_if(grids_.cells, [this](auto& cell) {
    game::Root* r = cell.first.get();
    return !r || r->_matrix.Get(cell.second) != this;
  });
  grids_.cells.emplace_back(root, key);
}

void Block::Awake() {
  // ItemType comes from the multi-block and pillar() depends on it, so a block without one keeps
  // the type it had.
  if (!MultiBlock) MultiBlock = gameObject()->GetComponentInParent<game::MultiBlock>(true);
  if (MultiBlock) ItemType = MultiBlock->ItemType;
}

engine::NetworkView* Block::networkView() const { return MultiBlock ? MultiBlock->networkView() : nullptr; }

Vector3 Block::pillar() {
  // Parts others may build on keep a zero pillar; the rest lean on the cell below them. Without the
  // scene's build rules nothing is known to be a pillar, so the flood fill of a split joins all.
  const ItemsManager* rules = ItemsManager::instance.get();
  // Once set, the direction has a squared length of 1, fails the 0.01 test and is kept as it was
  // at that first call. A zero pillar is tested again on the next call.
  if (pillar_.sqrMagnitude() < 0.01f && rules && !rules->AllowToBuild(ItemType)) pillar_ = -transform()->up();
  return pillar_;
}

// A side that is not a face gives 0, which is no turning at all when used as a factor.
int Block::GetMultiplierBySide(Side s) const { return IsFace(s) ? multipliers_[static_cast<size_t>(s)] : 0; }

void Block::SetMultiplierBySide(Side s, int value) {
  if (!IsFace(s)) return;
  multipliers_[static_cast<size_t>(s)] = value;
  // The arrows show the face's turning direction after every change, wherever it came from.
  if (engine::GameObject* object = GetBearingObject(s))
    if (auto* bearing = object->GetComponentInChildren<Bearing>(true)) bearing->UpdateRotationIcon();
}

void Block::ToggleMultiplier(Side s) {
  if (!IsFace(s)) return;
  auto* view = networkView();
  if (ConstructionNet::InRoom(view)) {
    // Every player, the sender included, negates it when the call comes back.
    view->RPC("RPCToggleMultiplier", engine::RpcTarget::AllBuffered, std::string(SideName(s)));
    // Without this return the sender would negate twice, 1 to -1 and back to 1, and differ from
    // the other players.
    return;
  }
  SetMultiplierBySide(s, -GetMultiplierBySide(s));
}

// Changes only this copy and sends nothing, unlike the overload taking a Side. An unknown side
// name is ignored.
void Block::ToggleMultiplier(const std::string& sideName) {
  auto s = SideFromName(sideName);
  if (!s || !IsFace(*s)) return;
  SetMultiplierBySide(*s, -GetMultiplierBySide(*s));
}

// Sends the values themselves, not toggles, so a receiver ends up right whatever it held before.
// Their order is that of the Side numbers.
void Block::Sync() {
  auto* view = networkView();
  if (!ConstructionNet::InRoom(view)) return;
  const std::vector<int32_t> values(multipliers_.begin(), multipliers_.end());
  view->RPC("RPCSyncBlock", engine::RpcTarget::OthersBufferedState, values);
}

// Returns the slot's address so that callers can both read and fill it; a value that is none of
// the six faces gives null, which they must check.
engine::Ref<engine::GameObject>* Block::BearingSlot(Side s) {
  switch (s) {
    case Side::Up:
      return &UpBearing;
    case Side::Bottom:
      return &DownBearing;
    case Side::Left:
      return &LeftBearing;
    case Side::Right:
      return &RightBearing;
    case Side::Back:
      return &BackBearing;
    case Side::Forward:
      return &ForwardBearing;
    default:
      return nullptr;
  }
}

engine::Ref<ConfigurableJoint>* Block::JointSlot(Side s) {
  switch (s) {
    case Side::Up:
      return &UpBearingJoint;
    case Side::Bottom:
      return &DownBearingJoint;
    case Side::Left:
      return &LeftBearingJoint;
    case Side::Right:
      return &RightBearingJoint;
    case Side::Back:
      return &BackBearingJoint;
    case Side::Forward:
      return &ForwardBearingJoint;
    default:
      return nullptr;
  }
}

// The cast only lets the const form reuse the switch above; the result is const again.
const engine::Ref<ConfigurableJoint>* Block::JointSlot(Side s) const { return const_cast<Block*>(this)->JointSlot(s); }

ConfigurableJoint* Block::GetJointBySide(Side s) const {
  auto* slot = JointSlot(s);
  return slot ? slot->get() : nullptr;
}

// The joint sits on the object of the root that hangs on this block, so that root is told which
// root it now hangs from. A null joint is ignored here; SetJointBySideLocal is the way to empty a
// slot.
void Block::SetJointBySide(Side s, ConfigurableJoint* joint) {
  if (!IsFace(s) || !joint) return;
  if (auto* hanging = joint->gameObject()->GetComponent<game::Root>()) hanging->SetConnectedToRoot(Root.get());
  AddJoint(joint);
  *JointSlot(s) = joint;
}

// Fills the slot alone: no entry in joints, no change to the hanging root and no message.
void Block::SetJointBySideLocal(Side s, ConfigurableJoint* joint) {
  if (auto* slot = JointSlot(s)) *slot = joint;
}

// A joint already in the list is not added again, so repeated calls are harmless.
void Block::AddJointLocal(ConfigurableJoint* joint) {
  for (auto& j : joints)
    if (j.get() == joint) return;
  joints.emplace_back(joint);
}

void Block::AddJoint(ConfigurableJoint* joint) {
  AddJointLocal(joint);
  auto* view = networkView();
  if (ConstructionNet::InRoom(view) && joint)
    view->RPC("RPCAddJoint", engine::RpcTarget::OthersBuffered, int32_t(ConstructionNet::ViewId(joint->gameObject())));
}

// Only the slot is set and announced; the bearing's own parent and side are left to the overload
// below.
void Block::SetBearing(engine::GameObject* bearing, Side s) {
  if (auto* slot = BearingSlot(s)) *slot = bearing;
  auto* view = networkView();
  if (ConstructionNet::InRoom(view))
    view->RPC("RPCSetBearing", engine::RpcTarget::OthersBuffered, int32_t(ConstructionNet::ViewId(bearing)),
              std::string(SideName(s)));
}

void Block::SetBearing(engine::GameObject* object) {
  if (!object) return;
  Bearing* bearing = object->GetComponentInChildren<Bearing>(true);
  if (!bearing) return;
  bearing->SetConnectedToMultiblock(MultiBlock.get());
  bearing->SetParent(this);
  // The face comes from where the object sits in the block's own space, so a turned block still
  // gets the right one.
  const Side face = GridMath::StrictDominantSide(transform()->InverseTransformPoint(object->transform()->position()));
  SetBearing(object, face);
  bearing->SetSide(face);
  // Comes last because the icon is drawn from the bearing's parent and side, both set just above.
  bearing->UpdateRotationIcon();
}

// The order is fixed and differs from that of the slot switch; faces without a bearing are left
// out, so a position in the list does not tell the face.
std::vector<Bearing*> Block::GetListOfBearings() const {
  std::vector<Bearing*> out;
  for (Side s : {Side::Back, Side::Forward, Side::Left, Side::Right, Side::Up, Side::Bottom})
    if (engine::GameObject* object = GetBearingObject(s))
      if (auto* bearing = object->GetComponentInChildren<Bearing>(true)) out.push_back(bearing);
  return out;
}

engine::GameObject* Block::GetBearingObject(Side s) const {
  auto* slot = const_cast<Block*>(this)->BearingSlot(s);
  return slot ? slot->get() : nullptr;
}

engine::GameObject* Block::GetBearing(const Vector3& worldPosition) const {
  return GetBearingObject(GridMath::FirstMaximumSide(transform()->InverseTransformPoint(worldPosition)));
}

bool Block::IsThereBearing(const engine::GameObject& probe) const {
  return GetBearing(probe.transform()->position()) != nullptr;
}

bool Block::IsTherePlaceForNewBearingAndNoBlock(const engine::GameObject& probe) const {
  const engine::Transform& p = *probe.transform();
  const Vector3 local = transform()->InverseTransformPoint(p.position());
  if (GetBearingObject(GridMath::StrictDominantSide(local))) return false;
  if (game::Root* root = Root.get()) {
    // Stretching the local offset by 1.2 moves the point past the face: a probe 0.5 from the
    // centre gives 0.6. The grid cell found there must be empty. A block without a root skips this
    // test.
    const Point beyond = game::Root::CalculatePoint(*root->transform(), transform()->TransformPoint(local * 1.2f));
    if (root->_matrix.ContainsKey(beyond)) return false;
  }
  // The ray runs backwards from the probe, so its forward must point away from the surface, and
  // something in the Default layer must lie within 0.55 behind it.
  return engine::Physics::Raycast(p.position(), -p.forward(), 0.55f, engine::LayerMask::GetMask({"Default"}));
}

Side Block::GetSideByPosition(const Vector3& worldPosition) const {
  return GridMath::StrictDominantSide(transform()->InverseTransformPoint(worldPosition));
}

// The axis is scaled by speed and multiplier: speed 2 on a face with multiplier -1 turns at -2.
// The target is also set when not driven, but FreeDrive has no damper, so nothing pulls the joint
// towards it.
void Block::SetSpeed(Side s, float speed, bool driven) {
  ConfigurableJoint* j = GetJointBySide(s);
  if (!j) return;
  const engine::JointDrive& drive = driven ? GameConstants::MotorDrive : GameConstants::FreeDrive;
  j->SetAngularXDrive(drive);
  j->SetAngularYZDrive(drive);
  j->SetTargetAngularVelocity(GetAxisBySide(s) * speed * static_cast<float>(GetMultiplierBySide(s)));
}

// The angle is stored without the multiplier and even when there is no joint: 30 with multiplier
// -1 is remembered as 30 while the joint aims at -30. Only the target is set here; holding it
// takes a drive with a spring, and both drives used by SetSpeed have a spring of 0.
void Block::SetBearingRotation(Side s, float angle) {
  bearingRotations[s] = angle;
  ConfigurableJoint* j = GetJointBySide(s);
  if (!j) return;
  j->SetTargetRotation(
      engine::Quaternion::AngleAxis(static_cast<float>(GetMultiplierBySide(s)) * angle, GetAxisBySide(s)));
}

// Gives the last angle set, not the joint's actual one, and 0 for a side never set.
float Block::GetBearingRotation(Side s) const {
  auto it = bearingRotations.find(s);
  return it == bearingRotations.end() ? 0.f : it->second;
}

}  // namespace game
