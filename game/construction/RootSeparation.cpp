/*
 * Removes parts from a Root's cell matrix and splits off what no longer hangs together. After a
 * deletion CheckSeparation flood-fills from the neighbouring cells with ChainReaction, and
 * SeparateGroup moves a loose group to a new Root, which FinishSeparation completes. The steps
 * share two members: separationGroup, the cells about to move, and lateCheck, the leaning parts
 * met by the fills, which is cleared before the first fill and must last until the final group is
 * handled. UpdateTarget then wakes a tool or gravity switch that waits for the split.
 */
#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/net/NetworkView.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/construction/Block.h"
#include "game/construction/BuildController.h"
#include "game/construction/ConstructionNet.h"
#include "game/construction/MultiBlock.h"
#include "game/construction/Root.h"
#include "game/functional/GravitySwitch.h"
#include "game/propulsion/Suspension.h"
#include "game/tools/ControllerTool.h"
#include "game/tools/GravityGunTool.h"

namespace game {

using engine::Rigidbody;
using engine::Vector3;

namespace {
constexpr size_t kMaxGroupCells = 100000;

bool Holds(const std::vector<Point>& list, const Point& p) {
  return std::find(list.begin(), list.end(), p) != list.end();
}

void AppendOnce(std::vector<Point>& list, const Point& p) {
  if (!Holds(list, p)) list.push_back(p);
}

// A cell followed by its six neighbours in the order +x, -x, -y, +y, +z, -z.
void AppendWithNeighbours(std::vector<Point>& list, const Point& q) {
  AppendOnce(list, q);
  for (const Vector3& d :
       {Vector3(1, 0, 0), Vector3(-1, 0, 0), Vector3(0, -1, 0), Vector3(0, 1, 0), Vector3(0, 0, 1), Vector3(0, 0, -1)})
    AppendOnce(list, Point(q.X + d.x, q.Y + d.y, q.Z + d.z));
}

bool Live(const Block* b) { return b && !b->IsPendingDestroy(); }
}  // namespace

void Root::DeleteMultiblock(MultiBlock* m) {
  if (!m) return;
  std::vector<Point> points;
  for (auto& ref : m->Blocks())
    if (Block* b = ref.get()) points.push_back(b->PointInRoot());
  DeleteMultiblock(points, m);
}

void Root::DeleteMultiblock(const std::vector<Point>& points, MultiBlock* m) {
  // The Refs are taken while the cells are still filled, because the loop below empties them and
  // the last pass needs the blocks again.
  std::vector<engine::Ref<Block>> collected;
  for (const Point& p : points) {
    if (_matrix.ContainsKey(p)) {
      collected.emplace_back(_matrix.Get(p));
    } else {
      Log("Do not exist: " + p.ToString());
    }
  }
  bool removed = false;
  for (const Point& q : points) {
    Log("del point: " + q.ToString());
    if (!_matrix.ContainsKey(q)) {
      Log("skipped");
      continue;
    }
    Block* b = _matrix.Get(q);
    DeleteBlockJoints(b);
    if (b && b->MultiBlock && b->MultiBlock.get() == MultiblockAttachedToBearing.get()) {
      SetMultiblockAttachedToBearing(nullptr);
      // connectedToRoot is read before it is cleared; the other way round the parent Root would
      // keep this body in its list.
      if (Root* parent = connectedToRoot()) parent->RemoveRigidbody(rigidbody());
      SetConnectedToRoot(nullptr);
      DeleteJoint();
    }
    Remove(q, true);
    removed = true;
  }
  // Around every cell the part held, not only its first: groups joined only through its other
  // cells would otherwise stay welded into one body.
  if (removed) CheckSeparation(points);
  for (auto it = collected.rbegin(); it != collected.rend(); ++it) {
    Log("del block of multiblock after separation");
    Block* b = it->get();
    if (!Live(b)) {
      Log("block doesnt exist");
      continue;
    }
    Log("block exists, delete");
    // The owner is read from the block instead of being assumed to be this Root, as the separation
    // check has run in between.
    if (Root* own = b->Root.get()) own->Delete(b);
  }
  if (m) m->Destroy();
  // With destruction already under way the rest is skipped, so the object is not destroyed a
  // second time from here.
  if (isDestroying) return;
  if (isEmpty()) {
    Log("[Root]: destroy empty root");
    isDestroying = true;
    ConstructionNet::DestroyForEveryone(gameObject());
    return;
  }
  RecalculateMass();
}

void Root::DeleteMultiblockIgnoreSep(MultiBlock* m) {
  if (!m) return;
  std::vector<Point> points;
  for (auto& ref : m->Blocks())
    if (Block* b = ref.get()) points.push_back(b->PointInRoot());
  DeleteMultiblockIgnoreSep(points);
}

// Takes the cells out without looking for loose groups, so what remains stays one Root even if it
// no longer touches. Cells leave through LeaveMergeGroup and _matrix.Remove instead of Remove(q,
// true), and an emptied terrain Root is kept.
void Root::DeleteMultiblockIgnoreSep(const std::vector<Point>& points) {
  std::vector<engine::Ref<Block>> collected;
  for (const Point& p : points) {
    if (_matrix.ContainsKey(p)) {
      collected.emplace_back(_matrix.Get(p));
    } else {
      Log("Do not exist: " + p.ToString());
    }
  }
  for (const Point& q : points) {
    Log("del point: " + q.ToString());
    if (!_matrix.ContainsKey(q)) {
      Log("skipped");
      continue;
    }
    Block* b = _matrix.Get(q);
    DeleteBlockJoints(b);
    if (b && b->MultiBlock && b->MultiBlock.get() == MultiblockAttachedToBearing.get()) {
      SetMultiblockAttachedToBearing(nullptr);
      if (Root* parent = connectedToRoot()) parent->RemoveRigidbody(rigidbody());
      SetConnectedToRoot(nullptr);
      if (auto* joint = configurableJoint()) engine::Object::Destroy(joint);
    }
    LeaveMergeGroup(b);
    _matrix.Remove(q);
  }
  for (auto it = collected.rbegin(); it != collected.rend(); ++it) {
    Block* b = it->get();
    if (Live(b))
      if (Root* own = b->Root.get()) own->Delete(b);
  }
  if (_matrix.Count() > 0) {
    RecalculateMass();
    if (Rigidbody* body = rigidbody()) {
      ResetBody(body);
      StartRoutine(ResetCenterOfMassLater(body));
    }
  } else if (!IsTerrain()) {
    Log("[Root]: destroy empty root");
    RemoveEmptied();
  }
}

void Root::TrySeparate(MultiBlock* m) {
  if (!m || m->Blocks().empty()) return;
  Block* first = m->Blocks()[0].get();
  if (!first || !_matrix.ContainsKey(first->PointInRoot())) return;
  CheckSeparation(m);
}

bool Root::HasBlockOf(const std::vector<Point>& group, MultiBlock* m) const {
  if (!m) return false;
  for (const Point& p : group) {
    Block* b = _matrix.Get(p);
    if (b && b->MultiBlock.get() == m) return true;
  }
  return false;
}

void Root::CheckSeparation(const std::vector<Point>& removed) {
  lateCheck.clear();
  std::vector<Point> candidates;
  for (const Point& q : removed) AppendWithNeighbours(candidates, q);
  std::vector<std::vector<Point>> groups;
  for (const Point& c : candidates) {
    if (!_matrix.ContainsKey(c)) continue;
    if (std::any_of(groups.begin(), groups.end(), [&](auto& g) { return Holds(g, c); })) continue;
    groups.push_back(ChainReaction(c));
  }
  // One group and a body means nothing came loose. Without a body the check goes on, since even a
  // single group may have lost the ground it stood on.
  if (rigidbody() && groups.size() <= 1) return;
  for (auto& g : groups) {
    separationGroup = g;
    if (IsSeparationBlockedByTerrain()) continue;
    // The size is compared with the count at that moment. A bar of plain cells x = 0 to 4 that
    // loses x = 2 has four left, and the fills give {3, 4} and then {1, 0}. The first is 2 of 4
    // and moves to a new Root; the second is by then 2 of 2 and, with a body present, stays here.
    if (!IsTerrain() && g.size() < _matrix.Count()) {
      // The group holding the part on the bearing stays, so this Root keeps the part that its link
      // to the parent names.
      if (MultiblockAttachedToBearing && HasBlockOf(g, MultiblockAttachedToBearing.get())) continue;
      SeparateGroup();
    } else if (!IsTerrain()) {
      Log("Force separate");
      if (!rigidbody()) SeparateGroup();
    } else {
      SeparateGroup();
    }
  }
}

// Treats everything reached from the part as one group instead of splitting each side off by
// itself. The part must not be null; TrySeparate checks that.
void Root::CheckSeparation(MultiBlock* m) {
  lateCheck.clear();
  separationGroup.clear();
  std::vector<Point> candidates;
  for (auto& ref : m->Blocks())
    if (Block* b = ref.get()) AppendWithNeighbours(candidates, b->PointInRoot());
  std::vector<std::vector<Point>> groups;
  for (const Point& c : candidates) {
    if (!_matrix.ContainsKey(c)) continue;
    if (std::any_of(groups.begin(), groups.end(), [&](auto& g) { return Holds(g, c); })) continue;
    groups.push_back(ChainReaction(c));
  }
  if (rigidbody() && groups.size() == 1) return;
  std::vector<Point> all;
  for (auto& g : groups)
    for (const Point& p : g) AppendOnce(all, p);
  separationGroup = all;
  if (!IsTerrain() && all.size() < _matrix.Count()) {
    if (MultiblockAttachedToBearing && HasBlockOf(all, MultiblockAttachedToBearing.get())) return;
    SeparateGroup();
  } else if (IsTerrain()) {
    SeparateGroup();
  } else {
    Log("Force separate");
    Rigidbody* body = rigidbody();
    Block* first = m->Blocks().empty() ? nullptr : m->Blocks()[0].get();
    if (!body) {
      SeparateGroup();
    } else if (!body->isKinematic() && first && Holds(all, first->PointInRoot())) {
      SeparateGroup();
    }
  }
}

// Breadth-first fill in which the list is both result and queue: cells are appended while i walks
// on. A live leaning part that is not a tube is added but not passed through, so two halves
// touching only through it come out as separate groups.
std::vector<Point> Root::ChainReaction(const Point& p) {
  std::vector<Point> list{p};
  for (size_t i = 0; i < list.size(); ++i) {
    // Caps the cells expanded, not the list length: at i = 100000 the fill stops with whatever it
    // has gathered.
    if (i + 1 > kMaxGroupCells) {
      Log("FORCE BREAK");
      break;
    }
    // Copied, because AddPoint may grow the list and a reference into it would dangle.
    const Point at = list[i];
    Block* b = _matrix.Get(at);
    if (!Live(b) || b->pillar().magnitude() <= 0.1f || b->ItemType == ItemKind::tube) {
      AddPoint(Point(at.X - 1, at.Y, at.Z), list);
      AddPoint(Point(at.X + 1, at.Y, at.Z), list);
      AddPoint(Point(at.X, at.Y + 1, at.Z), list);
      AddPoint(Point(at.X, at.Y - 1, at.Z), list);
      AddPoint(Point(at.X, at.Y, at.Z + 1), list);
      AddPoint(Point(at.X, at.Y, at.Z - 1), list);
    }
  }
  return list;
}

void Root::AddPoint(const Point& c, std::vector<Point>& list) {
  if (!_matrix.ContainsKey(c)) return;
  Block* b = _matrix.Get(c);
  // Noted for SeparateGroup, which uses the pillar to decide which side the part goes with. Tubes
  // are noted too, although the fill passes through them.
  if (Live(b) && b->pillar().magnitude() > 0.1f && !Holds(lateCheck, c)) {
    Log(engine::Str(b->MultiBlock ? b->MultiBlock->gameObject()->name() : std::string(),
                    " added to lateCheck cause d= ", b->pillar().magnitude()));
    lateCheck.push_back(c);
  }
  AppendOnce(list, c);
}

bool Root::IsSeparationBlockedByTerrain() {
  if (rigidbody()) return false;
  Vector3 lowest = transform()->position();
  // Makes the first cell replace the starting position even when it is higher: with the Root at y
  // = 2 and its lowest cell at y = 5, the probe belongs at 5.
  bool first = true;
  for (const Point& c : separationGroup) {
    const Vector3 world = transform()->TransformPoint(c.ToVector3());
    if (first || world.y < lowest.y) lowest = world;
    first = false;
  }
  const int terrain = engine::LayerMask::GetMask({"Terrain"});
  if (!engine::Physics::OverlapBox(lowest, Vector3(0.5f, 0.5f, 0.5f), transform()->rotation(), terrain).empty())
    return true;
  engine::RaycastHit hit;
  if (engine::Physics::SphereCast(lowest, 0.5f, Vector3::down, hit, 0.6f, terrain) && hit.collider &&
      hit.collider->gameObject()->CompareTag("Terrain")) {
    Log("Separate blocked by terrain");
    return true;
  }
  return false;
}

void Root::SeparateGroup() {
  Log(engine::Str("separate ", separationGroup.size(), " blocks | ", lateCheck.size(), " to late check"));
  for (const Point& c : lateCheck) {
    Block* b = _matrix.Get(c);
    if (!b) continue;
    const Vector3 pillar = b->pillar();
    // A part at (2, 1, 0) with pillar (-1, 0, 0) leans on (1, 1, 0). If that cell is filled but
    // outside the group, the part is struck from the group and stays with this Root. Later entries
    // see the shortened group, so a part leaning on a struck one stays as well.
    const Point target(c.X + pillar.x, c.Y + pillar.y, c.Z + pillar.z);
    // A part laid on its side leans along an empty cell: it stands on the group the flood fill
    // reached it from, and stays with it instead of floating where the machine was.
    if (!_matrix.ContainsKey(target)) continue;
    if (!Holds(separationGroup, target)) std::erase(separationGroup, c);
  }
  if (separationGroup.empty()) {
    Log("no selected blocks");
    return;
  }
  auto* view = networkView();
  // Needs the group's cells still in _matrix, so it comes before the loop that removes them.
  const Vector3 centre = CalculateCenter(separationGroup);
  Root* created = Create(centre, transform()->rotation(), ConstructionNet::InRoom(view) ? view->client() : nullptr);
  if (!created) {
    engine::Debug::LogWarning("[Root]: no new Root for a split-off group");
    return;
  }
  Rigidbody* body = created->rigidbody();
  if (body) {
    Log("[Root]: enable physics on " + created->gameObject()->name());
    body->SetUseGravity(true);
    // Parts breaking off a moving machine fly on with it instead of stopping dead in the air.
    if (Rigidbody* old = rigidbody(); old && !old->isKinematic()) {
      // The velocity is taken at the group's centre, so a spinning machine gives the group its
      // swing as well as its forward speed.
      body->SetVelocity(old->GetPointVelocity(centre));
      body->SetAngularVelocity(old->angularVelocity());
    }
  }
  Log("new object " + created->gameObject()->name());
  Log("Parent " + gameObject()->name());
  // A copy, so the walk does not depend on the member staying unchanged while parts are removed
  // and handed over.
  const std::vector<Point> group = separationGroup;
  for (const Point& c : group) {
    if (!_matrix.ContainsKey(c)) continue;
    Block* b = _matrix.Get(c);
    engine::Ref<MultiBlock> part = b ? b->MultiBlock : engine::Ref<MultiBlock>();
    Remove(c, true);
    if (MultiBlock* m = part.get(); m && !m->IsPendingDestroy()) m->SetRoot(created, true);
  }
  if (created->transform()->position() != created->centerOfRoot()) created->CorrectCenter();
  for (auto& ref : created->_matrix.Values()) {
    Block* w = ref.get();
    if (!w) continue;
    // A leg that moved stands on the new body.
    if (w->ItemType == ItemKind::suspension)
      if (MultiBlock* m = w->MultiBlock.get())
        if (auto* leg = m->GetComponent<Suspension>()) SetBodyIfJointNotNull(leg->joint.get(), body);
    UpdateJoints(w, body);
  }
  FinishSeparation(created, body);
}

Vector3 Root::CalculateCenter(const std::vector<Point>& points) {
  std::vector<engine::Transform*> blocks;
  for (const Point& p : points) {
    Block* b = _matrix.Get(p);
    if (Live(b)) blocks.push_back(b->transform());
  }
  if (blocks.empty()) return transform()->position();
  return CentreOf(blocks, size);
}

void Root::AddRigidbodiesToRoot(Root* created) {
  for (Block* b : created->gameObject()->GetComponentsInChildren<Block>(true)) {
    const auto joints = b->joints;
    for (auto& j : joints) {
      engine::ConfigurableJoint* joint = j.get();
      if (!joint || joint->IsPendingDestroy()) continue;
      // Copied like the joints above, so that changes to the list made while bodies are being
      // added cannot upset the walk.
      const auto bodies = rigidbodies;
      for (auto& r : bodies) {
        Rigidbody* body = r.get();
        // Picks the bodies whose own object carries the joint, that is, those tied to a block that
        // moved.
        if (!body || joint->gameObject()->GetComponent<Rigidbody>() != body) continue;
        Log(engine::Str("Add to rigidbodies ", body->gameObject()->name()));
        // Listed here at once (AddRigidbody tells the others): the removal from this Root that
        // follows reads the new Root's list, which must not wait for the room's echo.
        Root* owner = b->Root.get();
        if (!owner) continue;
        // Offline a plate's load is listed beside the plate, as it is wherever the leg stands.
        Root* plate = body->gameObject()->GetComponent<Root>();
        Suspension* leg = plate && !ConstructionNet::InRoom(networkView()) ? plate->suspension() : nullptr;
        if (MultiBlock* top = leg ? leg->connectedMultiblock.get() : nullptr)
          if (Root* carried = top->Root(); carried && carried->rigidbody()) owner->AddRigidbody(carried->rigidbody());
        owner->AddRigidbody(body);
      }
    }
  }
}

void Root::FinishSeparation(Root* created, Rigidbody* body) {
  created->ResetCenterOfMass();
  AddRigidbodiesToRoot(created);
  std::vector<engine::Ref<Rigidbody>> below;
  // The bodies must be listed under the new Root first; only what GetRigidbodies then reports is
  // taken off this one.
  created->GetRigidbodies(below);
  for (auto& r : below)
    if (Rigidbody* b = r.get()) RemoveRigidbody(b);
  if (body) created->StartRoutine(created->ResetCenterOfMassLater(body));
  if (Rigidbody* own = rigidbody()) StartRoutine(ResetCenterOfMassLater(own));
  SetMaster();
  UpdateTarget(created);
  created->StartRoutine(created->RecalculateAnchorsLater());
}

namespace {
// The local player's controller tool, then its gravity tool, takes the Root a split made when it
// waits for one; false when neither waits.
bool WakeWaitingTool(Root* target) {
  BuildController* build = BuildController::Local();
  if (!build) return false;
  // dynamic_cast gives null both for an empty slot and for another kind of tool, so either case
  // falls through to the next test.
  if (auto* c = dynamic_cast<ControllerTool*>(build->controllerToolControl.get()); c && c->waitForSeparate) {
    target ? c->UpdateTarget(target) : c->UpdateTarget();
    return true;
  }
  if (auto* g = dynamic_cast<GravityGunTool*>(build->gravityDestroyerControl.get()); g && g->waitForSeparate) {
    target ? g->UpdateTarget(target) : g->UpdateTarget();
    return true;
  }
  return false;
}
}  // namespace

void Root::UpdateTarget(Root* target) {
  if (WakeWaitingTool(target)) return;
  // A gravity switch of this player that took the new Root leaves nobody else to wake.
  if (GravitySwitch::HandOver()) return;
  auto* view = networkView();
  // Sent only when nothing on this side was waiting, since the tool that waits for the split may
  // belong to another player.
  if (ConstructionNet::InRoom(view)) view->RPC("RPCUpdateTarget", engine::RpcTarget::Others);
}

void Root::RPCUpdateTarget() {
  // The message names no Root, so a waiting tool is woken without a target. The result of HandOver
  // is dropped and nothing is sent on, so the call does not bounce between players.
  if (WakeWaitingTool(nullptr)) return;
  GravitySwitch::HandOver();
}

}  // namespace game
