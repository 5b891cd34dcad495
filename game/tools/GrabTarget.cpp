/*
 * Leads from whatever object a ray has hit to the Root that a grab should take, and tells under
 * which user id it is reserved. Resolve rewrites the transform step by step, and each step works
 * on the result of the one before, so their order matters.
 */
#include "game/tools/GrabTarget.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/net/NetworkClient.h"
#include "engine/net/NetworkView.h"
#include "engine/physics/ConfigurableJoint.h"
#include "game/construction/Block.h"
#include "game/construction/ConstructionNet.h"
#include "game/construction/MultiBlock.h"
#include "game/construction/MultiBlockProxy.h"
#include "game/construction/Root.h"
#include "game/player/PlayerController.h"

namespace game {

using namespace engine;

namespace {
// The search includes t itself and gives null once the top of the hierarchy is passed.
Root* RootOnOrAbove(Transform* t) {
  for (; t; t = t->parent())
    if (Root* r = t->gameObject()->GetComponent<Root>()) return r;
  return nullptr;
}
}  // namespace

Root* GrabTarget::Resolve(Transform*& t) {
  if (!t) return nullptr;
  // A jointed object is replaced by its topmost Root's object; if there is no Root above it, t
  // stays and the later steps try it as it is.
  if (t->gameObject()->GetComponent<ConfigurableJoint>())
    if (Root* r = RootOnOrAbove(t)) t = r->GetRoot()->transform();
  if (auto* proxy = t->gameObject()->GetComponent<MultiBlockProxy>(); proxy && proxy->MultiBlock)
    t = proxy->MultiBlock->transform();
  // A part's cell carries the collider of a static structure; it stands for its part.
  if (auto* cell = t->gameObject()->GetComponent<Block>();
      cell && cell->MultiBlock && !t->gameObject()->GetComponent<MultiBlock>())
    t = cell->MultiBlock->transform();
  Root* root = nullptr;
  if (auto* part = t->gameObject()->GetComponent<MultiBlock>())
    root = part->Root();
  else
    root = t->gameObject()->GetComponent<Root>();
  if (!root) return nullptr;
  // The Root found so far may belong to a larger machine, so the top one is taken before its
  // carrier is checked.
  root = root->GetRoot();
  // A machine that hangs on a part of the ground is taken by that part.
  if (MultiBlock* carrier = root->multiBlockConnectedTo.get()) {
    t = carrier->transform();
    // The carrier's Root can be null, so the caller has to test the result even here.
    root = carrier->Root();
  }
  return root;
}

bool GrabTarget::InRoom(Root* root) { return root && ConstructionNet::InRoom(root->networkView()); }

std::string GrabTarget::LocalUserId(Root* root) {
  // The view and its client are followed only after InRoom has confirmed the room; a null Root
  // counts as offline.
  if (InRoom(root)) return root->networkView()->client()->UserId();
  PlayerController* player = PlayerController::Instance.get();
  return player ? player->userID : std::string();
}

}  // namespace game
