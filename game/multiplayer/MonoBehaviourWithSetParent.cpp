/*
 * Applies a parenting locally, then repeats it on the other clients by view id. SetParent sends
 * the ids through this object's own view, RPCSetParent checks who sent them, and ParentByViewIds
 * finds the objects and moves the child. The sender has to control both this object and the child.
 */
#include "game/multiplayer/MonoBehaviourWithSetParent.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/net/NetworkClient.h"

namespace game {

using namespace engine;

NetworkView* MonoBehaviourWithSetParent::networkView() {
  if (!view_) view_ = GetComponent<NetworkView>();
  return view_.get();
}

void MonoBehaviourWithSetParent::SetParent(Transform* child, Transform* parent) {
  if (!child) return;
  child->SetParent(parent, true);
  NetworkView* own = networkView();
  auto* childView = child->GetComponent<NetworkView>();
  auto* parentView = parent ? parent->GetComponent<NetworkView>() : nullptr;
  // An object without a view has no id to send, so the change then stays local.
  if (!own || !childView || !parentView) return;
  // The call goes to the others only, because the child has already moved here.
  own->RPC("RPCSetParent", RpcTarget::OthersBuffered, childView->viewID(), parentView->viewID());
}

void MonoBehaviourWithSetParent::RPCSetParent(int childId, int parentId, const NetMessageInfo& info) {
  NetworkView* own = networkView();
  if (!own) return;
  if (info.sender != own->controllerActorNr()) {
    Debug::LogWarning("[SetParent]: RPCSetParent from a player who does not control this object dropped");
    return;
  }
  ParentByViewIds(own->client(), childId, parentId, info.sender);
}

void MonoBehaviourWithSetParent::ParentByViewIds(NetworkClient* client, int childId, int parentId, int sender) {
  if (!client) return;
  NetworkView* child = client->FindView(childId);
  if (!child) {
    Debug::Log(Str("Transform with ", childId, " not found!"));
    return;
  }
  // Control of the relaying object does not give control of the child, so this is a second check;
  // it applies only inside a room.
  if (client->InRoom() && child->controllerActorNr() != sender) {
    Debug::LogWarning("[SetParent]: RPCSetParent for an object the sender does not control dropped");
    return;
  }
  // An id of -1 skips the lookup and ends in the same detach as an id that is not found.
  NetworkView* parent = parentId == -1 ? nullptr : client->FindView(parentId);
  if (!parent) {
    child->transform()->SetParent(nullptr, true);
    Debug::Log(Str("Transform with ", parentId, " not found!"));
    return;
  }
  child->transform()->SetParent(parent->transform(), true);
}

}  // namespace game
