/*
 * Turns each view ray into a pose for the ghost. UpdatePreview drives one pass: Aim casts the ray,
 * picks the parent and the blocked flag, snaps the point and records the target; then the ghost is
 * stretched over an area, set on a suspension's spring, or moved and turned to the aimed face. The
 * steps share hit, parent and targetPosition, so their order matters. Player turns come in
 * separately through Rotate, which adds to targetEulerAngles and animates towards it; while
 * rotationRoutine is set, parts of the automatic turning hold back.
 */
#include "game/construction/PlacementAimer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/construction/Bearing.h"
#include "game/construction/Block.h"
#include "game/construction/BuildController.h"
#include "game/construction/GridMath.h"
#include "game/construction/ItemPlacementTool.h"
#include "game/construction/MultiBlock.h"
#include "game/construction/MultiBlockProxy.h"
#include "game/construction/Preview.h"
#include "game/construction/Root.h"
#include "game/items/ItemsManager.h"
#include "game/logic/InputActivator.h"
#include "game/logic/Mechanism.h"
#include "game/logic/PushButton.h"
#include "game/logic/Switcher.h"
#include "game/propulsion/Suspension.h"

namespace game {

using namespace engine;

namespace {
float SignOf(float v) { return v >= 0.f ? 1.f : -1.f; }
bool Contains(const std::vector<ItemKind>& list, ItemKind k) {
  return std::find(list.begin(), list.end(), k) != list.end();
}
// The order matters only for a collider that carries both a part and a proxy. Aim asks for the
// collider's own part, TrackTarget for the proxied one, so parent and target can be different
// parts for the same hit.
MultiBlock* PartOf(Collider* c, bool proxyFirst) {
  if (!c) return nullptr;
  MultiBlock* own = c->GetComponent<MultiBlock>();
  auto* proxy = c->GetComponent<MultiBlockProxy>();
  MultiBlock* viaProxy = proxy ? proxy->MultiBlock.get() : nullptr;
  MultiBlock* found = proxyFirst ? (viaProxy ? viaProxy : own) : (own ? own : viaProxy);
  if (found) return found;
  // A part's cells carry their colliders, each standing for the part its block belongs to.
  if (auto* cell = c->GetComponent<Block>()) return cell->MultiBlock.get();
  // A bearing's aim box stands for the face it is on: what is placed there hangs on the bearing.
  if (auto* bearing = c->GetComponent<Bearing>(); bearing && bearing->ParentBlock)
    return bearing->ParentBlock->MultiBlock.get();
  return nullptr;
}
}  // namespace

PlacementAimer::PlacementAimer(Transform* aim, Preview* ghost, int mask, BuildController* controller)
    : aimTransform(aim), buildController(controller), preview(ghost), layerMask(mask) {
  // The aimer is no component and needs a Behaviour to run its routine on. Without a controller
  // Rotate still adds up the angles but animates nothing.
  if (controller) routineHost = controller->gameObject()->GetComponent<Behaviour>();
}

bool PlacementAimer::debug() const { return buildController && buildController->debug; }

void PlacementAimer::UpdatePreview(bool isMassive) {
  if (!preview || !aimTransform) return;
  // Has to be set before Aim, which reads it to decide whether parent and active state may change.
  massive = isMassive;
  Aim();
  preview->SetParent(parent.get());
  if (massive) {
    StretchArea();
    return;
  }
  if (aimedMultiBlock && aimedMultiBlock->ItemType == ItemKind::suspension) {
    auto* susp = aimedMultiBlock->GetComponent<Suspension>();
    if (susp && susp->spring) {
      // The ghost sits half a unit beyond the spring's length along its up axis: a spring at
      // height 0 with a local y scale of 2 puts it at 2.5. This point replaces the snapped one.
      Transform* s = susp->spring.get();
      const Vector3 p = s->position() + s->up() * s->localScale().y + s->up() / 2.f;
      targetPosition = p;
      preview->SetPosition(p);
    }
    // The pose starts afresh only when the target has changed, so turns the player makes while
    // aiming at one suspension are not undone by the next call.
    if (previousTarget.get() != target.get()) {
      preview->SetParent(parent.get());
      preview->Reset();
      targetEulerAngles = Vector3::zero;
      preview->SetRotation(aimedMultiBlock->transform()->rotation());
    }
    return;
  }
  preview->SetPosition(targetPosition);
  UpdateRotation();
}

void PlacementAimer::Aim() {
  const Vector3 origin = aimTransform->position();
  const Vector3 forward = aimTransform->forward();
  const float L = GridMath::buildDistance;
  if (Physics::Raycast(origin, forward, hit, L, layerMask)) {
    ComputeAimPoint();
    preview->SetActive(true);
    MultiBlock* part = PartOf(hit.collider.get(), false);
    const ItemKind kind = tool ? tool->itemType : ItemKind::Nothing;
    ItemsManager* rules = ItemsManager::instance.get();
    if (!part) {
      // Without a part the hit object itself becomes the parent, and this also happens during an
      // area drag. Over a part, a drag leaves parent and blocked as they were. Missing rules leave
      // the ground open but block every part.
      parent = hit.collider->transform();
      preview->blocked = rules && Contains(rules->cantBuildOnGround, kind);
    } else if (!massive) {
      parent = part->transform();
      preview->blocked = !rules || !Contains(rules->canBuildOnToolTypes, part->ItemType);
    }
  } else {
    // An empty hit tells TrackTarget and UpdateRotation that nothing is aimed at. A drag keeps its
    // ghost visible and its parent, so it survives a look past the edge of the build.
    hit = RaycastHit{};
    if (!massive) {
      preview->SetActive(false);
      parent = nullptr;
    } else if (debug()) {
      Debug::Log("IS MASSIVE");
    }
    targetPosition = origin + forward * (L / 2.f);
  }
  // Snapping needs the parent chosen above, since it works in that parent's space; the half unit
  // for terrain is added afterwards and so is not snapped.
  SnapAimPoint();
  TrackTarget();
  if (parent && parent->gameObject()->tag() == "Terrain") {
    targetPosition += Vector3::up * 0.5f;
    // A zero vector lies at distance 1 from any unit normal, well over the 0.01 tolerance in
    // UpdateRotation, so the next part face aimed at is sure to align the ghost again.
    lastNormal = Vector3::zero;
  } else if (parent) {
  } else if (buildController && buildController->massiveBuildingMode) {
    if (massive)
      preview->Reset();
    else
      preview->SetParent(nullptr);
  } else {
    lastNormal = Vector3::zero;
  }
}

void PlacementAimer::ComputeAimPoint() {
  Transform* ht = hit.transform();
  const float k = ht && ht->gameObject()->tag() == "Terrain" ? 0.05f : 0.5f;
  // Half a unit out from a face reaches the middle of the next cell: a face at x = 0.5 with normal
  // +x gives x = 1.
  targetPosition = hit.point + hit.normal * k;
  // Looks into tight corners by following the reflected view ray for two bounces of at most 0.1
  // each. Only when both meet a surface is the point taken from the corner; otherwise the offset
  // from the first face stands.
  const Vector3 d1 = Vector3::Reflect(aimTransform->forward(), hit.normal);
  RaycastHit first;
  if (!Physics::Raycast(hit.point, d1, first, 0.1f, layerMask)) return;
  const Vector3 d2 = Vector3::Reflect(d1, first.normal);
  RaycastHit second;
  if (!Physics::Raycast(first.point, d2, second, 0.1f, layerMask)) return;
  targetPosition = first.point + d2 * 0.1f;
}

void PlacementAimer::SnapAimPoint() {
  if (parent) {
    Transform* p = parent.get();
    // Working in the parent's local space makes the cells turn and move with the part.
    const Vector3 local = p->InverseTransformPoint(targetPosition);
    targetPosition = p->TransformPoint(GridMath::Snap(local, p->lossyScale()));
  } else {
    targetPosition = GridMath::Snap(targetPosition);
  }
}

void PlacementAimer::TrackTarget() {
  if (!hit.transform()) {
    target = nullptr;
    return;
  }
  // Copied before target is overwritten, as UpdatePreview compares the two. A miss returns earlier
  // and clears target alone, so aimedMultiBlock still names the last part hit.
  previousTarget = target;
  if (MultiBlock* part = PartOf(hit.collider.get(), true)) {
    aimedMultiBlock = part;
    target = part->transform();
  } else {
    target = hit.collider->gameObject()->tag() == "Terrain" ? hit.collider->transform() : nullptr;
    aimedMultiBlock = nullptr;
  }
}

void PlacementAimer::UpdateRotation() {
  if (aimedMultiBlock && aimedMultiBlock->ItemType == ItemKind::suspension) return;
  if (tool && tool->itemType == ItemKind::suspension) {
    // Turns the ghost from its present pose by the shortest arc that brings its up axis onto the
    // face normal, then snaps the local angles.
    const Quaternion q = Quaternion::FromToRotation(preview->transform()->up(), hit.normal);
    preview->SetRotation(q * preview->rotation());
    preview->SetLocalEulerAngles(GridMath::SnapAngles(preview->localEulerAngles()));
    targetEulerAngles = preview->localEulerAngles();
    return;
  }
  if (preview->isCube()) {
    // A running turn owns the rotation; setting it here would cancel the animation in each call.
    if (rotationRoutine) return;
    preview->SetRotation(parent ? parent->rotation() : Quaternion::identity);
    targetEulerAngles = preview->localEulerAngles();
    return;
  }
  if (hit.collider) {
    Transform* ht = hit.transform();
    if (hit.collider->gameObject()->tag() == "Terrain") {
      // Terrain normals change from point to point, so the ghost is aligned once per terrain
      // object and keeps the player's turns while it slides over it. On a part, a new face normal
      // aligns it again.
      if (lastAligned.get() != ht) AlignToSurface();
    } else if (Vector3::Distance(lastNormal, hit.normal) > 0.01f) {
      lastAligned = ht;
      lastNormal = hit.normal;
      AlignToSurface();
    }
    return;
  }
  if (rotationRoutine) return;
  preview->SetRotation(Quaternion::identity);
  targetEulerAngles = preview->localEulerAngles();
}

// The axes have unit length, so the nearest one is also the one with the largest dot product,
// whatever the length of v. A zero v is equally far from all six and gives forward.
Vector3 PlacementAimer::NearestAxis(const Transform& t, const Vector3& v) {
  const Vector3 candidates[6] = {t.forward(), -t.forward(), t.up(), -t.up(), -t.right(), t.right()};
  Vector3 best = candidates[0];
  float bestDistance = Vector3::Distance(best, v);
  for (int i = 1; i < 6; ++i) {
    const float d = Vector3::Distance(candidates[i], v);
    if (d < bestDistance) {
      best = candidates[i];
      bestDistance = d;
    }
  }
  return best;
}

void PlacementAimer::AlignToSurface() {
  Transform* ht = hit.transform();
  lastAligned = ht;
  if (!ht) return;
  const Vector3 n = NearestAxis(*ht, hit.normal);
  Vector3 v = Vector3::ProjectOnPlane(aimTransform->forward(), hit.normal);
  // Looking straight along the normal leaves no direction in the face, so the viewer's up vector
  // supplies the heading.
  if (v.x == 0.f && v.y == 0.f && v.z == 0.f) v = Vector3::ProjectOnPlane(aimTransform->up(), hit.normal);
  const Vector3 f = NearestAxis(*ht, v);
  // A turn still running would pull the ghost back to its old goal. The handle is cleared too,
  // because UpdateRotation reads it as a sign that a turn is in progress.
  if (rotationRoutine && routineHost) routineHost->StopRoutine(rotationRoutine);
  rotationRoutine = RoutineHandle();
  preview->SetRotation(Quaternion::LookRotation(f, n));
  targetEulerAngles = preview->localEulerAngles();
}

void PlacementAimer::StretchArea() {
  const Vector3 d = GridMath::Snap(GridMath::Difference(preview->position(), targetPosition));
  // Brings the drag into the ghost's own axes, so x and z can serve as signed scales; the y part
  // is dropped and the height stays 1.
  const Vector3 l = -(Quaternion::Inverse(preview->rotation()) * d);
  float x = l.x, z = l.z;
  // This kind is stretched to a square: the longer side wins and the shorter keeps its sign, so x
  // = 3, z = -2 becomes 3, -3. A zero side counts as positive.
  if (tool && tool->itemType == ItemKind::tv && tool->templateCanSeperate) {
    if (std::fabs(x) > std::fabs(z))
      z = std::fabs(x) * SignOf(z);
    else
      x = std::fabs(z) * SignOf(x);
  }
  // A drag along one axis leaves the other at zero, which would flatten the ghost and make the
  // divisions below fail.
  x = GridMath::AtLeastMagnitude(x, 1.f);
  z = GridMath::AtLeastMagnitude(z, 1.f);
  preview->SetScale(Vector3(x, 1.f, z));
  const Vector3 s = preview->scale();
  // Keeps the addon half a unit inside the edge: with a scale of 4 the offset is 0.5 - 0.125 =
  // 0.375, or 1.5 units across the stretched width. With a scale of 1 it is 0.
  if (preview->addonTranform)
    preview->addonTranform->SetLocalPosition(
        Vector3(0.5f - std::fabs(0.5f / s.x), preview->basePosition.y, 0.5f - std::fabs(0.5f / s.z)));
}

void PlacementAimer::Rotate(const Vector3& degrees) {
  // Added to the goal and not to the pose on screen, so two quick quarter turns end at a full 180
  // degrees even if the first is cut short.
  targetEulerAngles += degrees;
  if (!routineHost || !routineHost->gameObject()->activeInHierarchy()) return;
  if (rotationRoutine) routineHost->StopRoutine(rotationRoutine);
  rotationRoutine = routineHost->StartRoutine(AnimateRotation());
}

// Runs on the build controller's object, which outlives this aimer's tool registry.
Routine PlacementAimer::AnimateRotation() {
  float elapsed = 0.f;
  // Fixed at the start; a further turn replaces the whole routine instead of moving its goal.
  const Quaternion goal = Quaternion::Euler(targetEulerAngles);
  for (;;) {
    if (!preview) co_return;
    // The easing below only approaches the goal, so after one second the exact rotation is set.
    // Clearing the handle lets UpdateRotation take over again.
    if (elapsed >= 1.f) {
      preview->SetLocalRotation(goal);
      rotationRoutine = RoutineHandle();
      co_return;
    }
    const float dt = Time::deltaTime();
    elapsed += dt;
    // Covers a share of what remains: a frame of 0.02 s closes a fifth of the gap.
    preview->SetLocalRotation(Quaternion::Lerp(preview->localRotation(), goal, dt * 10.f));
    co_await NextFrame();
  }
}

}  // namespace game
