/*
 * Answers room questions for construction objects and removes them for all players. Removal takes
 * one of three routes: directly outside a room, through the client when this player controls the
 * view, or by a call to the others when someone else does.
 */
#include "game/construction/ConstructionNet.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/net/NetworkClient.h"
#include "game/construction/MultiBlock.h"
#include "game/construction/Root.h"
#include "game/shell/GameManager.h"

namespace game {

bool ConstructionNet::InRoom(const engine::NetworkView* view) {
  // A view whose id is still 0 counts as offline, even if its client is in a room.
  return view && view->client() && view->client()->InRoom() && view->viewID() != 0;
}

engine::NetworkView* ConstructionNet::FindView(const engine::NetworkView* from, int viewId) {
  if (!InRoom(from) || viewId <= 0) return nullptr;
  return from->client()->FindView(viewId);
}

int ConstructionNet::ViewId(const engine::GameObject* object) {
  auto* view = object ? object->GetComponent<engine::NetworkView>() : nullptr;
  // The -1 for a missing object or view is an id that FindView refuses.
  return view ? view->viewID() : -1;
}

void ConstructionNet::DestroyForEveryone(engine::GameObject* object) {
  if (!object || object->IsPendingDestroy()) return;
  auto* view = object->GetComponent<engine::NetworkView>();
  auto clearParts = [object] {
    // A Root goes with its parts, last first, so each part breaks and unwires as a deleted one.
    if (auto* root = object->GetComponent<Root>()) {
      auto parts = root->MultiBlocks();
      for (auto it = parts.rbegin(); it != parts.rend(); ++it)
        if (MultiBlock* m = it->get()) m->Destroy();
    }
  };
  if (!InRoom(view)) {
    clearParts();
    engine::Object::Destroy(object);
    return;
  }
  if (view->IsMine()) {
    // The parts go before their Root in both branches that destroy here.
    clearParts();
    if (auto* root = object->GetComponent<Root>(); root && !object->CompareTag("Terrain")) {
      root->RemoveEmptied();  // waits for the parts under it to leave the room first
      return;
    }
    if (!view->client()->Destroy(object)) engine::Debug::LogWarning("[Construction]: networked destroy refused");
    return;
  }
  // Nothing is destroyed locally on this route; the object stays until its controller acts.
  view->RPC("RPCDestroy", engine::RpcTarget::OthersBuffered);
}

void ConstructionNet::DestroyComponentForEveryone(engine::Component* component) {
  if (!component || component->IsPendingDestroy()) return;
  // The manager takes over the whole removal; the direct destroy is only for scenes without one.
  if (GameManager* manager = GameManager::Instance.get()) return manager->DestroyComponent(component);
  engine::Object::Destroy(component);
}

bool ConstructionNet::Reject(const std::string& prefix, const std::string& why) {
  engine::Debug::LogWarning(prefix + why);
  return false;
}

}  // namespace game
