/*
 * Follows one room connection and keeps a chat client in step with it: joining a room signs in or
 * subscribes the room's channel, leaving or losing the room signs out. Update pumps the client,
 * whose answers come back through the listener methods, and OnGetMessages passes room lines to the
 * chat panel. Typed names take a second path: they are published to a channel named after the
 * player's own user id, and what comes back goes to a callback. Instance, chatClient and followed_
 * decide which copy is at work.
 */
#include "game/multiplayer/ChatController.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/net/Network.h"
#include "engine/net/NetworkClient.h"
#include "game/multiplayer/ChatInterface.h"
#include "game/multiplayer/OnlineSession.h"
#include "game/multiplayer/OnlineTexts.h"
#include "game/shell/ShellLinks.h"

namespace game {

using namespace engine;

Ref<ChatController> ChatController::Instance;

void ChatController::Awake() {
  // A controller given its own room connection is a client of its own (a second local player).
  if (roomClient) {
    chatClient.Reset(std::make_unique<ChatClient>(this));
    if (!Instance) Instance = this;
    return;
  }
  if (Instance && Instance.get() != this) return;  // a later copy stays inert
  Instance = this;
  chatClient.Reset(std::make_unique<ChatClient>(this));
}

void ChatController::Start() {
  NetworkClient* c = client();
  // An inert copy leaves here with followed_ unset, so Update can call Start again when it takes
  // over; a connection already followed is not subscribed twice.
  if (!c || !chatClient || followed_ == c) return;
  followed_ = c;
  // Already signed in (the title connects on every connection): only the room's channel is new.
  c->onJoinedRoom.Subscribe(this, [this] {
    if (isConnected())
      CheckConnection();
    else
      Connect();
  });
  c->onLeftRoom.Subscribe(this, [this] { Disconnect(); });
  c->onDisconnected.Subscribe(this, [this](DisconnectCause) { Disconnect(); });
  c->onPlayerEnteredRoom.Subscribe(
      this, [this](const NetPlayer& p) { SendNotification(p.nickName + " " + ShellLinks::Localize("OnJoined")); });
  c->onPlayerLeftRoom.Subscribe(
      this, [this](const NetPlayer& p) { SendNotification(p.nickName + " " + ShellLinks::Localize("OnLeft")); });
  // A game scene's controller starts inside the room the title's joined.
  if (c->InRoom()) Connect();
}

void ChatController::OnDestroy() {
  if (chatClient) {
    // The listener goes first, so that the disconnect cannot call back into a controller that is
    // being destroyed.
    chatClient->SetListener(nullptr);
    chatClient->Disconnect();
  }
  if (Instance.get() == this) Instance = nullptr;
}

NetworkClient* ChatController::client() const { return roomClient ? roomClient : Network::Current(); }

bool ChatController::InRoom() const {
  NetworkClient* c = client();
  return c && c->InRoom();
}

bool ChatController::isConnected() const { return chatClient && chatClient->CanChat(); }

void ChatController::SetServer(const std::string& host, uint16_t port) {
  if (chatClient) chatClient->SetServer(host, port);
}

void ChatController::Update() {
  // The scene that held the first one is gone: the inert copy takes over.
  if (!chatClient && !Instance) {
    Instance = this;
    chatClient.Reset(std::make_unique<ChatClient>(this));
    Start();
  }
  if (!chatClient) return;
  ChatState s = chatClient->State();
  if (s != ChatState::Disconnected && s != ChatState::Uninitialized) chatClient->Service();
}

void ChatController::OnApplicationPause(bool paused) {
  // Acts on resuming only, and not in the first second after launch: a resume reported at 0.4 s is
  // ignored, one at 30 s reconnects.
  if (paused || Time::realtimeSinceStartup() < 1.f) return;
  Reconnect();
}

void ChatController::LogState() const {
  if (!debug || !chatClient) return;
  Debug::Log(
      Str(chatClient->chatRegion(), " ", chatClient->PublicChannels().size(), " ", ChatStateName(chatClient->State())));
}

std::string ChatController::RoomChannel() const {
  NetworkClient* c = client();
  return c && c->room() ? c->room()->name : std::string();
}

void ChatController::Connect() {
  // Connecting already, or on the way out (a reconnect connects once that is done).
  if (!chatClient ||
      (chatClient->State() != ChatState::Disconnected && chatClient->State() != ChatState::Uninitialized))
    return;
  NetworkClient* c = client();
  if (!c || c->UserId().empty()) return;
  // Names the player's private channel from here on; OnGetMessages and OnSubscribed compare
  // channel names with it.
  userID = c->UserId();
  if (cloudRegion.empty()) cloudRegion = OnlineSession::region;
  const ServerAddress& server = OnlineSession::chatServer;
  // The session's chat server is used only while the client has port 0, so one set earlier stays.
  if (chatClient->serverPort() == 0 && server.valid()) chatClient->SetServer(server.host, server.chatPort);
  chatClient->SetChatRegion(ChatRegionFor(cloudRegion));
  LogState();
  chatClient->Connect(chatID, Application::version(), c->UserId(), c->ChatTicket());
  if (ChatInterface* panel = ChatInterface::Instance.get())
    panel->CleanUpChat();
  else if (debug)
    Debug::Log("instance is null");
}

void ChatController::Disconnect() {
  LogState();
  if (chatClient) chatClient->Disconnect(ChatDisconnectCause::DisconnectByClientLogic);
}

void ChatController::Reconnect() {
  StopRoutine(reconnectRoutine);
  reconnectRoutine = StartRoutine(ReconnectRoutine());
}

Routine ChatController::ReconnectRoutine() {
  if (!isConnected()) {
    Connect();
    co_return;
  }
  // Connect turns away a client that is still on its way out, so the routine waits frame by frame
  // for Disconnected before signing in again.
  Disconnect();
  while (chatClient && chatClient->State() != ChatState::Disconnected) co_await NextFrame();
  Connect();
}

void ChatController::SubscribeRoom() {
  std::string room = RoomChannel();
  // A channel already held is not asked for again, which lets CheckConnection run before each
  // message sent.
  if (room.empty() || !chatClient || chatClient->PublicChannels().count(room)) return;
  ChannelCreationOptions options;
  options.MaxSubscribers = kRoomSubscribers;
  options.PublishSubscribers = true;
  chatClient->Subscribe({room}, kHistory, options);
}

void ChatController::OnConnected() {
  std::vector<std::string> names;
  for (const auto& [name, channel] : chatClient->PublicChannels()) names.push_back(name);
  if (!names.empty()) chatClient->Unsubscribe(names);
  if (InRoom()) SubscribeRoom();
}

void ChatController::OnDisconnected() {
  if (debug) Debug::Log("Disconnected");
}

void ChatController::CheckConnection() {
  if (InRoom()) SubscribeRoom();
}

// Nothing is added to the panel here: a line appears when the chat client hands it to
// OnGetMessages.
void ChatController::SendMessage(const std::string& text) {
  CheckConnection();
  std::string room = RoomChannel();
  if (chatClient && !room.empty())
    chatClient->PublishMessage(room, OnlineTexts::Plain(text, OnlineTexts::kChatLineLimit));
}

void ChatController::SendMessageSelf(const std::string& text) {
  if (chatClient && !userID.empty()) chatClient->PublishMessage(userID, text);
}

void ChatController::SendNotification(const std::string& text) {
  NetworkClient* c = client();
  // Each client in the room can hear of a join or leave, but the master alone publishes it, so a
  // room of four gets one notice and not four.
  if (!c || !c->IsConnected() || !c->IsMasterClient()) return;
  SendMessage("sys" + text);
}

// Works in steps: ModerationRoutine gets the chat connected and the private channel subscribed,
// the stored action publishes the text there, and OnGetMessages gives what comes back to the
// callback. A new call replaces the callback and text still waiting.
void ChatController::ModerateString(const std::string& text, std::function<void(const std::string&)> callback) {
  onModerated = std::move(callback);
  onOwnChannelSubscribed = [this, text] { SendMessageSelf(text); };
  StopRoutine(moderationRoutine_);
  moderationRoutine_ = StartRoutine(ModerationRoutine());
}

Routine ChatController::ModerationRoutine() {
  while (chatClient && !isConnected()) {
    // Tried again on each frame while signed out, since Connect returns without effect until the
    // room connection has a user id.
    if (chatClient->State() == ChatState::Disconnected || chatClient->State() == ChatState::Uninitialized) Connect();
    co_await NextFrame();
  }
  if (!chatClient) co_return;
  ChannelCreationOptions options;
  options.MaxSubscribers = 1;
  // A channel already held answers no new subscription: publish at once.
  if (chatClient->PublicChannels().count(userID)) {
    if (auto action = std::move(onOwnChannelSubscribed)) {
      // A moved-from std::function has no specified content, so it is emptied by hand; doing that
      // before the call lets the action store a new one.
      onOwnChannelSubscribed = nullptr;
      action();
    }
    co_return;
  }
  chatClient->Subscribe({userID}, 0, options);
}

void ChatController::OnSubscribed(const std::vector<std::string>& channels, const std::vector<bool>& results) {
  if (debug) {
    std::string line = "Subscribed on:";
    for (size_t i = 0; i < channels.size(); ++i)
      line += "\n" + channels[i] + " success: " + (i < results.size() && results[i] ? "True" : "False");
    Debug::Log(line);
  }
  for (size_t i = 0; i < channels.size(); ++i) {
    const bool ok = i < results.size() && results[i];
    std::erase_if(pending_, [&](const std::pair<std::string, std::string>& p) {
      if (p.first != channels[i]) return false;
      if (ok && chatClient) chatClient->PublishMessage(p.first, p.second);
      return true;
    });
  }
  // Subscribing to the room's channel also ends up here; the waiting action runs only when the
  // player's own channel is in the list.
  if (!onOwnChannelSubscribed) return;
  for (const std::string& name : channels)
    if (name == userID) {
      auto action = std::move(onOwnChannelSubscribed);
      onOwnChannelSubscribed = nullptr;
      action();
      return;
    }
}

void ChatController::OnUnsubscribed(const std::vector<std::string>& channels) {
  if (!debug) return;
  std::string line = "Unsubscribed from:";
  for (const std::string& name : channels) line += "\n" + name;
  Debug::Log(line);
}

void ChatController::DebugReturn(const std::string& message) { Debug::Log(message); }

std::string ChatController::SenderName(const std::string& senderId) const {
  NetworkClient* c = client();
  if (c && c->room())
    for (const NetPlayer& p : c->room()->players)
      if (p.userId == senderId) return OnlineTexts::Plain(p.nickName, OnlineTexts::kNameLimit);
  return "Player";
}

bool ChatController::IsMasterId(const std::string& senderId) const {
  NetworkClient* c = client();
  // An empty sender id is refused first, or it would match a master whose userId is empty.
  if (!c || !c->room() || senderId.empty()) return false;
  const NetPlayer* master = c->room()->Player(c->room()->masterClientId);
  return master && master->userId == senderId;
}

void ChatController::OnGetMessages(const std::string& channelName, const std::vector<std::string>& senders,
                                   const std::vector<std::string>& messages) {
  if (channelName == userID) {
    for (const std::string& m : messages)
      if (onModerated) {
        auto callback = std::move(onModerated);
        // Cleared before the call, so a callback that starts another ModerateString keeps its new
        // callback. Of several messages at once, only the first is used.
        onModerated = nullptr;
        callback(m);
        break;
      }
    return;
  }
  std::string line;
  // Pairs are taken up to the shorter list: two senders with three messages deliver two lines.
  for (size_t i = 0; i < messages.size() && i < senders.size(); ++i) {
    if (debug) line += senders[i] + "=" + messages[i] + ", ";
    Deliver(senders[i], messages[i]);
  }
  if (debug) Debug::Log(line);
}

void ChatController::Deliver(const std::string& senderId, const std::string& text) {
  // Name and master flag are settled on arrival, because the sender may leave or the master change
  // while DeliverWhenReady waits for a panel.
  std::string name = SenderName(senderId);
  bool fromMaster = IsMasterId(senderId);
  if (ChatInterface* panel = ChatInterface::Instance.get())
    panel->CreateMessage(name, text, fromMaster);
  else
    StartRoutine(DeliverWhenReady(name, text, fromMaster));
}

// Takes its strings by value: the coroutine lives on across frames, after the references given to
// Deliver have ended.
Routine ChatController::DeliverWhenReady(std::string senderName, std::string text, bool fromMaster) {
  while (!ChatInterface::Instance) co_await NextFrame();
  ChatInterface::Instance->CreateMessage(senderName, text, fromMaster);
}

}  // namespace game
