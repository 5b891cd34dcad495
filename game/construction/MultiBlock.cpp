/*
 * Runs one placed part of a machine: its blocks, its place in a Root's grid, its wires and joints,
 * and its removal. Joining goes through SetRoot, which asks the Root's grid first and only then
 * reparents the part, points its blocks at the Root and tells the room. The RPC methods are the
 * receiving half: they check what arrived, resolve view ids and apply the change locally without
 * sending it on. Block, view, colour and sound lookups are cached on first use, and much of the
 * code works through the first block in that cached list. Destroy undoes seat, wires, suspension
 * and face joints while the part still exists, and removes the object last.
 */
#include "game/construction/MultiBlock.h"

#include <cmath>
#include <limits>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/net/NetworkClient.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/render/MeshRenderer.h"
#include "game/construction/Bearing.h"
#include "game/construction/Block.h"
#include "game/construction/BlockBrick.h"
#include "game/construction/BricksPool.h"
#include "game/construction/BuildController.h"
#include "game/construction/BuildLinks.h"
#include "game/construction/Colorful.h"
#include "game/construction/Connection.h"
#include "game/construction/ConstructionNet.h"
#include "game/construction/Root.h"
#include "game/functional/GravitySwitch.h"
#include "game/functional/Saw.h"
#include "game/logic/InputActivator.h"
#include "game/logic/ItemsConnector.h"
#include "game/multiplayer/MultiplayerConnector.h"
#include "game/propulsion/DriverSeat.h"
#include "game/propulsion/Suspension.h"

