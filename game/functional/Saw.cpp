/*
 * Spins a jointed blade and destroys the parts and bearings that overlap a box around it. Runs
 * gates both update methods: the saw must be on, have a blade and be on the copy that decides.
 * Each physics step sets the spin, collects the overlaps and then destroys them one by one,
 * through the local BuildController when there is one.
 */
#include "game/functional/Saw.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/construction/Bearing.h"
#include "game/construction/BuildController.h"
#include "game/construction/MultiBlock.h"
#include "game/construction/Root.h"
#include "game/functional/Explosion.h"
#include "game/persistence/SaveRecords.h"
#include "game/shell/BoxCastDebugDrawer.h"

namespace game {

using engine::Vector3;

engine::ConfigurableJoint* Saw::joint() {
  engine::Transform* b = blade.get();
  return b ? b->GetComponent<engine::ConfigurableJoint>() : nullptr;
}

void Saw::UpdateJoint(Root* root) {
  engine::ConfigurableJoint* j = joint();
  if (!j) return;
  if (!root)
    if (MultiBlock* part = multiblock()) root = part->Root();
  // A Root without a body (the ground) holds the blade to the world.
  engine::Rigidbody* body = root ? root->rigidbody() : nullptr;
  const engine::Quaternion keep = blade->localRotation();
  j->SetConnectedBody(body);
  blade->SetLocalRotation(keep);
}

void Saw::SetupFromSave(const MultiblockSave& save) {
  if (save.Cannon) SetInputConnected(save.Cannon->isInputConnected);
}

// One copy cuts: the master of the machine, whose physics places the blade; on the ground, which
// every copy masters, the owner of the part.
bool Saw::Decides() {
  MultiBlock* part = multiblock();
  Root* root = part ? part->Root() : nullptr;
  Root* top = root ? root->GetRoot() : nullptr;
  // A machine's top Root settles the matter by itself when it is networked; the part's own view is
  // asked only when there is no such Root.
  if (top && top->sync()) return top->isMaster();
  engine::NetworkView* view = networkView();
  return !view || view->IsMine();
}

bool Saw::Runs() { return isOn() && blade && Decides(); }

void Saw::BoxInWorld(Vector3& centre, engine::Quaternion& rotation) {
  centre = blade->TransformPoint(boxCentre);
  rotation = blade->rotation();
}

void Saw::Update() {
  if (!Runs()) return;
  Vector3 centre;
  engine::Quaternion rotation;
  BoxInWorld(centre, rotation);
  BoxCastDebugDrawer::DrawBox(centre, halfExtents, rotation, engine::Color::red);
}

void Saw::FixedUpdate() {
  if (!Runs()) return;
  // Set again each step so that contacts cannot slow the blade for good; a kinematic body is not
  // driven by velocity.
  if (auto* body = blade->GetComponent<engine::Rigidbody>(); body && !body->isKinematic())
    body->SetAngularVelocity(blade->TransformDirection(Vector3::right) * spinSpeed);
  Vector3 centre;
  engine::Quaternion rotation;
  BoxInWorld(centre, rotation);
  MultiBlock* own = multiblock();
  // Triggers must be included here, or the aim boxes of bearings would not be found.
  const std::vector<engine::Collider*> hits =
      engine::Physics::OverlapBox(centre, halfExtents, rotation, layerMask, engine::QueryTriggerInteraction::Collide);
  // Destroying one hit may take others in the list with it, so the pointers are held as Refs and
  // checked again before each use.
  std::vector<engine::Ref<engine::Collider>> found(hits.begin(), hits.end());
  for (auto& ref : found) {
    engine::Collider* c = ref.get();
    if (!c || c->gameObject()->IsPendingDestroy()) continue;
    if (c->transform()->IsChildOf(transform())) continue;  // its own part and blade
    // A bearing is found by its aim box, the one trigger the blade cuts.
    if (auto* bearing = c->GetComponent<Bearing>()) {
      if (BuildController* bc = BuildController::Local())
        bc->DestroyGameObject(c);
      else
        bearing->Destroy();
      ++cuts;
      continue;
    }
    // Must come after the bearing test, because a bearing's aim box is itself a trigger.
    if (c->isTrigger()) continue;
    MultiBlock* part = BuildController::PartOf(c);
    // Colliders that belong to no part are left alone, and a part already being destroyed is not
    // cut or counted again through a second collider.
    if (!part || part == own || part->gameObject()->IsPendingDestroy()) continue;
    if (BuildController* bc = BuildController::Local())
      bc->DestroyGameObject(c);
    else
      Explosion::DestroyPart(part);
    ++cuts;
  }
}

}  // namespace game
