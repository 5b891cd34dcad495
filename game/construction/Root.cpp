/*
 * Keeps the blocks of one buildable object in a grid keyed by rounded local position, and ties
 * that grid to the object's rigid body, its room copies and its merged drawing. Parts enter whole
 * through Put or Add, which fill the cells, join the merge group and refresh the mass; Remove and
 * Delete undo this, and a Root whose last cell is deleted removes itself unless it is terrain.
 * Changes made in a room are usually sent as RPCs whose handlers repeat them locally without
 * sending again. Update runs on each copy for merging and holder checks, but only the owner goes
 * on to release bodies and destroy the Root.
 */
#include "game/construction/Root.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/net/Network.h"
#include "engine/net/NetworkClient.h"
#include "engine/net/NetworkView.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "game/construction/Block.h"
#include "game/construction/BuildController.h"
#include "game/construction/ConstructionNet.h"
#include "game/construction/GridMath.h"
#include "game/construction/ItemPlacementTool.h"
#include "game/construction/MultiBlock.h"
#include "game/construction/Preview.h"
#include "game/multiplayer/Sync.h"
#include "game/player/PlayerController.h"
#include "game/player/RyCameraController.h"
#include "game/shell/DependencyInjector.h"
#include "game/tools/BearingPlacementTool.h"

