#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/net/NetProtocol.h"
#include "engine/net/RemoteCalls.h"
#include "engine/net/Transport.h"
#include "engine/net/ViewRegistry.h"

namespace engine {

class GameObject;
class NetworkView;

enum class ClientState {
  Disconnected,
  ConnectingToMaster,
  ConnectedToMaster,
  JoinedLobby,
  Joining,
  Joined,
  Leaving,
  Disconnecting,
};
const char* ClientStateName(ClientState state);

struct NetPlayer {
  int actorNumber = 0;
  std::string nickName;
  std::string userId;
  bool isLocal = false;
  bool isMasterClient = false;
};

// A room as the lobby lists it.
struct RoomInfo {
  std::string name;
  int playerCount = 0;
  int maxPlayers = 0;
  bool isOpen = true;
  NetProperties customProperties;  // only the keys the room lists for the lobby
};

struct RoomOptions {
  int maxPlayers = 8;
  bool isOpen = true;
  bool isVisible = true;
  NetProperties customProperties;
  std::vector<std::string> propertiesListedInLobby;
};

// The room the client is in.
struct CurrentRoom {
  std::string name;
  int maxPlayers = 0;
  bool isOpen = true;
  bool isVisible = true;
  NetProperties customProperties;
  std::vector<std::string> propertiesListedInLobby;
  std::vector<NetPlayer> players;  // in actor order
  int masterClientId = 0;
  int playerCount() const { return static_cast<int>(players.size()); }
  const NetPlayer* Player(int actor) const;
};

// The room client over any transport. It holds the room session itself (connection, lobby, rooms,
// players, properties) and passes the networked objects (view ids, ownership, calls, streams) to its
// ViewRegistry, each handling its own messages. Incoming traffic is handled in Service(), on the
// caller's thread.
class NetworkClient {
 public:
  NetworkClient();
  ~NetworkClient();
  NetworkClient(const NetworkClient&) = delete;
  NetworkClient& operator=(const NetworkClient&) = delete;

  // Builds the object tree of a template path; set by the game (the template registry).
  static std::function<GameObject*(const std::string& path, const Vector3& position, const Quaternion& rotation)>
      instantiateTemplate;
  // Raised when no view id is left for this player or the room (just before the allocation fails),
  // and when the server refuses an object this client made.
  static inline bool isReachedMax = false;

  // ENet unless a transport is given.
  bool Connect(const std::string& address, uint16_t port);
  bool Connect(std::unique_ptr<Transport> transport, const std::string& address, uint16_t port);
  void Disconnect();
  // Receives, dispatches (unless paused), streams at the serialisation rate, pings and times out.
  void Service();

  ClientState state() const { return state_; }
  bool IsConnected() const;
  bool InRoom() const { return state_ == ClientState::Joined; }
  bool InLobby() const { return state_ == ClientState::JoinedLobby; }
  bool IsMasterClient() const { return InRoom() && room_.masterClientId == actor_; }
  DisconnectCause disconnectCause() const { return cause_; }

  const std::string& NickName() const { return nickName_; }
  void SetNickName(const std::string& name);
  const std::string& UserId() const { return userId_; }
  // The secret this connection proves its UserId with to the chat server (ChatClient::Connect);
  // empty before the welcome and after the connection ends. Never shown or logged.
  const std::string& ChatTicket() const { return chatTicket_; }
  // Local actor number in the room (0 outside).
  int ActorNumber() const { return actor_; }
  const CurrentRoom* room() const { return InRoom() ? &room_ : nullptr; }
  NetPlayer LocalPlayer() const;
  // The lobby's rooms: the whole list on joining the lobby, kept up to date by the changes after it.
  const std::vector<RoomInfo>& RoomList() const { return roomList_; }
  // Counts the server sends to lobby members (the room list's size until the first count arrives).
  int CountOfRooms() const { return countOfRooms_ >= 0 ? countOfRooms_ : static_cast<int>(roomList_.size()); }
  int CountOfPlayers() const { return countOfPlayers_; }
  int CountOfPlayersInRooms() const { return countOfPlayersInRooms_; }
  int CountOfPlayersOnMaster() const { return countOfPlayers_ - countOfPlayersInRooms_; }

  bool JoinLobby();
  bool LeaveLobby();
  bool CreateRoom(const std::string& name, const RoomOptions& options = {});
  // A room with a password admits only the right one (RoomError::WrongPassword otherwise).
  bool JoinRoom(const std::string& name, const std::string& password = "");
  bool JoinRandomRoom();
  bool LeaveRoom();
  bool SetRoomProperties(const NetProperties& changes);
  bool SetRoomFlags(bool isOpen, bool isVisible);
  // Master only: the server removes that player from the room after kKickGraceSeconds unless it
  // has left by then (the players were asked to leave by a call of their own).
  bool KickPlayer(const std::string& userId);

  // Server time in seconds: the server's clock as this client last estimated it.
  double ServerTime() const;
  int RoundTripMs() const { return roundTripMs_; }

