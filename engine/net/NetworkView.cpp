/*
 * Answers who controls a view and passes its calls and ownership requests to the client it is
 * bound to. The client's Bind and Unbind set and clear client_; without it, requests do nothing
 * and the view counts as local.
 */
#include "engine/net/NetworkView.h"

#include "engine/net/Network.h"
#include "engine/net/NetworkClient.h"

namespace engine {

// Copies the settings but not the id, owner, client or event listeners, so a copy starts unbound.
NetworkView::NetworkView(const NetworkView& other)
    : Behaviour(other),
      synchronization(other.synchronization),
      ownershipRule(other.ownershipRule),
      observedComponents(other.observedComponents),
      instantiationData(other.instantiationData) {}

NetworkView::~NetworkView() {
  // Does nothing after OnDestroy, as Unbind has cleared client_.
  if (client_) client_->Unbind(*this, false);
}

void NetworkView::OnDestroy() {
  // The server may still hold the id (no networked destroy), so it is not handed out again.
  if (client_) client_->Unbind(*this, false);
}

int NetworkView::controllerActorNr() const {
  if (!client_ || !client_->InRoom()) return 0;
  const CurrentRoom* room = client_->room();
  // With owner 2 absent and master 1, the result is 1; owner 0 also falls to the master.
  if (owner_ != 0 && room->Player(owner_)) return owner_;
  return room->masterClientId;
}

bool NetworkView::IsMine() const {
  if (!client_ || !client_->InRoom()) return true;
  return controllerActorNr() == client_->ActorNumber();
}

void NetworkView::SendRpc(const std::string& name, RpcTarget target, NetList args) {
  if (client_) client_->SendRpc(*this, name, target, std::move(args));
}

void NetworkView::RequestOwnership() {
  if (client_) client_->RequestOwnership(*this);
}

void NetworkView::TransferOwnership(int actor) {
  if (client_) client_->TransferOwnership(*this, actor);
}

NetworkView* NetworkView::Find(int viewId) {
  NetworkClient* c = Network::Current();
  return c ? c->FindView(viewId) : nullptr;
}

}  // namespace engine
