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
#include "game/construction/Block.h"
#include "game/construction/BlockProxy.h"
#include "game/construction/BuildController.h"
#include "game/construction/BuildLinks.h"
#include "game/construction/MultiBlock.h"
#include "game/construction/MultiBlockProxy.h"
#include "game/construction/Preview.h"
#include "game/construction/Root.h"
#include "game/player/PlayerController.h"

namespace game {

using namespace engine;

namespace {
constexpr float kAimDistance = 8.f;

std::vector<GameObject*> BearingsOf(const Block& b) {
  std::vector<GameObject*> out;
  for (const auto* ref :
       {&b.UpBearing, &b.DownBearing, &b.LeftBearing, &b.RightBearing, &b.BackBearing, &b.ForwardBearing})
    if (*ref && !(*ref)->IsPendingDestroy()) out.push_back(ref->get());
  return out;
}

bool Neutral(GameObject* bearing) { return !BuildLinks::bearingIsNeutral || BuildLinks::bearingIsNeutral(bearing); }
}  // namespace

void BuildController::DeleteAimed() {
  if (debug) Debug::Log("[Build Controller]: Delete");
  deleteRequested = false;
  InventoryItem* selected = SelectedTool();
  const ItemKind kind = selected ? selected->itemType : ItemKind::Nothing;
  if (kind == ItemKind::Connectiontool) {
    if (debug) Debug::Log("[Build Controller]: Conn");
    if (!camera) return;
    RaycastHit hit;
    if (Physics::SphereCast(camera->position(), 0.1f, camera->forward(), hit, kAimDistance,
                            LayerMask::GetMask({"ConnectMode"})))
      DestroyConnection(hit.collider.get());
    else
      Debug::Log("miss");
    return;
  }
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
  if (BuildLinks::tutorialDelete) BuildLinks::tutorialDelete();
  DestroyGameObject(hit.collider.get());
}

void BuildController::DestroyConnection(Collider* collider) {
  if (debug && collider) Debug::Log("[Build Controller]: " + collider->gameObject()->name());
  // The wire ends are not built yet: the wiring's link removes the line or the end's wires.
  if (collider && BuildLinks::destroyConnection) BuildLinks::destroyConnection(collider);
}

void BuildController::DropFirstWire(Transform* partParent) {
  if (partParent && BuildLinks::dropFirstWire) BuildLinks::dropFirstWire(partParent);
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
  if (Preview* ghost = FindObjectOfType<Preview>()) ghost->SetParent(nullptr);
  if (!collider) {
    Debug::Log("Cant destroy object");
    return;
  }
  Transform* target = collider->transform();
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
      if (!Neutral(bearing)) DropFirstWire(bearing->transform()->parent());
    if (block->Root) block->Root->Delete(block);
    if (block->MultiBlock) block->MultiBlock->Destroy();
    return;
  }
  if (IsBearing(target)) {
    target->gameObject()->SetTag("Untagged");
    if (!Neutral(target->gameObject())) DropFirstWire(target->parent());
    if (BuildLinks::destroyBearing) BuildLinks::destroyBearing(target->gameObject());
    return;
  }
  if (IsTankTrack(target)) {
    target->gameObject()->SetTag("Untagged");
    if (!Neutral(target->gameObject())) DropFirstWire(target->parent());
    if (BuildLinks::destroyTankTrack) BuildLinks::destroyTankTrack(target->gameObject());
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
  MultiBlockDeleteFX(part);
  if (part->gameObject()->GetComponent("DriverSeat"))
    for (PlayerController* p : part->gameObject()->GetComponentsInChildren<PlayerController>(true))
      p->transform()->SetParent(nullptr, true);
  for (auto& ref : part->Blocks()) {
    Block* b = ref.get();
    if (!b) continue;
    const std::vector<GameObject*> bearings = BearingsOf(*b);
    for (auto& joint : b->joints) {
      if (!joint) continue;
      if (b->Root) b->Root->RemoveRigidbody(joint->GetComponent<Rigidbody>());
    }
    for (GameObject* bearing : bearings) DropFirstWire(bearing->transform()->parent());
  }
  if (root) root->Delete(part);
  part->Destroy();
}

void BuildController::MultiBlockDeleteFX(MultiBlock* part) {
  Transform* t = part->transform();
  if (!part->deleteEffect.empty()) Instantiate(part->deleteEffect, t->position(), t->rotation());
  if (part->DeleteSound) AudioSource::PlayClipAtPoint(part->DeleteSound, t->position());
}

}  // namespace game