namespace game {

using engine::Rigidbody;
using engine::Vector3;

namespace {
constexpr const char* kLog = "[Root]: ";
// Compared with std::string::size(), so the limit counts bytes: a name with multi-byte characters
// reaches it with fewer than 128 letters.
constexpr size_t kMaxNameLength = 128;
// Seconds an emptied Root waits for the owners of parts still under it to take them away.
constexpr double kPartsGoneTimeout = 2.0;

bool Near(const Vector3& a, const Vector3& b) { return (a - b).sqrMagnitude() < 1e-6f; }
// Dead, or going at the end of this frame with its part.
bool GoneBlock(const Block* b) {
  if (!b || b->IsPendingDestroy() || b->gameObject()->IsPendingDestroy()) return true;
  const MultiBlock* m = b->MultiBlock.get();
  return m && (m->IsPendingDestroy() || m->gameObject()->IsPendingDestroy());
}

// The unit cube that draws a plain one-cell block at its cell, or null. Only such cubes merge
// correctly; other parts have their own shapes or moving pieces and draw alone.
engine::MeshRenderer* PlainBlockCube(Block* b) {
  MultiBlock* m = b && b->ItemType == ItemKind::block ? b->MultiBlock.get() : nullptr;
  if (!m || m->ItemType != ItemKind::block || m->Blocks().size() != 1) return nullptr;
  // The part's own model only: deeper down hang the bearings on its faces.
  engine::Transform* part = m->transform();
  // Index -1 stands for the part's own transform and 0 upwards for its direct children, so one
  // loop covers both places the model can sit.
  for (int i = -1; i < part->childCount(); ++i) {
    engine::Transform* t = i < 0 ? part : part->GetChild(i);
    auto* r = t->GetComponent<engine::MeshRenderer>();
    engine::MeshFilter* filter = r ? r->filter() : nullptr;
    engine::Mesh* mesh = filter ? filter->meshPtr() : nullptr;
    // All the conditions are needed: a unit mesh that is scaled, or that sits off the block's
    // position, would not fill exactly the one cell a merge group gives it.
    if (mesh && mesh->name() == "Cube" && Near(mesh->bounds().size(), Vector3::one) &&
        Near(t->position(), b->transform()->position()) && Near(t->lossyScale(), Vector3::one))
      return r;
  }
  return nullptr;
}
}  // namespace

// The calls are registered while statics are initialised. The && chain stops at the first Register
// that returns false, and the strings must match the names passed to view->RPC, because a call is
// found by its name.
const bool Root::rpcRegistered =
    engine::RemoteCalls::Register<Root, void(Vector3)>("RPCRemove", &Root::RPCRemove) &&
    engine::RemoteCalls::Register<Root, void(Vector3)>("RPCDelete", &Root::RPCDelete) &&
    engine::RemoteCalls::Register<Root, void()>("RPCClear", &Root::RPCClear) &&
    engine::RemoteCalls::Register<Root, void()>("RPCResetCenterOfMass", &Root::RPCResetCenterOfMass) &&
    engine::RemoteCalls::Register<Root, void(int)>("RPCAddRigidbody", &Root::RPCAddRigidbody) &&
    engine::RemoteCalls::Register<Root, void(int)>("RPCRemoveRigidbody", &Root::RPCRemoveRigidbody) &&
    engine::RemoteCalls::Register<Root, void(const std::string&)>("RPCSetName", &Root::RPCSetName) &&
    engine::RemoteCalls::Register<Root, void()>("RPCDestroy", &Root::RPCDestroy) && Root::RegisterJointCalls() &&
    Root::RegisterOwnershipCalls();

// In a room the object is instantiated through the client, so it has a network view, and it is
// named after the nickname and view id. Outside a room it is put together locally from a bare
// object, a Rigidbody and a Root. The result is null if the room's object could not be made or
// carries no Root.
Root* Root::Create(const Vector3& position, const engine::Quaternion& rotation, engine::NetworkClient* client) {
  if (!client) client = engine::Network::Current();
  if (client && client->InRoom()) {
    engine::GameObject* object = client->Instantiate("blocks/object", position, rotation);
    Root* root = object ? object->GetComponent<Root>() : nullptr;
    if (!root) return nullptr;
    if (Sync* s = root->sync()) s->SetMaster();
    root->SetName(engine::Str("object_", client->NickName(), "_", root->networkView()->viewID()));
    return root;
  }
  // Counted before the new object exists, so with three Roots already present the new one is named
  // "object3".
  const size_t count = engine::FindObjectsOfType<Root>(true).size();
  engine::GameObject* object = engine::GameObject::Create(engine::Str("object", count));
  object->transform()->SetPositionAndRotation(position, rotation);
  object->AddComponent<Rigidbody>();
  return object->AddComponent<Root>();
}

void Root::Awake() {
  // A GUID that is already set is kept; only a Root without one gets a fresh value.
  if (GUID.IsEmpty()) GUID = engine::Guid::NewGuid();
}

void Root::Log(const std::string& message) const {
  if (debugLog) engine::Debug::Log("[" + gameObject()->name() + "] " + message);
}

bool Root::IsTerrain() const { return gameObject()->CompareTag("Terrain"); }

// Looked up on first use and kept. If the kept reference goes dead the lookup runs again, and
// callers must still expect null.
Rigidbody* Root::rigidbody() {
  if (!rigidbody_) rigidbody_ = GetComponent<Rigidbody>();
  return rigidbody_.get();
}

Sync* Root::sync() {
  if (!sync_) sync_ = GetComponent<Sync>();
  return sync_.get();
}

engine::NetworkView* Root::networkView() {
  if (!view_) view_ = GetComponent<engine::NetworkView>();
  return view_.get();
}

// Having no cells or having no children is enough to count as empty, but terrain never does.
bool Root::isEmpty() const { return (_matrix.Count() == 0 || transform()->childCount() == 0) && !IsTerrain(); }

Point Root::CalculatePoint(const engine::Transform& block) const {
  return CalculatePoint(*transform(), block.position());
}

// Keys are relative to the given space, so they stay the same when the whole object moves or
// turns. Rounding absorbs small drift in a block's position, but a key has to be computed again
// once the Root moves relative to its blocks.
Point Root::CalculatePoint(const engine::Transform& space, const Vector3& worldPosition) {
  const Vector3 p = GridMath::Round(space.InverseTransformPoint(worldPosition));
  return Point(p.x, p.y, p.z);
}

// A missing part counts as overlapping, which lets Put refuse null through the same path. The
// offenders are the blocks of the incoming part, not the blocks already holding the cells.
bool Root::Overlaps(MultiBlock* m, std::vector<Block*>* offenders) const {
  if (!m) return true;
  bool any = false;
  for (auto& ref : m->Blocks()) {
    Block* b = ref.get();
    if (!b) continue;
    const Point key = CalculatePoint(*b->transform());
    // A cell of a dead block is free again; a part may also not fill one cell twice.
    Block* there = _matrix.Get(key);
    // GoneBlock is also true for null, so an empty cell ends the condition before there is
    // dereferenced.
    if (!GoneBlock(there) && there->MultiBlock.get() != m) {
      any = true;
      if (offenders) offenders->push_back(b);
    }
  }
  return any;
}

// Every cell is tested before the first one is filled, so a refused part leaves no half-filled
// grid behind. The first AddToGrid call already places the whole part; the calls for its other
// blocks then find their cells taken and return false.
bool Root::Put(MultiBlock* m) {
  Log(engine::Str("put ", m ? m->gameObject()->name() : std::string("null"), " ", m ? m->Blocks().size() : 0));
  std::vector<Block*> offenders;
  if (Overlaps(m, &offenders)) {
    Log("Errors on: ");
    for (Block* b : offenders)
      Log(engine::Str("Block: ", Point(transform()->InverseTransformPoint(b->transform()->position())).ToString(),
                      " - key: ", CalculatePoint(*b->transform()).ToString(), " ",
                      Point(transform()->position()).ToString()));
    engine::Debug::LogWarning(engine::Str(kLog, "refused ", m ? m->gameObject()->name() : std::string("a missing part"),
                                          ": a cell is taken"));
    // A Root made just for this part would stay behind with nothing under it, so a refusal removes
    // it when it has no children.
    if (transform()->childCount() == 0 && !IsTerrain()) {
      Log("[Root]: matrix is empty. Destroying...");
      RemoveEmptied();
    }
    return false;
  }
  // The mass is summed once for the whole part, not once per block.
  for (auto& ref : m->Blocks())
    if (Block* b = ref.get()) AddToGrid(b);
  RecalculateMass();
  return true;
}

void Root::DropDeadAt(const Point& key) {
  // A block destroyed without leaving the grid leaves its key behind: the cell is free again.
  if (!_matrix.ContainsKey(key) || !GoneBlock(_matrix.Get(key))) return;
  Log("[Root/Matrix] drop dead cell " + key.ToString());
  _matrix.Remove(key);
}

void Root::Add(Block* b, bool /*sync*/) {
  // The mass is refreshed only when AddToGrid accepted the block, so adding a block whose cell is
  // already filled costs no recalculation.
  if (AddToGrid(b)) RecalculateMass();
}

// Takes any one block of a part and adds all of the part's blocks. Dead entries are cleared from
// the cells first, as they would otherwise block the keys. False means that b is null or its own
// cell is still held; the mass is left to the caller.
bool Root::AddToGrid(Block* b) {
  if (!b) return false;
  if (MultiBlock* m = b->MultiBlock.get()) {
    for (auto& ref : m->Blocks())
      if (Block* c = ref.get()) DropDeadAt(CalculatePoint(*c->transform()));
  } else {
    DropDeadAt(CalculatePoint(*b->transform()));
  }
  if (_matrix.ContainsKey(CalculatePoint(*b->transform()))) return false;
  Log(engine::Str("[Root/Matrix] add ", b->MultiBlock ? b->MultiBlock->gameObject()->name() : std::string(), " to "));
  if (b->IsPendingDestroy()) {
    engine::Debug::Log("!block");
  } else if (MultiBlock* m = b->MultiBlock.get()) {
    for (auto& ref : m->Blocks()) {
      Block* c = ref.get();
      if (!c) continue;
      const Point key = CalculatePoint(*c->transform());
      c->SetPointInRoot(key);
      if (_matrix.Add(key, c)) {
        // Runs only after the grid has accepted the key, so a block whose cell was refused is
        // neither told it joined nor drawn with the merge group.
        c->JoinedGrid(this, key);
        JoinMergeGroup(c);
      } else {
        engine::Debug::Log("_matrix ContainsKey " + key.ToString());
      }
    }
  } else {
    const Point key = CalculatePoint(*b->transform());
    b->SetPointInRoot(key);
    if (_matrix.Add(key, b)) {
      b->JoinedGrid(this, key);
      JoinMergeGroup(b);
    }
  }
  return true;
}

// Takes the whole part that owns the cell off the grid, but destroys nothing and leaves mass,
// joints and an emptied Root alone. Delete handles those, one cell at a time.
void Root::Remove(const Point& p, bool sync) {
  Log("[Root/Matrix] remove " + p.ToString() + " on " + gameObject()->name());
  auto* view = networkView();
  // Sent before the local lookup, so the others hear of it even if this copy has no block there.
  // RPCRemove calls back with sync false, which keeps the message from being sent round again.
  if (sync && ConstructionNet::InRoom(view)) view->RPC("RPCRemove", engine::RpcTarget::OthersBuffered, p.ToVector3());
  Block* b = _matrix.Get(p);
  if (!b || b->IsPendingDestroy()) return;
  if (MultiBlock* m = b->MultiBlock.get()) {
    for (auto& ref : m->Blocks())
      if (Block* c = ref.get()) {
        LeaveMergeGroup(c);
        // Uses the key stored when the block was added instead of computing one from its position,
        // so the right cells are freed even if the part has moved since.
        _matrix.Remove(c->PointInRoot());
      }
  } else {
    LeaveMergeGroup(b);
    _matrix.Remove(p);
  }
}

// Clears a single cell together with what hangs on it: the block's joints, the bearing link and
// its place in the merge group. With cells left the body is recalculated; with none left a Root
// that is not terrain is removed. A part of several cells needs one call for each block.
void Root::Delete(const Point& p, bool sync) {
  auto* view = networkView();
  if (sync && ConstructionNet::InRoom(view)) view->RPC("RPCDelete", engine::RpcTarget::OthersBuffered, p.ToVector3());
  if (!_matrix.ContainsKey(p)) return;
  Block* b = _matrix.Get(p);
  Log(engine::Str("[Root/Matrix] delete ", b && b->MultiBlock ? b->MultiBlock->gameObject()->name() : std::string(),
                  " to "));
  DeleteBlockJoints(b);
  // When the block that held this Root to a bearing goes, the joint has nothing left to hold on
  // to, so the reference and the joint component go together.
  if (b && BlockAttachedToBearing.get() == b) {
    BlockAttachedToBearing.Reset();
    if (auto* joint = GetComponent<engine::ConfigurableJoint>()) engine::Object::Destroy(joint);
  }
  LeaveMergeGroup(b);
  _matrix.Remove(p);
  if (_matrix.Count() > 0) {
    RecalculateMass();
    if (Rigidbody* body = rigidbody()) {
      // Reset once at once and again after two physics steps, so the body does not keep the old
      // balance point while it waits for the later pass.
      ResetBody(body);
      StartRoutine(ResetCenterOfMassLater(body));
    }
  } else if (!IsTerrain()) {
    RemoveEmptied();
  }
}

void Root::Delete(Block* b) {
  for (const Point& key : _matrix.Keys()) {  // a copy: Delete changes the grid
    // A cell whose block is dead also reads as null, so without the test on b a null argument
    // would match it and delete that cell.
    if (_matrix.Get(key) == b && b) {
      Log("delete: " + key.ToString());
      Delete(Point(key), true);
      return;
    }
  }
  Log("BLOCK NOT FOUND!!!");
}

// Goes block by block, since Delete frees one cell per call. A block is deleted first from the
// Root it names as its own and then from this one if they differ, so no entry stays behind in
// either grid.
void Root::Delete(MultiBlock* m) {
  if (!m) return;
  for (auto& ref : m->Blocks()) {
    Block* b = ref.get();
    if (!b || b->IsPendingDestroy()) {
      Log("block doesnt exist");
      continue;
    }
    Log("block exists, delete");
    Root* own = b->Root.get();
    if (own) own->Delete(b);
    if (own != this) Delete(b);
  }
}

// Empties only the grid and the merge group, here and on the other copies; the blocks and their
// objects stay. CorrectCenter relies on this to build the keys anew.
void Root::Clear() {
  auto* view = networkView();
  if (ConstructionNet::InRoom(view)) view->RPC("RPCClear", engine::RpcTarget::OthersBuffered);
  RPCClear();
}

// A part is listed once however many cells it fills: three blocks of one part give one entry,
// placed where its first block turns up.
std::vector<engine::Ref<MultiBlock>> Root::MultiBlocks() const {
  std::vector<engine::Ref<MultiBlock>> out;
  std::set<const MultiBlock*> seen;
  for (auto& ref : _matrix.Values()) {
    Block* b = ref.get();
    MultiBlock* m = b ? b->MultiBlock.get() : nullptr;
    if (m && seen.insert(m).second) out.emplace_back(m);
  }
  return out;
}

// A body already listed returns before the RPC, so repeated calls send nothing. A body without a
// network view cannot be named to the others and is recorded on this copy only.
void Root::AddRigidbody(Rigidbody* body) {
  if (!body) return;
  for (auto& r : rigidbodies)
    if (r.get() == body) return;
  auto* view = networkView();
  auto* bodyView = body->gameObject()->GetComponent<engine::NetworkView>();
  if (ConstructionNet::InRoom(view) && bodyView)
    view->RPC("RPCAddRigidbody", engine::RpcTarget::OthersBuffered, int32_t(bodyView->viewID()));
  rigidbodies.emplace_back(body);
}

void Root::RemoveRigidbody(Rigidbody* body) {
  if (!body) return;
  auto it = std::find_if(rigidbodies.begin(), rigidbodies.end(), [&](auto& r) { return r.get() == body; });
  if (it == rigidbodies.end()) return;
  auto* view = networkView();
  auto* bodyView = body->gameObject()->GetComponent<engine::NetworkView>();
  if (ConstructionNet::InRoom(view) && bodyView)
    view->RPC("RPCRemoveRigidbody", engine::RpcTarget::OthersBuffered, int32_t(bodyView->viewID()));
  // Erased last, after the view id has been read and sent. A body that was not listed has already
  // returned, so the others get no message about it.
  rigidbodies.erase(it);
}

// Climbs through connectedToRoot, or else through the part this Root hangs on, and stops below the
// terrain: with A on B and B on terrain, A gives B. In a cycle the walk ends at the last Root
// before a repeat, so for A on B on A, starting from A gives B.
Root* Root::GetRoot() {
  // Any cycle ends the walk, not only a Root that names itself: a bad save or a peer can make one.
  Root* current = this;
  std::set<const Root*> visited{this};
  for (;;) {
    Root* next = nullptr;
    if (Root* up = current->connectedToRoot()) {
      Log(current->gameObject()->name() + " attached to " + up->gameObject()->name());
      if (up->IsTerrain()) return current;
      next = up;
    } else if (MultiBlock* m = current->multiBlockConnectedTo.get()) {
      Log(current->gameObject()->name() + " attached to " + m->gameObject()->name());
      Root* up2 = m->Root();
      if (!up2 || up2->IsTerrain()) return current;
      next = up2;
    } else {
      return current;
    }
    if (!visited.insert(next).second) return current;
    current = next;
  }
}

void Root::GetRigidbodies(std::vector<engine::Ref<Rigidbody>>& list) {
  for (auto& ref : rigidbodies) {
    Rigidbody* body = ref.get();
    if (!body) {
      engine::Debug::Log("rb is missing");
      continue;
    }
    // Skipping bodies already in the list also ends the recursion when Roots refer to each other
    // in a circle.
    if (std::any_of(list.begin(), list.end(), [&](auto& r) { return r.get() == body; })) continue;
    list.emplace_back(body);
    if (Root* hanging = body->gameObject()->GetComponent<Root>()) hanging->GetRigidbodies(list);
  }
}

// Starts at the top Root, so a call from any member gives the bodies of the whole assembly. Only
// bodies recorded in the rigidbodies lists appear; a Root's own body is not added for itself,
// which is why Update appends it.
std::vector<engine::Ref<Rigidbody>> Root::GetRigidbodiesList() {
  std::vector<engine::Ref<Rigidbody>> list;
  GetRoot()->GetRigidbodies(list);
  return list;
}

void Root::RecalculateMass() {
  Rigidbody* body = rigidbody();
  if (!body) return;
  // The grid's kept sum: only blocks added since the last call are read, not the whole machine.
  SetMass(_matrix.MassSum());
  StartRoutine(ResetCenterOfMassLater(body));
  // The body is woken rather than pushed by a tiny force: a force on a body whose compound has
  // changed rebuilds the compound at once, which made every placement cost as much as the machine.
  body->WakeUp();
}

// A mass that is not finite is ignored and the body keeps its last one. When this Root is
// connected on a side, the joint's mass scale is set to the same figure so the two stay in step.
void Root::SetMass(float m) {
  Rigidbody* body = rigidbody();
  if (!body || !std::isfinite(m)) return;
  body->SetMass(m);
  if (connectionSide != Side::None)
    if (auto* joint = GetComponent<engine::ConfigurableJoint>()) joint->SetMassScale(m);
}

void Root::ResetBody(Rigidbody* body) {
  body->ResetCenterOfMass();
  body->ResetInertiaTensor();
}

// Waits two physics steps so that changed colliders can reach the body before its centre is
// computed. The parameter is a Ref, not a raw pointer, because the body may be destroyed during
// the wait; it is then skipped.
engine::Routine Root::ResetCenterOfMassLater(engine::Ref<Rigidbody> body) {
  co_await engine::FixedStep();
  co_await engine::FixedStep();
  if (Rigidbody* b = body.get()) ResetBody(b);
}

void Root::ResetCenterOfMass() {
  auto* view = networkView();
  if (ConstructionNet::InRoom(view)) view->RPC("RPCResetCenterOfMass", engine::RpcTarget::OthersBufferedState);
  if (Rigidbody* body = rigidbody()) ResetBody(body);
}

// Also writes the extent to size as a side effect. With no children it returns the Root's own
// position and leaves size as it was, which also keeps CentreOf from being called with an empty
// list.
Vector3 Root::centerOfRoot() {
  engine::Transform* t = transform();
  if (t->childCount() == 0) return t->position();
  return CentreOf(t->children(), size);
}

Vector3 Root::CentreOf(const std::vector<engine::Transform*>& items, Vector3& extentOut) {
  const float inf = std::numeric_limits<float>::infinity();
  Vector3 farV(0, 0, 0), nearV(inf, inf, inf);
  for (engine::Transform* child : items) {
    const Vector3 p = child->position();
    for (int a = 0; a < 3; ++a) {
      if (std::fabs(p[a]) > std::fabs(farV[a])) {
        farV[a] = p[a];
      } else if (std::fabs(p[a]) < std::fabs(nearV[a])) {
        nearV[a] = p[a];
      }
    }
  }
  Vector3 low;
  // An axis that never got a near value uses the far one, so no infinity reaches the result. A
  // single child at (4, 2, 0) gives low and far both (4, 2, 0), a centre at the child and an
  // extent of (1, 1, 1).
  for (int a = 0; a < 3; ++a) low[a] = std::isinf(nearV[a]) ? farV[a] : nearV[a];
  const Vector3 centre = (low + farV) / 2.f;
  Vector3 extent;
  for (int a = 0; a < 3; ++a) extent[a] = std::fabs(farV[a]) - std::fabs(low[a]);
  extentOut = GridMath::Snap(extent) + Vector3(1, 1, 1);
  // items must hold at least one transform. The child closest to the centre becomes the reference,
  // and on a tie the earlier one is kept.
  engine::Transform* reference = items[0];
  float best = Vector3::Distance(reference->position(), centre);
  for (engine::Transform* child : items) {
    const float d = Vector3::Distance(child->position(), centre);
    if (d < best) {
      best = d;
      reference = child;
    }
  }
  // Snapping happens in the reference child's local space, so the result lines up with the parts
  // even when the object is rotated in the world.
  return reference->TransformPoint(GridMath::Snap(reference->InverseTransformPoint(centre)));
}

// Moves the Root to the centre without moving its parts: the children are detached, the Root is
// placed, and they are attached again with their world poses kept. The keys depend on the Root's
// position, so the grid is then rebuilt: after an unrotated move of +2 on x, the block at (5, 0,
// 0) belongs at (3, 0, 0).
void Root::CorrectCenter() {
  if (IsTerrain()) return;
  Log("CorrectCenter");
  const Vector3 centre = centerOfRoot();
  std::vector<engine::Transform*> children;
  while (transform()->childCount() > 0) {
    // Index 0 each time, because detaching a child shortens the list and moves the next one to the
    // front.
    engine::Transform* c = transform()->GetChild(0);
    c->SetParent(nullptr, true);
    children.push_back(c);
  }
  transform()->SetPosition(centre);
  for (engine::Transform* c : children) {
    c->SetParent(transform(), true);
    // Detaching and attaching again leaves small float errors in the local positions; rounding
    // keeps them from building up over repeated corrections.
    c->SetLocalPosition(GridMath::Round(c->localPosition(), 100.f));
  }
  // Copied before Clear, which would otherwise lose the only list of blocks to put back.
  std::vector<engine::Ref<Block>> blocks = _matrix.Values();
  Clear();
  std::set<const MultiBlock*> rejoined;  // a part of several cells joins once
  for (auto& ref : blocks)
    if (Block* b = ref.get())
      if (MultiBlock* m = b->MultiBlock.get(); m && rejoined.insert(m).second) m->SetRoot(this, true);
  ResetCenterOfMass();
}

// A Root attached directly to terrain is left where it is. The comparison is exact, so any
// difference leads to a full correction, while the anchor is updated in both cases.
void Root::CorrectIfNeed(bool keepRotation) {
  if (Root* up = connectedToRoot(); up && up->IsTerrain()) return;
  if (transform()->position() != centerOfRoot()) CorrectCenter();
  UpdateAnchorWithChilds(keepRotation);
}

void Root::RegenerateGUID() {
  GUID = engine::Guid::NewGuid();
  for (auto& ref : _matrix.Values())
    if (Block* b = ref.get())
      if (MultiBlock* m = b->MultiBlock.get()) m->RegenerateGUID();
}

// In a room the name changes through RPCSetName on this copy too, so the rules there on empty and
// overlong names apply. Outside a room the name is set directly.
void Root::SetName(const std::string& name) {
  auto* view = networkView();
  if (ConstructionNet::InRoom(view)) {
    view->RPC("RPCSetName", engine::RpcTarget::AllBufferedState, name);
    return;
  }
  gameObject()->SetName(name);
}

// Only the owner, or a Root outside a room, runs the teardown. Another copy merely asks, and
// RPCDestroy acts on that request only where the view is owned.
void Root::Destroy() {
  if (isDestroying) return;
  auto* view = networkView();
  if (!ConstructionNet::InRoom(view) || view->IsMine()) {
    StartRoutine(DestroyRoutine());
    return;
  }
  view->RPC("RPCDestroy", engine::RpcTarget::OthersBuffered);
}

engine::Routine Root::DestroyRoutine() {
  isDestroying = true;
  destroy = false;
  Log("[Root]: out of bounds. Destroying...");
  if (_matrix.Count() > 0) {
    // Parts go one per frame, last first, which spreads the cost of a big machine. MultiBlocks
    // returns references, so a part that dies during the waits reads as null and is skipped.
    auto parts = MultiBlocks();
    for (auto it = parts.rbegin(); it != parts.rend(); ++it) {
      if (MultiBlock* m = it->get()) {
        m->Destroy();
        co_await engine::NextFrame();
      }
    }
  }
  if (transform()->childCount() > 0) {
    auto below = gameObject()->GetComponentsInChildren<Root>(true);
    // Held as references because Roots below may vanish between frames. The search includes this
    // object as well, hence the test against this.
    std::vector<engine::Ref<Root>> refs(below.begin(), below.end());
    for (auto it = refs.rbegin(); it != refs.rend(); ++it) {
      Root* r = it->get();
      if (!r || r == this || r->IsPendingDestroy()) continue;
      r->Destroy();
      co_await engine::NextFrame();
    }
  }
  // The Root itself goes too, so empty Roots neither pile up in saves nor hold a view id.
  RemoveEmptied();
}

// Outside a room the object is destroyed directly. In a room the owner starts one routine, and
// removing_ keeps later calls from starting a second.
void Root::RemoveEmptied() {
  if (IsTerrain() || gameObject()->IsPendingDestroy()) return;
  auto* view = networkView();
  if (!ConstructionNet::InRoom(view)) {
    engine::Object::Destroy(gameObject());
    return;
  }
  // The others learn of it from the room; they never remove a networked Root on their own.
  if (view->IsMine() && !removing_) {
    removing_ = true;
    StartRoutine(RemoveFromRoom());
  }
}

engine::Routine Root::RemoveFromRoom() {
  // Parts are objects of the room in their own right: a Root that went with parts still under it
  // would take them off every screen while the room kept them for the next joiner.
  auto partsBelow = [this] {
    std::vector<engine::Ref<MultiBlock>> out;
    for (MultiBlock* m : gameObject()->GetComponentsInChildren<MultiBlock>(true))
      if (!m->IsPendingDestroy() && !m->gameObject()->IsPendingDestroy()) out.emplace_back(m);
    return out;
  };
  for (auto& m : partsBelow()) ConstructionNet::DestroyForEveryone(m->gameObject());
  // Measured in unscaled time, so slowed or paused game time does not stretch the wait.
  const double giveUp = engine::Time::unscaledTime() + kPartsGoneTimeout;
  while (!partsBelow().empty() && engine::Time::unscaledTime() < giveUp) co_await engine::NextFrame();
  auto* view = networkView();
  // Checked again because the room or the ownership may have changed during the wait. An owner
  // destroys it through the client, a copy no longer in a room destroys it locally, and a copy
  // that lost ownership leaves it alone.
  if (ConstructionNet::InRoom(view) && view->IsMine()) {
    view->client()->Destroy(gameObject());
  } else if (!ConstructionNet::InRoom(view)) {
    engine::Object::Destroy(gameObject());
  }
}

void Root::Update() {
  // Every copy draws, so every copy merges while it stands still.
  UpdateMergeGroup();
  auto* view = networkView();
  if (!controlledByUser.empty() && ConstructionNet::InRoom(view)) ReleaseIfHolderLeft();
  // In a room the controller decides for everyone; the copies follow its destroy.
  if (ConstructionNet::InRoom(view) && !view->IsMine()) return;
  // Sits below the ownership check, so a release noted by the master waits until this copy owns
  // the Root. Only then do the bodies become dynamic and fall again.
  if (releasedHold_) {
    releasedHold_ = false;
    std::vector<engine::Ref<Rigidbody>> bodies = GetRigidbodiesList();
    bodies.emplace_back(rigidbody());
    for (auto& ref : bodies)
      if (Rigidbody* body = ref.get()) {
        body->SetIsKinematic(false);
        body->SetUseGravity(true);
      }
  }
  if (destroy) {
    // Someone drives it: the player is taken out first, and the marked Root goes in a later frame.
    RyCameraController* rig = RyCameraController::Instance.get();
    DependencyInjector* injector = DependencyInjector::Instance.get();
    if (rig && injector && rig->transform()->IsChildOf(transform()))
      injector->RespawnPlayer();
    else
      Destroy();
  }
  const float y = transform()->position().y;
  // Only sets the flag; the block above acts on it in the next Update. While isDestroying is set
  // the flag stays down, so falling further does not start the teardown again.
  if ((y < kLowestY || y > kHighestY) && !isDestroying) destroy = true;
}

// A player who leaves the room holding a machine cannot let go of it: the room's master frees it
// for everyone and, once it simulates it, lets it fall again (unless it is kept static).
void Root::ReleaseIfHolderLeft() {
  auto* view = networkView();
  engine::NetworkClient* client = view->client();
  // Only the master goes on, so one copy announces the release instead of each one sending its
  // own.
  if (!client->IsMasterClient()) return;
  for (const engine::NetPlayer& p : client->room()->players)
    if (p.userId == controlledByUser) return;
  engine::Debug::Log("[Root]: " + gameObject()->name() + " was held by a player who left; released");
  // Cleared here before the RPC goes out, so the next Update does not find the same missing holder
  // and announce it again.
  controlledByUser.clear();
  view->RPC("RPCSetControlledBy", engine::RpcTarget::AllBufferedState, std::string());
  if (isKinematic_) return;
  // The bodies leave whatever they were parented to and keep their world pose. Switching physics
  // back on is left to Update through releasedHold_.
  for (auto& ref : GetRigidbodiesList())
    if (Rigidbody* body = ref.get()) body->transform()->SetParent(nullptr, true);
  releasedHold_ = true;
}

void Root::OnCollisionEnter(const engine::Collision& collision) {
  engine::Collider* other = collision.collider.get();
  if (other && other->gameObject()->CompareTag("BottonBound")) {
    engine::Debug::Log("other.collider.tag == 'BottonBound'");
    // Only marks the Root. Update handles the mark, so a player riding on it is respawned before
    // anything is destroyed.
    destroy = true;
  }
}

void Root::OnTriggerEnter(engine::Collider& other) {
  if (other.gameObject()->CompareTag("Border")) Destroy();
}

void Root::RPCRemove(Vector3 p) {
  // The point comes from another peer. NaN or infinity has no grid cell, so it is rejected before
  // it can become a key.
  auto point = Point::FromVector(p);
  if (!point) return void(ConstructionNet::Reject(kLog, "RPCRemove with a point that is not finite"));
  Remove(*point, false);
}

void Root::RPCDelete(Vector3 p) {
  auto point = Point::FromVector(p);
  if (!point) return void(ConstructionNet::Reject(kLog, "RPCDelete with a point that is not finite"));
  Delete(*point, false);
}

void Root::RPCClear() {
  // The blocks must leave the merge group first; once the grid is cleared they can no longer be
  // reached from here.
  _matrix.ForEach([this](const Point&, Block* b) { LeaveMergeGroup(b); });
  _matrix.Clear();
}

void Root::UpdateMergeGroup() {
  const engine::Transform* t = transform();
  const Vector3 position = t->position();
  const engine::Quaternion rotation = t->rotation();
  // The absolute value is taken because q and -q are the same rotation. The dot product is the
  // cosine of half the angle, so a limit of 1 - 1e-6 means that a turn of roughly 0.16 degrees
  // since the last frame counts as movement.
  const bool moved = !(position == mergeGroup_.lastPosition) ||
                     std::fabs(engine::Quaternion::Dot(rotation, mergeGroup_.lastRotation)) < 1.f - 1e-6f;
  mergeGroup_.lastPosition = position;
  mergeGroup_.lastRotation = rotation;
  // A merge group is laid out at a fixed place in the world, so any movement drops it and restarts
  // the count of still frames.
  if (moved) {
    mergeGroup_.stillFrames = 0;
    if (!mergeGroup_.active) return;
    mergeGroup_.active = false;
    if (engine::Renderer* renderer = engine::Renderer::Find()) renderer->DestroyMergeGroup(mergeGroup_.id);
    mergeGroup_.id = 0;
    return;
  }
  if (mergeGroup_.active || ++mergeGroup_.stillFrames < kStillFramesBeforeMerging) return;
  // Set before the loop, because JoinMergeGroup does nothing while the group is inactive.
  mergeGroup_.active = true;
  _matrix.ForEach([this](const Point&, Block* b) { JoinMergeGroup(b); });
}

// Does nothing while the Root is not merging, so AddToGrid can call it for every block it adds.
// The group itself is made only when the first plain cube arrives, so a Root without such cubes
// never creates one.
void Root::JoinMergeGroup(Block* b) {
  engine::MeshRenderer* cube = mergeGroup_.active ? PlainBlockCube(b) : nullptr;
  engine::Renderer* renderer = cube ? engine::Renderer::Find() : nullptr;
  if (!renderer) return;
  // The group's cells are laid out from the first cube, so the grid's cells line up with them.
  if (!renderer->FindMergeGroup(mergeGroup_.id))
    mergeGroup_.id = renderer->CreateMergeGroup(cube->transform()->position(), 1.f);
  renderer->AddToMergeGroup(mergeGroup_.id, cube);
}

void Root::LeaveMergeGroup(Block* b) {
  // A block that already went over to another Root draws with that Root's group now.
  if (!b || mergeGroup_.id == 0 || (b->Root && b->Root.get() != this)) return;
  engine::MeshRenderer* cube = PlainBlockCube(b);
  engine::Renderer* renderer = cube ? engine::Renderer::Find() : nullptr;
  if (renderer) renderer->RemoveFromMergeGroup(cube);
}

// Acts only when the object is on its way out; merely switching the Root off leaves the ghost and
// the players attached.
void Root::OnDisable() {
  if (gameObject()->IsPendingDestroy()) ReleaseGhostAndPlayer();
}

// Whatever is parented under the Root is destroyed with it, so the local placement ghost and any
// players in the hierarchy are detached first, keeping their world poses.
void Root::ReleaseGhostAndPlayer() {
  engine::Transform* self = transform();
  if (PlayerController::Instance)
    if (BuildController* build = BuildController::Local()) {
      IToolControl* tool = build->GetSelectedToolControl();
      engine::Transform* ghost = nullptr;
      if (auto* bearing = dynamic_cast<BearingPlacementTool*>(tool); bearing && bearing->ghost)
        ghost = bearing->ghost->transform();
      else if (auto* item = dynamic_cast<ItemPlacementTool*>(tool); item && item->preview)
        ghost = item->preview->root();
      // IsChildOf is also true for the transform itself, hence the separate test against self.
      if (ghost && ghost != self && ghost->IsChildOf(self)) ghost->SetParent(nullptr, true);
    }
  for (PlayerController* player : GetComponentsInChildren<PlayerController>(true))
    player->transform()->SetParent(nullptr, true);
}

void Root::OnDestroy() {
  // An id of 0 means no group was made, or it was already dropped when the Root moved.
  if (mergeGroup_.id == 0) return;
  if (engine::Renderer* renderer = engine::Renderer::Find()) renderer->DestroyMergeGroup(mergeGroup_.id);
  mergeGroup_.id = 0;
}

void Root::RPCResetCenterOfMass() {
  if (Rigidbody* body = rigidbody()) ResetBody(body);
}

// Null if no view has this id or its object carries no Rigidbody; both callers reject the call in
// that case.
Rigidbody* Root::BodyOfView(int viewId) {
  engine::NetworkView* found = ConstructionNet::FindView(networkView(), viewId);
  return found ? found->GetComponent<Rigidbody>() : nullptr;
}

void Root::RPCAddRigidbody(int viewId) {
  Rigidbody* body = BodyOfView(viewId);
  if (!body) return void(ConstructionNet::Reject(kLog, engine::Str("RPCAddRigidbody for unknown view ", viewId)));
  // A body already listed is ignored, so receiving the same call twice does not create a second
  // entry.
  for (auto& r : rigidbodies)
    if (r.get() == body) return;
  rigidbodies.emplace_back(body);
}

void Root::RPCRemoveRigidbody(int viewId) {
  Rigidbody* body = BodyOfView(viewId);
  if (!body) return void(ConstructionNet::Reject(kLog, engine::Str("RPCRemoveRigidbody for unknown view ", viewId)));
  // Changes the local list only. RemoveRigidbody would send the removal out again.
  std::erase_if(rigidbodies, [&](auto& r) { return r.get() == body; });
}

void Root::RPCSetName(const std::string& name) {
  // The name comes from a peer, so its length is checked before it reaches the object; 128 bytes
  // still pass and 129 do not.
  if (name.empty() || name.size() > kMaxNameLength)
    return void(ConstructionNet::Reject(kLog, "RPCSetName with an empty or overlong name"));
  gameObject()->SetName(name);
}

void Root::RPCDestroy() {
  auto* view = networkView();
  // The request reaches all the other copies, but only the owner follows it, so the teardown runs
  // once.
  if (ConstructionNet::InRoom(view) && view->IsMine()) Destroy();
}

}  // namespace game