  int serializationRate = 10;  // stream ticks a second
  // An UnreliableOnChange view sends its unchanged state this many ticks more, so one lost packet
  // does not leave the others on an old state for good.
  int onChangeRepeats = 3;
  int sendRate = 20;  // kept for the settings screen; every Service sends what is queued
  int quickResends = 0;
  float keepAliveInBackground = 60.0f;
  double timeout = 10.0;      // seconds without a word from the server: ClientTimeout
  double pingInterval = 1.0;  // keeps the server's time-out at bay and estimates server time
  void SetClock(std::function<double()> clock) { clock_ = std::move(clock); }

  // Holds incoming room traffic (a scene is loading); resume delivers it in order.
  void PauseDispatch() { dispatchPaused_ = true; }
  void ResumeDispatch();
  bool dispatchPaused() const { return dispatchPaused_; }

  // Networked objects.
  GameObject* Instantiate(const std::string& path, const Vector3& position, const Quaternion& rotation,
                          NetList data = {}) {
    return registry_.Instantiate(path, position, rotation, std::move(data));
  }
  // Removes the object for everyone; allowed to its controller and the master.
  bool Destroy(GameObject* object) { return registry_.Destroy(object); }
  // Scene views carry fixed ids below 1000; the scene registers them when it loads.
  bool RegisterSceneView(NetworkView* view, int viewId) { return registry_.RegisterSceneView(view, viewId); }
  NetworkView* FindView(int viewId) const { return registry_.FindView(viewId); }
  std::vector<NetworkView*> Views() const { return registry_.Views(); }
  int FreeViewIdCount() const { return registry_.FreeViewIdCount(); }

  void SendRpc(NetworkView& view, const std::string& name, RpcTarget target, NetList args) {
    registry_.SendRpc(view, name, target, std::move(args));
  }
  void RequestOwnership(NetworkView& view) { registry_.RequestOwnership(view); }
  void TransferOwnership(NetworkView& view, int actor) { registry_.TransferOwnership(view, actor); }

  Event<> onConnectedToMaster;
  Event<DisconnectCause> onDisconnected;
  Event<> onJoinedLobby;
  Event<> onLeftLobby;
  // The rooms in the server's message: all of them after joining the lobby (a long list in several
  // messages), later the changed ones (a removed room has maxPlayers 0).
  Event<const std::vector<RoomInfo>&> onRoomListUpdate;
  Event<> onCreatedRoom;
  Event<RoomError, const std::string&> onCreateRoomFailed;
  Event<RoomError, const std::string&> onJoinRoomFailed;
  Event<RoomError, const std::string&> onJoinRandomFailed;
  Event<> onJoinedRoom;
  Event<> onLeftRoom;
  Event<const NetPlayer&> onPlayerEnteredRoom;
  Event<const NetPlayer&> onPlayerLeftRoom;
  Event<const NetPlayer&> onMasterClientSwitched;
  Event<const NetProperties&> onRoomPropertiesUpdate;
  // (view, previous owner)
  Event<NetworkView*, int> onOwnershipChanged;
  // The server refused an operation other than create or join (a call or property change over the
  // room's budget, for one): the operation, the code and the server's text. Also logged.
  Event<proto::Op, RoomError, const std::string&> onOperationRefused;

  // Counters for diagnosis.
  uint64_t droppedMessages = 0;
  uint64_t droppedStreams = 0;

 private:
  friend class NetworkView;
  friend class ViewRegistry;
  struct Incoming {
    NetChannel channel;
    std::vector<uint8_t> data;
  };
  double Now() const;
  void Send(const NetWriter& w, NetChannel channel = NetChannel::Reliable);
  void EndConnection(DisconnectCause cause);
  void Receive(const std::vector<uint8_t>& data, NetChannel channel);
  void DispatchQueued();
  // The room session's messages; the rest go to the registry.
  void Dispatch(const Incoming& message);
  bool HandleRoomList(NetReader& r);
  bool HandleOpFailed(NetReader& r);
  void HandleJoined(NetReader& r);
  void ForgetRoom();
  NetPlayer PlayerOrEmpty(int actor) const;

  std::unique_ptr<Transport> transport_;
  std::vector<std::unique_ptr<Transport>> retired_;
  bool lobbyBeforeJoin_ = false;
  PeerId peer_ = kNoPeer;
  ClientState state_ = ClientState::Disconnected;
  DisconnectCause cause_ = DisconnectCause::None;
  bool welcomed_ = false;
  std::string nickName_;
  std::string userId_;
  std::string chatTicket_;
  int actor_ = 0;
  CurrentRoom room_;
  std::vector<RoomInfo> roomList_;
  int countOfRooms_ = -1, countOfPlayers_ = 0, countOfPlayersInRooms_ = 0;

  std::deque<Incoming> queue_;
  bool dispatchPaused_ = false;
  bool dispatching_ = false;

  std::function<double()> clock_;
  double lastHeard_ = 0;
  double lastPing_ = -1e9;
  double serverOffset_ = 0;
  int roundTripMs_ = 0;
  double connectStarted_ = 0;

  ViewRegistry registry_{*this};
};

}  // namespace engine
