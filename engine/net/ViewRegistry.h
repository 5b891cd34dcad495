#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/net/NetCodec.h"
#include "engine/net/NetProtocol.h"
#include "engine/net/RemoteCalls.h"

namespace engine {

class GameObject;
class NetworkClient;
class NetworkView;

// The room's networked objects as one client sees them: view ids (handed out and bound), owners and
// controllers, the calls made on views and the state streams. It belongs to a NetworkClient, which
// passes it the view messages and tells it when the room session changes; the client's own methods
// are the way in for callers.
class ViewRegistry {
 public:
  explicit ViewRegistry(NetworkClient& client) : client_(client) {}
  ~ViewRegistry();
  ViewRegistry(const ViewRegistry&) = delete;
  ViewRegistry& operator=(const ViewRegistry&) = delete;

  // See NetworkClient: these are its networked-object methods.
  GameObject* Instantiate(const std::string& path, const Vector3& position, const Quaternion& rotation, NetList data);
  bool Destroy(GameObject* object);
  bool RegisterSceneView(NetworkView* view, int viewId);
  NetworkView* FindView(int viewId) const;
  std::vector<NetworkView*> Views() const;
  int FreeViewIdCount() const;
  void SendRpc(NetworkView& view, const std::string& name, RpcTarget target, NetList args);
  void RequestOwnership(NetworkView& view);
  void TransferOwnership(NetworkView& view, int actor);

  // A view message from the server (objects made and destroyed, calls, streams, owners). False when
  // it is not one of those or is dropped, for the client to count.
  bool Dispatch(proto::Op op, NetReader& r, const NetMessageInfo& info);
  // Sends the state of the views this client controls, at the client's serialisation rate.
  void WriteStreams();

  // What the room session tells the views.
  void SetRoomViewLimit(int maxViewsPerRoom) { maxViewsPerRoom_ = maxViewsPerRoom; }
  // The room is entered: no id of ours is taken yet and no stream seen or sent.
  void RoomEntered();
  // A newcomer has seen none of the states: they are all sent again.
  void PlayerEntered() { lastSentStream_.clear(); }
  // The leaver's views have no owner any more (the master controls them).
  void PlayerLeft(int actor);
  // The room is left or the connection ended: instantiated objects stay in the scene but leave the
  // network, scene views stay registered without an owner.
  void RoomForgotten();
  // Raises onControllerChanged on every view whose controller is no longer the one it last had.
  void RefreshControllers();
  // Sends the calls made while joining (entered) or reports them as dropped (the join failed).
  void SettleCallsBeforeJoin(bool entered);
  // freeId: the id may be handed out again (the server forgot it too).
  void Unbind(NetworkView& view, bool freeId);
  // Leaves every view without a client (the client is going away).
  void DetachAll();

 private:
  bool HandleInstantiated(NetReader& r, int sender);
  bool HandleRpc(NetReader& r, const NetMessageInfo& info);
  bool HandleStream(NetReader& r, const NetMessageInfo& info);
  void SetOwner(NetworkView& view, int owner, bool announce, int previous);
  void Bind(NetworkView& view, int viewId, int owner, int creator);
  void DestroyLocal(GameObject* object, bool freeIds);
  std::vector<NetworkView*> ObjectViews(GameObject* object) const;
  std::vector<int> AllocateViewIds(int count);

  NetworkClient& client_;
  int maxViewsPerRoom_ = 1000;
  std::map<int, Ref<NetworkView>> views_;
  std::map<int, int> pendingOwners_;
  std::set<int> myIds_;
  int roomViewCount_ = 0;
  std::map<int, uint32_t> lastStreamSequence_;
  uint32_t streamSequence_ = 0;
  double lastSerialize_ = -1e9;
  struct SentStream {
    std::vector<uint8_t> bytes;
    int repeatsLeft = 0;
  };
  std::map<int, SentStream> lastSentStream_;

  struct PendingCall {
    Ref<NetworkView> view;
    int viewId = 0;
    std::string name;
    RpcTarget target = RpcTarget::All;
    NetList args;
  };
  static constexpr size_t kMaxCallsBeforeJoin = 1024;
  std::vector<PendingCall> callsBeforeJoin_;
};

}  // namespace engine