namespace game {

using engine::Vector3;

namespace {
constexpr const char* kLog = "[MultiBlock]: ";
// Numbers read from the network may be NaN or infinite, and one such component would spoil the
// transform it is written to.
bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool Finite(const engine::Quaternion& q) {
  return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}
}  // namespace

// Runs during static initialisation. The names must match the strings given to view->RPC, and the
// parameter lists must match the arguments sent, which is why the senders cast view ids to
// int32_t. The && chain stops at the first Register that returns false, leaving the entries after
// it unregistered.
const bool MultiBlock::rpcRegistered =
    engine::RemoteCalls::Register<MultiBlock, void(int, int)>("RPCSetParent", &MultiBlock::RPCSetParent) &&
    engine::RemoteCalls::Register<MultiBlock, void(int, Vector3)>("RPCSetRoot", &MultiBlock::RPCSetRoot) &&
    engine::RemoteCalls::Register<MultiBlock, void(const std::string&)>("RPCPlaySound", &MultiBlock::RPCPlaySound) &&
    engine::RemoteCalls::Register<MultiBlock, void()>("RPCSpawnParticles", &MultiBlock::RPCSpawnParticles) &&
    engine::RemoteCalls::Register<MultiBlock, void(const std::vector<int32_t>&)>("RPCSyncBlock",
                                                                                 &MultiBlock::RPCSyncBlock) &&
    engine::RemoteCalls::Register<MultiBlock, void(const std::string&)>("RPCToggleMultiplier",
                                                                        &MultiBlock::RPCToggleMultiplier) &&
    engine::RemoteCalls::Register<MultiBlock, void(int)>("RPCAddJoint", &MultiBlock::RPCAddJoint) &&
    engine::RemoteCalls::Register<MultiBlock, void(int, const std::string&)>("RPCSetBearing",
                                                                             &MultiBlock::RPCSetBearing) &&
    engine::RemoteCalls::Register<MultiBlock, void()>("RPCDestroy", &MultiBlock::RPCDestroy);

void MultiBlock::Awake() {
  // An identifier already set before Awake is kept; only a part without one gets a new one.
  if (GUID.IsEmpty()) GUID = engine::Guid::NewGuid();
}

void MultiBlock::OnEnable() {
  // Gives each block its way back to the part. This call normally also fills the block cache.
  for (auto& b : Blocks())
    if (b) b->MultiBlock = this;
}

void MultiBlock::Start() {
  // The local player's list of parts (the legs walk it to find what they carry).
  if (BuildController* build = BuildController::Local()) build->multiBlocks.emplace_back(this);
}

void MultiBlock::OnDestroy() {
  // However the part went (deleted, blown up, with its Root, on another player's word), the wires
  // it ended take their lines with them; nothing to tidy while the scene itself unloads.
  if (BuildLinks::InjectorExists())
    if (MultiplayerConnector* relay = MultiplayerConnector::Instance.get()) relay->UpdateLines();
  // Entries whose part is already gone are swept out along with this one.
  if (BuildController* build = BuildController::Local())
    std::erase_if(build->multiBlocks, [this](const engine::Ref<MultiBlock>& m) { return !m || m.get() == this; });
}

engine::NetworkView* MultiBlock::networkView() {
  // While no view is found the lookup is repeated on the next call, so a view added later is still
  // picked up. Callers must expect null.
  if (!view_) view_ = GetComponent<engine::NetworkView>();
  return view_.get();
}

const std::vector<engine::Ref<Block>>& MultiBlock::Blocks() {
  // The flag, not the emptiness of the list, marks the search as done, so a part without blocks is
  // not searched again. Blocks added or enabled after the first call do not appear in the list.
  if (!blocksCollected_) {
    blocksCollected_ = true;
    // Blocks on inactive objects are included, but a block component that is itself disabled is
    // left out.
    for (Block* b : gameObject()->GetComponentsInChildren<Block>(true))
      if (b->enabled()) blocks_.emplace_back(b);
  }
  return blocks_;
}

Block* MultiBlock::FirstBlock() {
  auto& blocks = Blocks();
  // Can be null even when the list is not empty, if the first block has been destroyed since it
  // was collected.
  return blocks.empty() ? nullptr : blocks[0].get();
}

Colorful* MultiBlock::colorful() {
  if (!colorful_) colorful_ = GetComponent<Colorful>();
  return colorful_.get();
}

engine::AudioSource* MultiBlock::audioSource() {
  // Prefers a source already on the part or its children, inactive ones included; otherwise it
  // adds one that is fully positional and silent until asked to play. Callers therefore never get
  // null.
  if (!audioSource_) audioSource_ = gameObject()->GetComponentInChildren<engine::AudioSource>(true);
  if (!audioSource_) {
    auto* source = gameObject()->AddComponent<engine::AudioSource>();
    source->spatialBlend = 1.f;
    source->playOnAwake = false;
    audioSource_ = source;
  }
  return audioSource_.get();
}

void MultiBlock::SetParent(game::Root* root) {
  // Changes the hierarchy only: unlike SetRoot, it neither claims grid cells nor updates root_ or
  // the blocks' Root. The part keeps its world position.
  if (!root) return;
  transform()->SetParent(root->transform(), true);
  auto* view = networkView();
  auto* rootView = root->networkView();
  if (ConstructionNet::InRoom(view) && rootView)
    view->RPC("RPCSetParent", engine::RpcTarget::OthersBuffered, int32_t(view->viewID()), int32_t(rootView->viewID()));
}

bool MultiBlock::SetRoot(game::Root* root, bool send) {
  if (!root) return false;
  // The cells are checked before the part joins, so a refused part is never left parented
  // under a Root whose grid does not hold it.
  if (!root->Put(this)) return false;
  transform()->SetParent(root->transform(), true);
  root_ = root;
  for (auto& b : Blocks())
    if (b) b->Root = root;
  // A saw's joint depends on the Root it belongs to, so it is updated once the part has joined.
  if (auto* saw = GetComponent<Saw>()) saw->UpdateJoint(root);
  auto* view = networkView();
  auto* rootView = root->networkView();
  // The local position is read after reparenting, so it is relative to the new Root and holds
  // wherever the machine stands on the receiver's side. RPCSetRoot passes send as false, which
  // keeps a received join from being sent round again.
  if (send && ConstructionNet::InRoom(view) && rootView)
    view->RPC("RPCSetRoot", engine::RpcTarget::OthersBuffered, int32_t(rootView->viewID()),
              transform()->localPosition());
  return true;
}

Block* MultiBlock::GetNearestBlock(const Vector3& worldPosition) {
  Block* best = nullptr;
  float bestDistance = std::numeric_limits<float>::infinity();
  for (auto& ref : Blocks()) {
    Block* b = ref.get();
    // Blocks already marked for destruction are passed over, so the result is one that will
    // outlast this frame's removals.
    if (!b || b->IsPendingDestroy()) continue;
    const float d = Vector3::Distance(b->transform()->position(), worldPosition);
    // The strict comparison keeps the earlier block on a tie. With no usable block the result is
    // null.
    if (d < bestDistance) {
      bestDistance = d;
      best = b;
    }
  }
  return best;
}

Block* MultiBlock::GetNearestBlock() { return GetNearestBlock(transform()->position()); }

namespace {
// The part's own wire end: a bearing on one of its faces carries an end of its own.
Connection* PartEnd(engine::GameObject* part) {
  for (Connection* end : part->GetComponentsInChildren<Connection>(true))
    if (!end->GetComponentInParent<Bearing>(true)) return end;
  return nullptr;
}

// Undoes every wire of the end, last first, for every player; false when it had none left.
bool DropWires(Connection* end) {
  ItemsConnector* rules = ItemsConnector::Instance.get();
  if (!end || !rules) return false;
  bool any = false;
  // Works on a copy, so changes DisconnectSynced makes to the end's own list cannot disturb the
  // loop.
  const std::vector<engine::Ref<Connection>> partners = end->OtherConnections;
  // The index is unsigned, so it is tested before being lowered: three partners are visited as 2,
  // 1, 0, and an empty list is never entered.
  for (size_t i = partners.size(); i-- > 0;) {
    Connection* partner = partners[i].get();
    if (!partner || partner->IsPendingDestroy()) continue;
    rules->DisconnectSynced(end, partner);
    any = true;
  }
  return any;
}
}  // namespace

void MultiBlock::Destroy() {
  // A second call in the same frame stops here, so wires, joints and debris are handled once.
  if (IsPendingDestroy() || gameObject()->IsPendingDestroy()) return;
  // A seat lets its driver out first, wherever the driver's device is.
  if (auto* seat = GetComponent<DriverSeat>(); seat && seat->occupied()) seat->Eject();
  // Debris copies the part's mesh and position, so it has to come before the removal.
  SpawnParticles(true);
  // Its wires go with it, so an engine's bearing is free again and a seat lets go of what it drove.
  Connection* end = PartEnd(gameObject());
  const bool disconnected = DropWires(end);
  if (auto* holder = GetComponent<GravitySwitch>()) holder->TurnOff();
  // An input device that is also a wired part loses each wire once.
  if (GetComponent<InputActivator>() && !disconnected) DropWires(end);
  if (auto* leg = GetComponent<Suspension>()) {
    // The suspension's joint goes first, then the Root it hung on forgets the rigidbody of the
    // suspension's own Root. A part that never joined a Root skips the second step.
    leg->DestroyJoint();
    if (game::Root* own = root_.get())
      if (game::Root* carrier = own->connectedToRoot()) carrier->RemoveRigidbody(own->rigidbody());
  }
  if (Block* first = FirstBlock()) {
    // Only the first block is asked for bearings, matching RPCSetBearing and RPCAddJoint, which
    // also store theirs there.
    for (Side s : {Side::Up, Side::Bottom, Side::Forward, Side::Back, Side::Right, Side::Left}) DeleteJoint(first, s);
  }
  // Last, because every step above still reads the part's components.
  ConstructionNet::DestroyForEveryone(gameObject());
}

void MultiBlock::DeleteJoint(Block* block, Side side) {
  if (!block || !IsFace(side)) return;
  engine::GameObject* bearing = block->GetBearingObject(side);
  // A face without a bearing is left alone entirely, its joint included.
  if (!bearing) return;
  ConstructionNet::DestroyForEveryone(bearing);
  if (auto* joint = block->GetJointBySide(side)) ConstructionNet::DestroyComponentForEveryone(joint);
}

void MultiBlock::SpawnParticles(bool send) {
  auto* view = networkView();
  // Sent before the checks below, so each receiver decides from its own copy whether there is
  // debris to show. Receivers call this with send as false, so the message is not repeated.
  if (send && ConstructionNet::InRoom(view)) view->RPC("RPCSpawnParticles", engine::RpcTarget::OthersBuffered);
  if (engine::Transform* blocks = transform()->Find("Blocks")) blocks->SetAsLastSibling();
  // Only plain blocks break into bricks.
  if (ItemType != ItemKind::block) return;
  auto* filter = gameObject()->GetComponentInChildren<engine::MeshFilter>(true);
  if (!filter) return;
  auto* renderer = filter->gameObject()->GetComponent<engine::MeshRenderer>();
  const engine::Quaternion rotation = filter->transform()->rotation();
  for (int i = 0; i < 2; ++i)
    for (int j = 0; j < 2; ++j)
      for (int k = 0; k < 2; ++k) {
        // Each axis takes -0.125 or 0.125, giving eight half-scale bricks around the part's
        // centre: i=1, j=0, k=1 lands at (0.125, -0.125, 0.125). TransformPoint carries the offset
        // along with the part's position and rotation.
        const Vector3 local(-0.125f + i * 0.25f, -0.125f + j * 0.25f, -0.125f + k * 0.25f);
        CreateBrick(renderer, filter, transform()->TransformPoint(local), rotation, Vector3(0.5f, 0.5f, 0.5f));
      }
}

BlockBrick* MultiBlock::CreateBrick(engine::MeshRenderer* renderer, engine::MeshFilter* filter, const Vector3& position,
                                    const engine::Quaternion& rotation, const Vector3& scale) {
  BricksPool* pool = BricksPool::Instance.get();
  if (!pool) return nullptr;  // a scene without a pool shows no debris
  BlockBrick* brick = pool->Create(position, rotation, scale);
  if (brick) brick->Set(renderer, filter);
  return brick;
}

void MultiBlock::RegenerateGUID() {
  // The part itself, its own wire ends and its bearings' ends all need fresh identifiers. An end
  // reached by more than one of these loops simply gets another new one.
  GUID = engine::Guid::NewGuid();
  // Wire ends and bearings carry identifiers of their own that saves link by: a copy that kept
  // them would be wired to, or hung on, the machine it was copied from when a world is loaded.
  for (Connection* end : gameObject()->GetComponentsInChildren<Connection>(true))
    if (!end->GetComponentInParent<Bearing>(true)) end->GUID = engine::Guid::NewGuid();
  for (auto& ref : Blocks())
    if (Block* block = ref.get())
      for (Bearing* bearing : block->GetListOfBearings()) {
        bearing->SetGUID("");
        if (engine::GameObject* object = bearing->RootObject.get())
          for (Connection* end : object->GetComponentsInChildren<Connection>(true)) end->GUID = engine::Guid::NewGuid();
        if (Connection* end = bearing->connection.get()) end->GUID = engine::Guid::NewGuid();
      }
}

void MultiBlock::RPCSetParent(int childViewId, int parentViewId) {
  // Parenting by view ids: the child must be this part, the parent a Root of the room.
  auto* view = networkView();
  if (!view || childViewId != view->viewID()) {
    ConstructionNet::Reject(kLog, engine::Str("RPCSetParent for another child ", childViewId));
    return;
  }
  engine::NetworkView* parent = ConstructionNet::FindView(view, parentViewId);
  if (!parent) {
    // With no such parent the part is detached to the top level and keeps its world position.
    transform()->SetParent(nullptr, true);
    engine::Debug::Log(engine::Str("Transform with ", parentViewId, " not found!"));
    return;
  }
  transform()->SetParent(parent->transform(), true);
}

void MultiBlock::RPCSetRoot(int rootViewId, Vector3 localPosition) {
  // Finite comes first because a NaN length would pass the comparison. The limit is a distance of
  // 10000 from the Root: (6000, 8000, 0) squares to exactly 1e8 and is accepted, anything farther
  // is refused.
  if (!Finite(localPosition) || localPosition.sqrMagnitude() > 1e8f) {
    ConstructionNet::Reject(kLog, "RPCSetRoot with a position out of range");
    return;
  }
  engine::NetworkView* found = ConstructionNet::FindView(networkView(), rootViewId);
  game::Root* root = found ? found->GetComponent<game::Root>() : nullptr;
  if (!root) {
    ConstructionNet::Reject(kLog, engine::Str("RPCSetRoot for unknown Root view ", rootViewId));
    return;
  }
  // Placed where the sender put it, then checked against the grid before it joins.
  const engine::Quaternion rotation = transform()->rotation();
  // For a Root at (10, 0, 0) without rotation or scale, a local (1, 2, 0) becomes (11, 2, 0). Only
  // the position was sent, so the part keeps the rotation it has here.
  transform()->SetPositionAndRotation(root->transform()->TransformPoint(localPosition), rotation);
  SetRoot(root, false);
}

void MultiBlock::RPCPlaySound(const std::string& sound) {
  // "place" is the only sound name answered; other names are ignored silently.
  if (sound != "place" || !PlaceSound) return;
  audioSource()->PlayOneShot(PlaceSound);
}

void MultiBlock::RPCSpawnParticles() { SpawnParticles(false); }

void MultiBlock::RPCSyncBlock(const std::vector<int32_t>& multipliers) {
  if (multipliers.size() != 6) {
    ConstructionNet::Reject(kLog, engine::Str("RPCSyncBlock with ", multipliers.size(), " entries"));
    return;
  }
  Block* first = FirstBlock();
  if (!first) return;
  // All six entries are checked before any is applied, so {0, 1, -1, 0, 2, 0} is refused at index
  // 4 and the block keeps its old multipliers.
  for (int i = 0; i < 6; ++i) {
    const int m = multipliers[static_cast<size_t>(i)];
    if (m < -1 || m > 1) {
      ConstructionNet::Reject(kLog, "RPCSyncBlock with a multiplier out of range");
      return;
    }
  }
  // The position in the list is the numeric value of Side, so sender and receiver rely on the same
  // enum order.
  for (int i = 0; i < 6; ++i) first->SetMultiplierBySide(static_cast<Side>(i), multipliers[static_cast<size_t>(i)]);
}

void MultiBlock::RPCToggleMultiplier(const std::string& side) {
  if (Block* first = FirstBlock()) first->ToggleMultiplier(side);
}

void MultiBlock::RPCAddJoint(int jointViewId) {
  Block* first = FirstBlock();
  if (!first) return;
  engine::NetworkView* found = ConstructionNet::FindView(networkView(), jointViewId);
  auto* joint = found ? found->GetComponent<engine::ConfigurableJoint>() : nullptr;
  if (!joint) {
    ConstructionNet::Reject(kLog, engine::Str("RPCAddJoint for unknown joint view ", jointViewId));
    return;
  }
  first->AddJointLocal(joint);
}

void MultiBlock::RPCSetBearing(int bearingViewId, const std::string& sideName) {
  auto side = SideFromName(sideName);
  if (!side || !IsFace(*side)) {
    ConstructionNet::Reject(kLog, "RPCSetBearing with a side that is not a face");
    return;
  }
  engine::NetworkView* found = ConstructionNet::FindView(networkView(), bearingViewId);
  Block* first = FirstBlock();
  if (!found || !first) return;
  // Stored without sending on: this is the receiving half.
  switch (*side) {
    case Side::Up:
      first->UpBearing = found->gameObject();
      break;
    case Side::Bottom:
      first->DownBearing = found->gameObject();
      break;
    case Side::Left:
      first->LeftBearing = found->gameObject();
      break;
    case Side::Right:
      first->RightBearing = found->gameObject();
      break;
    case Side::Back:
      first->BackBearing = found->gameObject();
      break;
    // IsFace has already passed, so the one face left for the default is Forward.
    default:
      first->ForwardBearing = found->gameObject();
      break;
  }
}

void MultiBlock::RPCDestroy() {
  // Someone who may not destroy the part through the room asked its controller to.
  auto* view = networkView();
  // Only the client that owns the view acts; for anyone else the request does nothing.
  if (view && view->IsMine() && ConstructionNet::InRoom(view)) view->client()->Destroy(gameObject());
}

void MultiBlock::OnSerializeNetworkView(engine::NetStream& stream, const engine::NetMessageInfo&) {
  auto* view = networkView();
  if (!ConstructionNet::InRoom(view) || view->client()->room()->playerCount() < 1) return;
  if (stream.isWriting()) {
    // Position, rotation and indificator must be written in the same order as they are read below.
    stream.SendNext(transform()->localPosition());
    stream.SendNext(transform()->localRotation());
    stream.SendNext(indificator_);
    return;
  }
  Vector3 p;
  engine::Quaternion q;
  std::string id;
  // Everything is read and checked before anything is applied, so a short or invalid update leaves
  // position, rotation and indificator as they were.
  if (!stream.TryReceiveNext(p) || !stream.TryReceiveNext(q) || !stream.TryReceiveNext(id)) return;
  if (!Finite(p) || !Finite(q) || id.size() > 256) return;
  transform()->SetLocalPosition(p);
  transform()->SetLocalRotation(q);
  indificator_ = std::move(id);
}

}  // namespace game
