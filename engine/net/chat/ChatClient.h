#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/net/Transport.h"

namespace engine {

enum class ChatState {
  Uninitialized,
  Disconnected,
  ConnectingToFrontEnd,
  ConnectedToFrontEnd,
  Disconnecting,
};
const char* ChatStateName(ChatState state);

enum class ChatDisconnectCause {
  None,
  DisconnectByClientLogic,
  DisconnectByServerLogic,
  ServerTimeout,
  ExceptionOnConnect,
  InvalidAuthentication,
  MaxCcuReached,
};
const char* ChatDisconnectCauseName(ChatDisconnectCause cause);

// Options that take effect only when the subscription creates the channel.
struct ChannelCreationOptions {
  int MaxSubscribers = 0;  // 0: no limit beyond the server's
  bool PublishSubscribers = false;
};

// What the client knows of one subscribed channel: its received messages, oldest first.
struct ChatChannel {
  std::string Name;
  std::vector<std::string> Senders;
  std::vector<std::string> Messages;
  std::vector<std::string> Subscribers;
};

// The game's side of the chat connection: every callback arrives inside Service().
class ChatClientListener {
 public:
  virtual ~ChatClientListener() = default;
  virtual void DebugReturn(const std::string& /*message*/) {}
  virtual void OnDisconnected() {}
  virtual void OnConnected() {}
  virtual void OnChatStateChange(ChatState /*state*/) {}
  virtual void OnGetMessages(const std::string& /*channelName*/, const std::vector<std::string>& /*senders*/,
                             const std::vector<std::string>& /*messages*/) {}
  virtual void OnPrivateMessage(const std::string& /*sender*/, const std::string& /*message*/,
                                const std::string& /*channelName*/) {}
  virtual void OnSubscribed(const std::vector<std::string>& /*channels*/, const std::vector<bool>& /*results*/) {}
  virtual void OnUnsubscribed(const std::vector<std::string>& /*channels*/) {}
  virtual void OnUserSubscribed(const std::string& /*channel*/, const std::string& /*user*/) {}
  virtual void OnUserUnsubscribed(const std::string& /*channel*/, const std::string& /*user*/) {}
};

// Chat region for a room server's cloud region: upper case, and "RU" or "RU/*" become "EU".
std::string ChatRegionFor(const std::string& cloudRegion);

// Client of the chat service: its own connection, independent of the room connection.
class ChatClient {
 public:
  using TransportFactory = std::function<std::unique_ptr<Transport>()>;

  // The listener must outlive the client (or be cleared with SetListener(nullptr)).
  explicit ChatClient(ChatClientListener* listener, TransportFactory factory = nullptr);
  ~ChatClient();
  ChatClient(const ChatClient&) = delete;
  ChatClient& operator=(const ChatClient&) = delete;

  void SetListener(ChatClientListener* listener) { listener_ = listener; }
  // The chat server's address; Connect uses it.
  void SetServer(const std::string& address, uint16_t port);
  const std::string& serverAddress() const { return address_; }
  uint16_t serverPort() const { return port_; }
  void SetChatRegion(const std::string& region) { region_ = region; }
  const std::string& chatRegion() const { return region_; }

  // userId is the room connection's UserId and ticket its ChatTicket (NetworkClient); a server that
  // checks identities refuses any other pair. The ticket is sent only to the chat server.
  bool Connect(const std::string& appId, const std::string& appVersion, const std::string& userId,
               const std::string& ticket = {});
  void Disconnect(ChatDisconnectCause cause = ChatDisconnectCause::DisconnectByClientLogic);
  // Sends and receives; callbacks run inside.
  void Service();

  ChatState State() const { return state_; }
  bool CanChat() const { return state_ == ChatState::ConnectedToFrontEnd; }
  ChatDisconnectCause DisconnectedCause() const { return cause_; }
  const std::string& UserId() const { return userId_; }

  // False when not connected or the request is not well formed; results come in OnSubscribed.
  bool Subscribe(const std::vector<std::string>& channels, int messagesFromHistory = 0,
                 const ChannelCreationOptions& options = {});
  bool Unsubscribe(const std::vector<std::string>& channels);
  bool PublishMessage(const std::string& channelName, const std::string& message);
  bool SendPrivateMessage(const std::string& target, const std::string& message);

  const std::map<std::string, ChatChannel>& PublicChannels() const { return channels_; }
  bool TryGetChannel(const std::string& name, const ChatChannel*& channel) const;

 private:
  void SetState(ChatState s);
  bool SendOp(const std::vector<uint8_t>& bytes);
  void Handle(const std::vector<uint8_t>& data);
  void Lost(ChatDisconnectCause cause);

  ChatClientListener* listener_;
  TransportFactory factory_;
  std::unique_ptr<Transport> transport_;
  PeerId peer_ = kNoPeer;
  std::string address_ = "127.0.0.1";
  uint16_t port_ = 0;
  std::string region_;
  std::string appId_, appVersion_, userId_, ticket_;
  ChatState state_ = ChatState::Uninitialized;
  ChatDisconnectCause cause_ = ChatDisconnectCause::None;
  bool helloPending_ = false;
  std::map<std::string, ChatChannel> channels_;
};

}  // namespace engine
