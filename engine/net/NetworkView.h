#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/net/NetProtocol.h"
#include "engine/net/NetStream.h"
#include "engine/net/RemoteCalls.h"

namespace engine {

class NetworkClient;

enum class ViewSynchronization { Off, Unreliable, UnreliableOnChange };

// Whether another player may take a view over by asking (RequestOwnership). A fixed view changes
// owner only when its controller or the master hands it on.
enum class OwnershipRule { Fixed, Takeover };

// A component whose state travels in its view's stream: the controller writes, the others read.
class NetworkObserved {
 public:
  virtual ~NetworkObserved() = default;
  virtual void OnSerializeNetworkView(NetStream& stream, const NetMessageInfo& info) = 0;
};

// The per-object handle of the room: an id that is the same for every player, an owner, a
// controller (the owner while present, else the master), calls and a state stream.
class NetworkView : public Behaviour {
  TINKER_COMPONENT(NetworkView)
 public:
  NetworkView() = default;
  NetworkView(const NetworkView& other);
  ~NetworkView() override;

  int viewID() const { return viewId_; }
  int ownerActorNr() const { return owner_; }
  int creatorActorNr() const { return creator_; }
  int controllerActorNr() const;
  bool isSceneView() const { return viewId_ > 0 && viewId_ < proto::kViewsPerActor; }
  // True when this client controls the view; outside a room every view is the local player's.
  bool IsMine() const;
  NetworkClient* client() const { return client_; }

  ViewSynchronization synchronization = ViewSynchronization::UnreliableOnChange;
  // Set by the template: objects that players hand from one to another are Takeover.
  OwnershipRule ownershipRule = OwnershipRule::Fixed;
  // Written and read in this order; empty means every NetworkObserved component of the object.
  std::vector<Ref<Component>> observedComponents;
  NetList instantiationData;

  // Sends a call through the server; outside a room it reaches nobody.
  template <class... Args>
  void RPC(const std::string& name, RpcTarget target, const Args&... args) {
    SendRpc(name, target, NetList{NetValue(args)...});
  }
  void SendRpc(const std::string& name, RpcTarget target, NetList args);
  void RequestOwnership();
  void TransferOwnership(int actor);

  // (new controller, previous controller), raised when the controlling actor changes.
  Event<int, int> onControllerChanged;
  // (new owner, previous owner), raised for every ownership change the server announces.
  Event<int, int> onOwnershipChanged;

  void OnDestroy() override;

  // The main client's view with this id, or null.
  static NetworkView* Find(int viewId);

 private:
  friend class NetworkClient;
  int viewId_ = 0;
  int owner_ = 0;
  int creator_ = 0;
  int rootViewId_ = 0;  // the first view of the instantiated object it belongs to (0: itself)
  int lastController_ = -1;
  NetworkClient* client_ = nullptr;
};

}  // namespace engine
