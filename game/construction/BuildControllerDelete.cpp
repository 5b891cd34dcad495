// Deleting what the crosshair is on: a wire with the connect tool, else a block, bearing, track or part.
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/TemplateRegistry.h"
#include "game/construction/Bearing.h"
#include "game/construction/Block.h"
#include "game/construction/BlockProxy.h"
#include "game/construction/BuildController.h"
#include "game/construction/BuildLinks.h"
#include "game/construction/Connection.h"
#include "game/construction/ConstructionNet.h"
#include "game/construction/ItemPlacementTool.h"
#include "game/construction/MultiBlock.h"
#include "game/construction/MultiBlockProxy.h"
#include "game/construction/Preview.h"
#include "game/construction/Root.h"
#include "game/logic/ItemsConnector.h"
#include "game/logic/LineRendererInit.h"
#include "game/player/PlayerController.h"
#include "game/propulsion/HoverEngine.h"
#include "game/propulsion/TankTrackScript.h"
#include "game/services/Tutorial.h"
#include "game/tools/BearingPlacementTool.h"

namespace game {

using namespace engine;

namespace {
// Both the wire cast and the block ray reach this far, so switching tools does not change the
// deleting range.
constexpr float kAimDistance = 8.f;

// Returns its own list of the bearings on the six faces, so callers can change the block's slots
// while they walk it. Empty slots and bearings already going are left out.
std::vector<GameObject*> BearingsOf(const Block& b) {
  std::vector<GameObject*> out;
  for (const auto* ref :
       {&b.UpBearing, &b.DownBearing, &b.LeftBearing, &b.RightBearing, &b.BackBearing, &b.ForwardBearing})
    if (*ref && !(*ref)->IsPendingDestroy()) out.push_back(ref->get());
  return out;
}

// Neutral while no engine, seat or controller drives it; a track answers for itself.
bool Neutral(GameObject* object) {
  // The search includes inactive children. A bearing decides before a track is looked for, and an
  // object with neither counts as neutral, so no wire is dropped for it.
  if (auto* bearing = object->GetComponentInChildren<Bearing>(true)) return bearing->IsNeutral;
  if (auto* track = object->GetComponentInChildren<TankTrackScript>(true)) return track->IsNeutral;
  return true;
}

// The bearing's joint slot on its parent block for its face.
ConfigurableJoint* BearingJoint(const Bearing& bearing) {
  // Null means there is no parent block, the side is none of the six faces, or the slot is empty;
  // DestroyBearing then skips the joint work.
  Block* parent = bearing.ParentBlock.get();
  if (!parent) return nullptr;
  switch (bearing.Side) {
    case Side::Up:
      return parent->UpBearingJoint.get();
    case Side::Bottom:
      return parent->DownBearingJoint.get();
    case Side::Left:
      return parent->LeftBearingJoint.get();
    case Side::Right:
      return parent->RightBearingJoint.get();
    case Side::Back:
      return parent->BackBearingJoint.get();
    case Side::Forward:
      return parent->ForwardBearingJoint.get();
    default:
      return nullptr;
  }
}

// The points of a part with the aimed block first, so the machine is checked for a cut there.
std::vector<Point> PointsFrom(Block* aimed, MultiBlock* part) {
  // With blocks A, B and C and B aimed at, the result is B, A, C; the `b != aimed` test keeps B
  // from being listed twice.
  std::vector<Point> points{aimed->PointInRoot()};
  for (auto& ref : part->Blocks())
    if (Block* b = ref.get(); b && b != aimed) points.push_back(b->PointInRoot());
  return points;
}
}  // namespace

void BuildController::DeleteAimed() {
  if (debug) Debug::Log("[Build Controller]: Delete");
  // Cleared before any return, so one request gives at most one attempt, even when nothing is hit.
  deleteRequested = false;
  InventoryItem* selected = SelectedTool();
  // An empty selection counts as Nothing and goes on to DestroyForward like any kind not handled
  // below.
  const ItemKind kind = selected ? selected->itemType : ItemKind::Nothing;
  if (kind == ItemKind::Connectiontool) {
    if (debug) Debug::Log("[Build Controller]: Conn");
    if (!camera) return;
    RaycastHit hit;
    // A sphere of radius 0.1 instead of a thin ray, so a wire can be hit without exact aim. Only
    // the ConnectMode layer is tested, so blocks in front do not stop it.
    if (Physics::SphereCast(camera->position(), 0.1f, camera->forward(), hit, kAimDistance,
                            LayerMask::GetMask({"ConnectMode"})))
      DestroyConnection(hit.collider.get());
    else
      Debug::Log("miss");
    return;
  }
  // With these tools the request is used up and nothing is deleted.
  if (kind == ItemKind::GravityDestroyertool || kind == ItemKind::Controllertool || kind == ItemKind::colorChanger) {
    if (debug) Debug::Log("[Build Controller]: Full GO");
    return;
  }
  DestroyForward();
}

void BuildController::DestroyForward() {
  if (!camera) return;
  RaycastHit hit;
  if (!Physics::Raycast(camera->position(), camera->forward(), hit, kAimDistance,
                        LayerMask::GetMask({"Default", "Bearing"})))
    return;
  if (debug) Debug::Log("[Build Controller]: GO");
  if (Tutorial* tutorial = Tutorial::Instance.get()) tutorial->OnDelete();
  DestroyGameObject(hit.collider.get());
}

void BuildController::DestroyConnection(Collider* collider) {
  if (debug && collider) Debug::Log("[Build Controller]: " + collider->gameObject()->name());
  if (!collider) return;
  // A wire's own collider removes that wire; a wire end's removes all of its wires.
  if (auto* line = collider->gameObject()->GetComponentInParent<LineRendererInit>(true)) {
    // The wire is looked for first, on the object and its parents, so a collider that belongs to a
    // wire removes just the pair conA and conB.
    if (ItemsConnector* rules = ItemsConnector::Instance.get())
      rules->DisconnectSynced(line->conA.get(), line->conB.get());
    return;
  }
  if (auto* end = collider->gameObject()->GetComponent<Connection>()) DestroyConnection(end);
}

void BuildController::DestroyConnection(Connection* end) {
  if (!end) return;
  ItemsConnector* rules = ItemsConnector::Instance.get();
  // A copy is walked because the erase below edits the end's own list, and a disconnect may do so
  // too.
  const std::vector<Ref<Connection>> partners = end->OtherConnections;
  // Counts down without the unsigned index wrapping inside the body: three partners give 2, 1, 0,
  // and an empty list gives no pass.
  for (size_t i = partners.size(); i-- > 0;) {
    Connection* partner = partners[i].get();
    if (partner && !partner->IsPendingDestroy()) {
      if (rules) rules->DisconnectSynced(end, partner);
    } else {
      // A partner that is gone leaves no pair to disconnect, so the dead entries are just swept
      // from this end, all in one go.
      std::erase_if(end->OtherConnections, [](const Ref<Connection>& c) { return !c || c->IsPendingDestroy(); });
    }
  }
}

void BuildController::DropFirstWire(Transform* partParent) {
  if (!partParent) return;
  Connection* end = nullptr;
  // Only direct children are looked at. The assignment in the condition leaves `end` null when
  // none of them has a Connection, which the overload below accepts.
  for (Transform* child : partParent->children())
    if ((end = child->gameObject()->GetComponent<Connection>())) break;
  DropFirstWire(end);
}

void BuildController::DropFirstWire(Connection* end) {
  // The empty check must come before front(), which is undefined on an empty vector.
  if (!end || end->OtherConnections.empty()) return;
  if (ItemsConnector* rules = ItemsConnector::Instance.get())
    rules->DisconnectSynced(end, end->OtherConnections.front().get());
}

bool BuildController::IsBearing(Transform* t) const {
  const bool yes = t && t->gameObject()->GetComponent("Bearing");
  if (yes && debug) Debug::Log("[Build Controller]: " + t->gameObject()->name() + " is bearing");
  return yes;
}

bool BuildController::IsTankTrack(Transform* t) const {
  bool yes = false;
  if (t) {
    yes = t->gameObject()->GetComponent("TankTrackScript") != nullptr;
    // The object itself or a direct child may carry the track script; anything deeper is not seen.
    for (Transform* c : t->children()) yes = yes || c->gameObject()->GetComponent("TankTrackScript") != nullptr;
  }
  if (yes && debug) Debug::Log("[Build Controller]: " + t->gameObject()->name() + " is tank track");
  return yes;
}

bool BuildController::IsMultiBlock(Transform* t) const {
  const bool yes = t && (t->GetComponent<MultiBlock>() || t->GetComponent<MultiBlockProxy>());
  if (yes && debug) Debug::Log("[Build Controller]: " + t->gameObject()->name() + " is multiblock");
  return yes;
}

void BuildController::DestroyGameObject(Collider* collider) {
  // Destroying an object takes its children along, so the preview is detached before anything is
  // removed.
  if (Preview* ghost = FindObjectOfType<Preview>()) ghost->SetParent(nullptr);
  if (!collider) {
    Debug::Log("Cant destroy object");
    return;
  }
  Transform* target = collider->transform();
  // A proxy stands in for its part, so the tests below run on the part's own object. A proxy
  // without a link stays the target itself.
  if (auto* proxy = target->GetComponent<MultiBlockProxy>(); proxy && proxy->MultiBlock)
    target = proxy->MultiBlock->transform();
  if (debug)
    Debug::Log("[Build Controller]: " + collider->gameObject()->name() + " -> " + target->gameObject()->name());
  // Only what is really deleted loses its tag: a ground border that was aimed at stays "Terrain".
  Block* block = target->GetComponent<Block>();
  if (!block)
    if (auto* proxy = target->GetComponent<BlockProxy>()) block = proxy->Block.get();
  if (block) {
    if (debug) Debug::Log("Delete simple block");
    target->gameObject()->SetTag("Untagged");
    for (GameObject* bearing : BearingsOf(*block))
      if (!Neutral(bearing)) DropBearingWire(bearing);
    // The whole part leaves the grid, and the cells around the aimed block are checked: a machine
    // cut in two becomes two bodies instead of one body floating in two pieces.
    MultiBlock* part = block->MultiBlock.get();
    // With a Root the part goes through the grid removal; without one there is no grid to check,
    // and the part is destroyed directly.
    game::Root* root = block->Root.get();
    if (root && part)
      root->DeleteMultiblock(PointsFrom(block, part), part);
    else if (part)
      part->Destroy();
    return;
  }
  if (IsBearing(target)) {
    target->gameObject()->SetTag("Untagged");
    DestroyBearing(target->GetComponent<Bearing>());
    return;
  }
  // A track can carry a MultiBlock as well, so it is tested before IsMultiBlock; otherwise its own
  // wire would not be dropped.
  if (IsTankTrack(target)) {
    target->gameObject()->SetTag("Untagged");
    // The track's wire end is sought among the children of its parent, that is, beside the track
    // and not below it.
    if (!Neutral(target->gameObject())) DropFirstWire(target->parent());
    // The track leaves its Root's grid and goes, for every player (its wheels go with it).
    if (auto* part = target->GetComponent<MultiBlock>()) {
      if (game::Root* own = part->Root())
        own->DeleteMultiblock(part);
      else
        part->Destroy();
    }
    return;
  }
  if (IsMultiBlock(target)) {
    MultiBlock* part = target->GetComponent<MultiBlock>();
    if (!part)
      if (auto* proxy = target->GetComponent<MultiBlockProxy>()) part = proxy->MultiBlock.get();
    target->gameObject()->SetTag("Untagged");
    DestroyGameObject(part);
    return;
  }
  if (debug) Debug::Log("[Build Controller]: Can't delete " + target->gameObject()->name());
}

void BuildController::DestroyGameObject(MultiBlock* part) {
  if (!part) return;
  game::Root* root = part->Root();
  if (root)
    for (auto& rb : root->rigidbodies)
      if (!rb) Debug::Log("Rb is missing");
  // Comes before the removal because it reads the part's transform, effect and sound.
  MultiBlockDeleteFX(part);
  // Players sitting under a driver seat are taken out first, or they would be destroyed along with
  // it.
  if (part->gameObject()->GetComponent("DriverSeat"))
    for (PlayerController* p : part->gameObject()->GetComponentsInChildren<PlayerController>(true))
      p->transform()->SetParent(nullptr, true);
  for (auto& ref : part->Blocks()) {
    Block* b = ref.get();
    if (!b) continue;
    // Collected before the joints are handled, so the wires dropped afterwards do not depend on
    // what that does to the slots.
    const std::vector<GameObject*> bearings = BearingsOf(*b);
    for (auto& joint : b->joints) {
      if (!joint) continue;
      // A hover engine hanging on the deleted part flies on by itself.
      if (auto* hover = joint->gameObject()->GetComponentInChildren<HoverEngine>()) hover->SetFree();
      if (b->Root) b->Root->RemoveRigidbody(joint->GetComponent<Rigidbody>());
    }
    // Neutral is not asked here, because DropFirstWire leaves an end without wires alone.
    for (GameObject* bearing : bearings) DropBearingWire(bearing);
  }
  // Through the Root's removal, so what the part held together separates.
  if (root)
    root->DeleteMultiblock(part);
  else
    part->Destroy();
}

void BuildController::DropBearingWire(GameObject* bearingObject) {
  // The bearing's own connection is preferred; without one, the first wire end among the children
  // of the object's parent is used. The early return keeps it to one wire per call.
  auto* bearing = bearingObject->GetComponentInChildren<Bearing>(true);
  if (bearing && bearing->connection) return DropFirstWire(bearing->connection.get());
  DropFirstWire(bearingObject->transform()->parent());
}

void BuildController::DestroyBearing(Bearing* bearing) {
  if (!bearing) return;
  if (!bearing->IsNeutral) DropBearingWire(bearing->gameObject());
  if (ConfigurableJoint* joint = BearingJoint(*bearing)) {
    // The body is reached through the joint, so it is fetched before the joint goes. The Ref lets
    // the push below be skipped if the body has gone too.
    engine::Ref<Rigidbody> body(joint->GetComponent<Rigidbody>());
    // ParentBlock is set here, since BearingJoint gives null without it. The slot is cleared
    // before the joint is removed, so the block does not keep pointing at a joint that is going.
    if (game::Root* own = bearing->ParentBlock->Root.get())
      own->SetJointBySide(bearing->ParentBlock.get(), bearing->Side, nullptr);
    else
      bearing->ParentBlock->SetJointBySideLocal(bearing->Side, nullptr);
    ConstructionNet::DestroyComponentForEveryone(joint);
    // What hung on the bearing falls from its next step on instead of sleeping in the air.
    if (body) body->AddForce(Vector3::up * 0.01f);
  }
  // Reached with or without a joint, so a bearing that has no parent block is still removed.
  bearing->Destroy();
}

std::vector<Transform*> BuildController::PlacementGhosts() const {
  std::vector<Transform*> out;
  for (const auto& entry : ToolsControls) {
    // A control that matches neither cast adds nothing, nor does a tool whose ghost is unset at
    // the moment.
    if (auto* items = dynamic_cast<ItemPlacementTool*>(entry.second.get())) {
      if (Preview* preview = items->preview.get()) out.push_back(preview->root());
    } else if (auto* bearings = dynamic_cast<BearingPlacementTool*>(entry.second.get())) {
      if (GameObject* ghost = bearings->ghost.get()) out.push_back(ghost->transform());
    }
  }
  return out;
}

void BuildController::KeepGhosts() {
  for (Transform* ghost : PlacementGhosts()) {
    // A ghost without a parent cannot be dragged along, and one that is itself going is left to
    // go.
    if (!ghost || !ghost->parent() || ghost->gameObject()->IsPendingDestroy()) continue;
    for (Transform* above = ghost->parent(); above; above = above->parent())
      if (above->gameObject()->IsPendingDestroy()) {
        // Any ancestor that goes takes the ghost with it, so the whole chain is searched: for a
        // ghost under a block under a part, a doomed part is found on the second step. One detach
        // frees it from all of them, hence the break.
        ghost->SetParent(nullptr, true);
        break;
      }
  }
}

engine::Routine BuildController::KeepGhostsRoutine() {
  // Objects go after the end of the frame; by then nothing else is asked to go in this one.
  for (;;) {
    co_await engine::EndOfFrame();
    KeepGhosts();
  }
}

void BuildController::MultiBlockDeleteFX(MultiBlock* part) {
  // The part must not be null; DestroyGameObject checks it before calling. The sound is played at
  // a point and not from the part, which is about to go.
  Transform* t = part->transform();
  if (!part->deleteEffect.empty()) Instantiate(part->deleteEffect, t->position(), t->rotation());
  if (part->DeleteSound) AudioSource::PlayClipAtPoint(part->DeleteSound, t->position());
}

}  // namespace game
