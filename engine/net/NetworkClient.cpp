/*
 * Runs the client side of a room server connection as a state machine driven by Service. Receive
 * handles connection upkeep (Welcome, Pong, Batch, Goodbye) at once and queues the rest for
 * Dispatch, so a pause holds back room traffic without stalling the connection. Request methods
 * check the state, send an operation and return; the outcome arrives later as a message and is
 * reported through an event. The current room lives in room_ and actor_, and registry_ is told
 * when the room, its players or its master change.
 */
#include "engine/net/NetworkClient.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/net/EnetTransport.h"
#include "engine/scene/TemplateRegistry.h"

namespace engine {

using proto::Op;

// Networked objects are built from the registered templates unless a test or tool swaps the builder.
std::function<GameObject*(const std::string&, const Vector3&, const Quaternion&)> NetworkClient::instantiateTemplate =
    [](const std::string& path, const Vector3& position, const Quaternion& rotation) {
      return ::engine::Instantiate(path, position, rotation);
    };

const char* ClientStateName(ClientState state) {
  switch (state) {
    case ClientState::Disconnected:
      return "Disconnected";
    case ClientState::ConnectingToMaster:
      return "ConnectingToMaster";
    case ClientState::ConnectedToMaster:
      return "ConnectedToMaster";
    case ClientState::JoinedLobby:
      return "JoinedLobby";
    case ClientState::Joining:
      return "Joining";
    case ClientState::Joined:
      return "Joined";
    case ClientState::Leaving:
      return "Leaving";
    case ClientState::Disconnecting:
      return "Disconnecting";
  }
  return "Disconnected";
}

// The pointer refers into players, so it is good only until that list changes.
const NetPlayer* CurrentRoom::Player(int actor) const {
  for (auto& p : players)
    if (p.actorNumber == actor) return &p;
  return nullptr;
}

NetworkClient::NetworkClient() = default;

NetworkClient::~NetworkClient() {
  // Teardown does not go through EndConnection, so onLeftRoom and onDisconnected are not invoked
  // from here.
  registry_.DetachAll();
  if (transport_) {
    if (peer_ != kNoPeer) transport_->DisconnectPeer(peer_);
    transport_->Service(0);
    transport_->Close();
  }
}

double NetworkClient::Now() const {
  // An injected clock_ replaces real time. The steady clock does not jump when the wall clock is
  // set, but its epoch is arbitrary, so its values are useful only as differences or with
  // serverOffset_ added.
  if (clock_) return clock_();
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

bool NetworkClient::IsConnected() const {
  // Joining and Leaving count as connected; the span runs from the Welcome to the end of the
  // connection.
  return state_ != ClientState::Disconnected && state_ != ClientState::ConnectingToMaster &&
         state_ != ClientState::Disconnecting;
}

NetPlayer NetworkClient::LocalPlayer() const {
  NetPlayer p;
  p.actorNumber = actor_;
  p.nickName = nickName_;
  p.userId = userId_;
  p.isLocal = true;
  p.isMasterClient = IsMasterClient();
  return p;
}

NetPlayer NetworkClient::PlayerOrEmpty(int actor) const {
  // An actor missing from the list still yields a player with its number filled in, so events have
  // something to pass on.
  if (const NetPlayer* p = room_.Player(actor)) return *p;
  NetPlayer empty;
  empty.actorNumber = actor;
  return empty;
}

double NetworkClient::ServerTime() const { return Now() + serverOffset_; }

bool NetworkClient::Connect(const std::string& address, uint16_t port) {
  return Connect(std::make_unique<EnetTransport>(), address, port);
}

bool NetworkClient::Connect(std::unique_ptr<Transport> transport, const std::string& address, uint16_t port) {
  // On refusal the passed transport is destroyed with the parameter and a running connection is
  // left alone.
  if (state_ != ClientState::Disconnected || !transport) return false;
  transport_ = std::move(transport);
  welcomed_ = false;
  cause_ = DisconnectCause::None;
  state_ = ClientState::ConnectingToMaster;
  // Both times start afresh, so the timeouts in Service measure this attempt and not an earlier
  // connection.
  connectStarted_ = lastHeard_ = Now();
  peer_ = transport_->Connect(address, port);
  if (peer_ == kNoPeer) {
    // This invokes onDisconnected before Connect returns false.
    EndConnection(DisconnectCause::ExceptionOnConnect);
    return false;
  }
  return true;
}

void NetworkClient::Disconnect() {
  if (state_ == ClientState::Disconnected) return;
  state_ = ClientState::Disconnecting;
  EndConnection(DisconnectCause::DisconnectByClientLogic);
}

void NetworkClient::EndConnection(DisconnectCause cause) {
  // Without a transport the connection has already ended, so a second call raises no further
  // events.
  if (!transport_) return;
  // Disconnect has already overwritten the state, so in that case a non-zero actor_ shows that a
  // room was held. This must be worked out before ForgetRoom sets actor_ to 0.
  const bool wasInRoom = state_ == ClientState::Joined || (state_ == ClientState::Disconnecting && actor_ != 0);
  if (peer_ != kNoPeer) transport_->DisconnectPeer(peer_);
  transport_->Service(0);
  transport_->Close();
  // Kept until Service's loop is done with it; an empty host is harmless.
  retired_.push_back(std::move(transport_));
  peer_ = kNoPeer;
  welcomed_ = false;
  chatTicket_.clear();
  queue_.clear();
  registry_.SettleCallsBeforeJoin(false);
  cause_ = cause;
  state_ = ClientState::Disconnected;
  if (actor_ != 0) ForgetRoom();
  roomList_.clear();
  countOfRooms_ = -1;
  if (wasInRoom) onLeftRoom.Invoke();
  Debug::Log(Str("[Net]: disconnected: ", DisconnectCauseName(cause)));
  // Invoked last, with the state already Disconnected and transport_ empty, so a handler can call
  // Connect straight away.
  onDisconnected.Invoke(cause);
}

void NetworkClient::Send(const NetWriter& w, NetChannel channel) {
  // Without a peer the message is dropped silently. A request method that returns true therefore
  // says that the state allowed the request, not that it was delivered.
  if (transport_ && peer_ != kNoPeer) transport_->Send(peer_, channel, w.bytes());
}

namespace {
NetWriter Op0(Op op) {
  NetWriter w;
  w.U8(static_cast<uint8_t>(op));
  return w;
}
}  // namespace

void NetworkClient::Service() {
  if (!transport_) {
    // Frees transports whose connection ended outside the polling loop, for example through
    // Disconnect.
    retired_.clear();
    return;
  }
  transport_->Service(0);
  TransportEvent ev;
  // transport_ is tested on each turn because handling an event can end the connection and leave
  // it empty.
  while (transport_ && transport_->Poll(ev)) {
    switch (ev.type) {
      case TransportEvent::Type::Connected: {
        // A transport link alone does not make the client connected; that takes the server's
        // Welcome.
        NetWriter w = Op0(Op::Hello);
        w.U16(proto::kVersion);
        w.Str(nickName_);
        Send(w);
        break;
      }
      case TransportEvent::Type::Disconnected:
        EndConnection(welcomed_ ? DisconnectCause::ClientTimeout : DisconnectCause::ExceptionOnConnect);
        break;
      case TransportEvent::Type::Received:
        Receive(ev.data, ev.channel);
        break;
    }
  }
  retired_.clear();
  if (!transport_) return;
  const double now = Now();
  // Until the Welcome the limit runs from the start of the attempt, whatever else arrives; after
  // it, from the last message with a readable header.
  if (!welcomed_ && now - connectStarted_ > timeout) return EndConnection(DisconnectCause::ExceptionOnConnect);
  if (welcomed_ && now - lastHeard_ > timeout) return EndConnection(DisconnectCause::ClientTimeout);
  if (welcomed_ && now - lastPing_ >= pingInterval) {
    lastPing_ = now;
    NetWriter w = Op0(Op::Ping);
    w.F64(now);
    Send(w);
  }
  DispatchQueued();
  // Streams are written after dispatch, so they follow the changes just received, and the room is
  // checked at this point because a dispatched message may have ended it.
  if (InRoom()) registry_.WriteStreams();
  if (transport_) transport_->Service(0);
}

void NetworkClient::Receive(const std::vector<uint8_t>& data, NetChannel channel) {
  NetReader r(data);
  const Op op = static_cast<Op>(r.U8());
  // The sender is not needed here but must be read to reach the server time behind it. Dispatch
  // parses the same header again from the stored bytes.
  r.I32();
  const double serverTime = r.F64();
  if (!r.ok()) {
    ++droppedMessages;
    return;
  }
  const double now = Now();
  // A readable header is enough as a sign of life, even if the body turns out to be malformed.
  lastHeard_ = now;
  switch (op) {
    case Op::Welcome: {
      std::string id = r.Str();
      const int maxViews = r.I32();
      // The ticket is optional: a Welcome that ends after the view limit is accepted and gives an
      // empty one.
      std::string ticket = r.ok() && !r.AtEnd() ? r.Str() : std::string();
      if (!r.ok()) break;
      userId_ = std::move(id);
      chatTicket_ = std::move(ticket);
      registry_.SetRoomViewLimit(maxViews);
      welcomed_ = true;
      // A first estimate that ignores travel time; an accepted Pong replaces it.
      serverOffset_ = serverTime - now;
      state_ = ClientState::ConnectedToMaster;
      onConnectedToMaster.Invoke();
      return;
    }
    case Op::Pong: {
      const double sent = r.F64();
      if (!r.ok()) break;
      // Our own time echoed: anything not between a minute ago and now is not ours.
      if (!std::isfinite(sent) || !std::isfinite(serverTime) || sent > now || now - sent > 60.0) break;
      // Only finite times get here. A NaN compares false with everything, so the range test alone
      // would have let it through.
      roundTripMs_ = static_cast<int>((now - sent) * 1000.0);
      // Assumes the reply took half the round trip. With sent 10.0, now 10.25 and serverTime
      // 500.0, the round trip is 250 ms and the offset 489.875, so ServerTime gives 500.125 at
      // this moment.
      serverOffset_ = serverTime + (now - sent) / 2 - now;
      return;
    }
    case Op::Batch: {
      const uint32_t n = r.U32();
      // The count comes from the wire, so a failed read also ends the loop. Messages unpacked
      // before the failure have been handled by then, and the batch as a whole adds one to the
      // drop count.
      for (uint32_t i = 0; i < n && r.ok(); ++i) {
        auto inner = r.Blob();
        // Nested batches are not part of the protocol.
        if (r.ok() && !inner.empty() && inner[0] != static_cast<uint8_t>(Op::Batch)) Receive(inner, channel);
      }
      if (!r.ok()) break;
      return;
    }
    case Op::Goodbye: {
      const auto cause = static_cast<DisconnectCause>(r.U8());
      if (!r.ok()) break;
      EndConnection(cause);
      return;
    }
    default:
      // The whole message is copied, header included, and kept in order of arrival. Unknown
      // operations land here too and are counted as dropped only when Dispatch finds no taker.
      queue_.push_back({channel, data});
      return;
  }
  ++droppedMessages;
}

void NetworkClient::ResumeDispatch() {
  dispatchPaused_ = false;
  // Held messages run now rather than at the next Service. Inside a handler this call returns at
  // once and the outer loop carries on.
  DispatchQueued();
}

void NetworkClient::DispatchQueued() {
  // A handler can get back here through ResumeDispatch; the guard keeps messages from being
  // handled inside one another.
  if (dispatching_) return;
  dispatching_ = true;
  // The conditions are tested before each message because a handler may pause dispatch or
  // disconnect.
  while (!queue_.empty() && !dispatchPaused_ && transport_) {
    Incoming m = std::move(queue_.front());
    // Removed before it is handled, because a handler that disconnects clears queue_, and a
    // message that throws must not run again.
    queue_.pop_front();
    try {
      Dispatch(m);
    } catch (const std::exception& e) {
      Debug::LogException(e);
    }
  }
  dispatching_ = false;
}

void NetworkClient::SetNickName(const std::string& name) {
  nickName_ = name.substr(0, proto::kMaxNameLength);
  // The local entry in the player list changes at once, without waiting for the server.
  if (NetPlayer* p = const_cast<NetPlayer*>(room_.Player(actor_))) p->nickName = nickName_;
  if (!welcomed_) return;
  NetWriter w = Op0(Op::SetNickname);
  w.Str(nickName_);
  Send(w);
}

bool NetworkClient::JoinLobby() {
  if (state_ != ClientState::ConnectedToMaster) return false;
  Send(Op0(Op::JoinLobby));
  // The state changes only when the server's JoinedLobby message is dispatched.
  return true;
}

bool NetworkClient::LeaveLobby() {
  if (state_ != ClientState::JoinedLobby) return false;
  Send(Op0(Op::LeaveLobby));
  return true;
}

bool NetworkClient::CreateRoom(const std::string& name, const RoomOptions& options) {
  if (state_ != ClientState::ConnectedToMaster && state_ != ClientState::JoinedLobby) return false;
  NetWriter w = Op0(Op::CreateRoom);
  w.Str(name);
  // The limit travels as one byte: 300 is sent as 255 and -5 as 0.
  w.U8(static_cast<uint8_t>(std::clamp(options.maxPlayers, 0, 255)));
  w.Bool(options.isOpen);
  w.Bool(options.isVisible);
  WriteProperties(w, options.customProperties);
  w.Value(NetValue(options.propertiesListedInLobby));
  Send(w);
  // Must be saved before the state is overwritten; HandleOpFailed uses it to go back to where the
  // attempt began. The Joining state then makes further create or join calls return false.
  lobbyBeforeJoin_ = state_ == ClientState::JoinedLobby;
  state_ = ClientState::Joining;
  return true;
}

bool NetworkClient::JoinRoom(const std::string& name, const std::string& password) {
  if (state_ != ClientState::ConnectedToMaster && state_ != ClientState::JoinedLobby) return false;
  NetWriter w = Op0(Op::JoinRoom);
  w.Str(name);
  // With no password the message simply ends after the name.
  if (!password.empty()) w.Str(password);
  Send(w);
  lobbyBeforeJoin_ = state_ == ClientState::JoinedLobby;
  state_ = ClientState::Joining;
  return true;
}

bool NetworkClient::JoinRandomRoom() {
  if (state_ != ClientState::ConnectedToMaster && state_ != ClientState::JoinedLobby) return false;
  Send(Op0(Op::JoinRandomRoom));
  lobbyBeforeJoin_ = state_ == ClientState::JoinedLobby;
  state_ = ClientState::Joining;
  return true;
}

bool NetworkClient::LeaveRoom() {
  if (!InRoom()) return false;
  Send(Op0(Op::LeaveRoom));
  // The room data stays until LeftRoom is dispatched or the connection ends; either way ForgetRoom
  // clears it.
  state_ = ClientState::Leaving;
  return true;
}

bool NetworkClient::SetRoomProperties(const NetProperties& changes) {
  if (!InRoom()) return false;
  NetWriter w = Op0(Op::SetRoomProperties);
  WriteProperties(w, changes);
  // room_ is not touched here; the change is applied when a RoomProperties message is dispatched.
  Send(w);
  return true;
}

bool NetworkClient::SetRoomFlags(bool isOpen, bool isVisible) {
  if (!IsMasterClient()) return false;
  NetWriter w = Op0(Op::SetRoomFlags);
  w.Bool(isOpen);
  w.Bool(isVisible);
  Send(w);
  return true;
}

bool NetworkClient::KickPlayer(const std::string& userId) {
  if (!IsMasterClient()) return false;
  NetWriter w = Op0(Op::KickPlayer);
  w.Str(userId);
  Send(w);
  return true;
}

namespace {
NetPlayer ReadPlayer(NetReader& r) {
  NetPlayer p;
  p.actorNumber = r.I32();
  p.nickName = r.Str();
  p.userId = r.Str();
  return p;
}
}  // namespace

void NetworkClient::HandleJoined(NetReader& r) {
  const bool created = r.Bool();
  const int actor = r.I32();
  // Everything is parsed into a local room and committed only after the checks, so a malformed
  // entry leaves room_ and actor_ as they were.
  CurrentRoom room;
  room.name = r.Str();
  room.maxPlayers = r.U8();
  room.isOpen = r.Bool();
  room.isVisible = r.Bool();
  ReadProperties(r, room.customProperties);
  NetValue keys;
  r.Value(keys);
  // A value of another kind, null included, leaves the list empty.
  if (auto* k = keys.As<std::vector<std::string>>()) room.propertiesListedInLobby = *k;
  room.masterClientId = r.I32();
  const uint32_t n = r.U32();
  // The claimed count is not relied on: reading stops at the first failed read or after 256
  // players.
  for (uint32_t i = 0; i < n && r.ok() && i < 256; ++i) room.players.push_back(ReadPlayer(r));
  // Zero is excluded because actor_ uses it to mean that there is no room.
  auto actorOk = [](int a) { return a > 0 && a <= proto::kMaxActorNumber; };
  if (r.ok() && (!actorOk(actor) || !actorOk(room.masterClientId))) r.Fail("actor number out of range");
  for (auto& p : room.players)
    if (r.ok() && !actorOk(p.actorNumber)) r.Fail("actor number out of range");
  if (!r.ok()) {
    Debug::LogWarning(Str("[Net]: dropped a malformed room entry: ", r.error()));
    ++droppedMessages;
    return;
  }
  for (auto& p : room.players) {
    // These flags are not read by ReadPlayer, so they are derived from the two actor numbers.
    p.isLocal = p.actorNumber == actor;
    p.isMasterClient = p.actorNumber == room.masterClientId;
  }
  room_ = std::move(room);
  actor_ = actor;
  state_ = ClientState::Joined;
  // Room, actor and state are in place before the registry and the event handlers run, so both can
  // rely on them.
  registry_.RoomEntered();
  if (created) onCreatedRoom.Invoke();
  onJoinedRoom.Invoke();
  registry_.SettleCallsBeforeJoin(true);
}

void NetworkClient::ForgetRoom() {
  // The registry is told first, while actor_ and room_ still describe the room being left.
  registry_.RoomForgotten();
  actor_ = 0;
  room_ = CurrentRoom{};
}

bool NetworkClient::HandleRoomList(NetReader& r) {
  std::vector<RoomInfo> list;
  const uint32_t n = r.U32();
  for (uint32_t i = 0; i < n && r.ok() && i < 100000; ++i) {
    RoomInfo info;
    info.name = r.Str();
    info.playerCount = r.U8();
    info.maxPlayers = r.U8();
    info.isOpen = r.Bool();
    ReadProperties(r, info.customProperties);
    list.push_back(std::move(info));
  }
  // Nothing is merged until the whole message has been read, so a truncated one leaves roomList_
  // unchanged.
  if (!r.ok()) return false;
  for (const auto& changed : list) {
    auto known =
        std::find_if(roomList_.begin(), roomList_.end(), [&](const RoomInfo& k) { return k.name == changed.name; });
    // The message holds changes, and a limit of 0 marks a removed room. With A and B known, an
    // update of B with limit 0 and C with limit 4 leaves A and C.
    if (changed.maxPlayers == 0) {
      if (known != roomList_.end()) roomList_.erase(known);
    } else if (known != roomList_.end()) {
      *known = changed;
    } else {
      roomList_.push_back(changed);
    }
  }
  // Listeners get the changes, removals included, rather than the merged list.
  onRoomListUpdate.Invoke(list);
  return true;
}

bool NetworkClient::HandleOpFailed(NetReader& r) {
  const auto failedOp = static_cast<Op>(r.U8());
  const auto code = static_cast<RoomError>(r.U16());
  std::string text = r.Str();
  if (!r.ok()) return false;
  const bool joinOp = failedOp == Op::CreateRoom || failedOp == Op::JoinRoom || failedOp == Op::JoinRandomRoom;
  if (joinOp && state_ == ClientState::Joining) {
    // A failed JoinRoom sent from the lobby returns to JoinedLobby. This happens before the events
    // below, so a handler for a failed random join can call CreateRoom at once.
    state_ = lobbyBeforeJoin_ ? ClientState::JoinedLobby : ClientState::ConnectedToMaster;
    registry_.SettleCallsBeforeJoin(false);
  }
  if (failedOp == Op::CreateRoom) onCreateRoomFailed.Invoke(code, text);
  if (failedOp == Op::JoinRoom) onJoinRoomFailed.Invoke(code, text);
  if (failedOp == Op::JoinRandomRoom) onJoinRandomFailed.Invoke(code, text);
  if (!joinOp) {
    Debug::LogWarning(Str("[Net]: the server refused operation ", int(failedOp), ": ", text));
    onOperationRefused.Invoke(failedOp, code, text);
  }
  return true;
}

void NetworkClient::Dispatch(const Incoming& message) {
  NetReader r(message.data);
  const Op op = static_cast<Op>(r.U8());
  NetMessageInfo info;
  info.sender = r.I32();
  info.serverTime = r.F64();
  // In this switch a return means the message was handled, while a break counts it as dropped.
  switch (op) {
    case Op::JoinedLobby:
      state_ = ClientState::JoinedLobby;
      // Later RoomList messages are merged into this list, so entries from an earlier lobby visit
      // have to go first.
      roomList_.clear();
      onJoinedLobby.Invoke();
      return;
    case Op::LeftLobby:
      state_ = ClientState::ConnectedToMaster;
      onLeftLobby.Invoke();
      return;
    case Op::RoomList:
      if (!HandleRoomList(r)) break;
      return;
    case Op::LobbyStats: {
      const uint32_t online = r.U32(), inRooms = r.U32(), rooms = r.U32();
      if (!r.ok()) break;
      countOfPlayers_ = static_cast<int>(online);
      countOfPlayersInRooms_ = static_cast<int>(inRooms);
      countOfRooms_ = static_cast<int>(rooms);
      return;
    }
    case Op::OpFailed:
      if (!HandleOpFailed(r)) break;
      return;
    case Op::JoinedRoom:
      return HandleJoined(r);
    case Op::LeftRoom:
      ForgetRoom();
      state_ = ClientState::ConnectedToMaster;
      onLeftRoom.Invoke();
      return;
    case Op::PlayerEntered: {
      NetPlayer p = ReadPlayer(r);
      if (!r.ok() || !InRoom() || p.actorNumber <= 0 || p.actorNumber > proto::kMaxActorNumber ||
          room_.Player(p.actorNumber))
        break;
      // Inserting before the first higher number keeps an ascending list ascending: 5 joining 1,
      // 3, 7 gives 1, 3, 5, 7. A number already present was rejected above.
      auto at = std::find_if(room_.players.begin(), room_.players.end(),
                             [&](const NetPlayer& q) { return q.actorNumber > p.actorNumber; });
      room_.players.insert(at, p);
      registry_.PlayerEntered();
      onPlayerEnteredRoom.Invoke(p);
      return;
    }
    case Op::PlayerLeft: {
      const int actor = r.I32();
      if (!r.ok() || !InRoom()) break;
      // Copied before the erase, because the event still needs the name and ids of the player who
      // left.
      NetPlayer gone = PlayerOrEmpty(actor);
      std::erase_if(room_.players, [&](const NetPlayer& q) { return q.actorNumber == actor; });
      registry_.PlayerLeft(actor);
      onPlayerLeftRoom.Invoke(gone);
      registry_.RefreshControllers();
      return;
    }
    case Op::MasterSwitched: {
      const int actor = r.I32();
      if (!r.ok() || !InRoom() || actor <= 0 || actor > proto::kMaxActorNumber) break;
      // The master is stored twice, as the room's id and as a flag on each player, and both must
      // change together.
      room_.masterClientId = actor;
      for (auto& p : room_.players) p.isMasterClient = p.actorNumber == actor;
      onMasterClientSwitched.Invoke(PlayerOrEmpty(actor));
      registry_.RefreshControllers();
      return;
    }
    case Op::NicknameChanged: {
      const int actor = r.I32();
      std::string nick = r.Str();
      if (!r.ok()) break;
      for (auto& p : room_.players)
        if (p.actorNumber == actor) p.nickName = nick;
      return;
    }
    case Op::RoomProperties: {
      NetProperties changes;
      ReadProperties(r, changes);
      if (!r.ok() || !InRoom()) break;
      for (auto& [k, v] : changes) {
        // A null value deletes its key: {a: 1, b: 2} changed by {a: null, c: 3} becomes {b: 2, c:
        // 3}. The event passes on the changes with their nulls, so listeners can see deletions.
        if (v.isNull()) {
          room_.customProperties.erase(k);
        } else {
          room_.customProperties[k] = v;
        }
      }
      onRoomPropertiesUpdate.Invoke(changes);
      return;
    }
    case Op::RoomFlags: {
      const bool open = r.Bool(), visible = r.Bool();
      if (!r.ok()) break;
      room_.isOpen = open;
      room_.isVisible = visible;
      return;
    }
    default:
      // Objects, calls, streams and owners.
      if (registry_.Dispatch(op, r, info)) return;
      break;
  }
  ++droppedMessages;
}

}  // namespace engine
