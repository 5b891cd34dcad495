#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/net/chat/ChatClient.h"

namespace engine {
class NetworkClient;
struct NetPlayer;
}  // namespace engine

namespace game {

// The chat connection of one controller; a cloned controller starts without one.
class ChatClientSlot {
 public:
  ChatClientSlot() = default;
  ChatClientSlot(const ChatClientSlot&) {}
  ChatClientSlot& operator=(const ChatClientSlot&) { return *this; }
  engine::ChatClient* get() const { return ptr_.get(); }
  engine::ChatClient* operator->() const { return ptr_.get(); }
  explicit operator bool() const { return ptr_ != nullptr; }
  void Reset(std::unique_ptr<engine::ChatClient> p) { ptr_ = std::move(p); }

 private:
  std::unique_ptr<engine::ChatClient> ptr_;
};

// The game's client of the chat service: the room's channel, the master's join and leave notices,
// and the moderation of typed names through the player's private channel. It signs in with the room
// connection's user id and ticket; senders are shown by the nickname the room lists for their id.
class ChatController : public engine::Behaviour, public engine::ChatClientListener {
  TINKER_COMPONENT(ChatController)
 public:
  static engine::Ref<ChatController> Instance;
  static constexpr int kHistory = 25;
  static constexpr int kRoomSubscribers = 8;

  std::string chatID = "tinker";
  ChatClientSlot chatClient;
  bool debug = false;
  std::string userID;
  // The room server's region; the chat region follows it.
  std::string cloudRegion;
  std::function<void(const std::string&)> onModerated;
  std::function<void()> onOwnChannelSubscribed;
  engine::RoutineHandle reconnectRoutine;
  // The room connection it follows; unset, the game's own.
  engine::NetworkClient* roomClient = nullptr;

  engine::NetworkClient* client() const;
  bool InRoom() const;
  bool isConnected() const;
  // Where the chat server is; the online menu sets it when it connects to a room server.
  void SetServer(const std::string& host, uint16_t port);

  void Connect();
  void Disconnect();
  void Reconnect();
  void ModerateString(const std::string& text, std::function<void(const std::string&)> callback);
  void SendMessage(const std::string& text);
  void SendMessageSelf(const std::string& text);
  void SendNotification(const std::string& text);
  void CheckConnection();
  // The name a sender's user id stands for in the current room; "Player" when it is not there.
  std::string SenderName(const std::string& senderId) const;
  bool IsMasterId(const std::string& senderId) const;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;

  void DebugReturn(const std::string& message) override;
  void OnConnected() override;
  void OnDisconnected() override;
  void OnGetMessages(const std::string& channelName, const std::vector<std::string>& senders,
                     const std::vector<std::string>& messages) override;
  void OnSubscribed(const std::vector<std::string>& channels, const std::vector<bool>& results) override;
  void OnUnsubscribed(const std::vector<std::string>& channels) override;

 private:
  std::string RoomChannel() const;
  void SubscribeRoom();
  void LogState() const;
  void Deliver(const std::string& senderId, const std::string& text);
  engine::Routine ReconnectRoutine();
  engine::Routine ModerationRoutine();
  engine::Routine DeliverWhenReady(std::string senderName, std::string text, bool fromMaster);

  static constexpr size_t kPendingLimit = 8;
  engine::NetworkClient* followed_ = nullptr;
  // Room lines waiting for their channel's subscription: (channel, text).
  std::vector<std::pair<std::string, std::string>> pending_;
  engine::RoutineHandle moderationRoutine_;
};

}  // namespace game
