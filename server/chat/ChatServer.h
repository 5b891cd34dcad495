#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/net/NetCodec.h"
#include "engine/net/Transport.h"
#include "server/chat/WordFilter.h"

namespace server {

struct ChatServerSettings {
  std::string applicationId;  // empty: any application may connect
  int maxConnections = 256;
  int maxHistory = 100;       // messages a channel keeps for late subscribers
  int maxSubscriptions = 32;  // channels one connection may hold
  size_t maxMessageLength = 500;
  int messagesPerSecond = 20;  // publishes and private messages per connection
  WordFilter words;
};

enum class ChannelAccess { Open, Allowed, Refused };

// What the chat server asks of the room side, which knows who is who. Without verify every user id
// is taken as the client gives it and every channel is open.
struct ChatIdentityCheck {
  // True when the ticket is the one the room server gave the player with that user id.
  std::function<bool(const std::string& userId, const std::string& ticket)> verify;
  // Who may hold a channel, beyond the chat server's own rule that a signed-in user's id names a
  // channel for that user alone; for instance a room's channel is for its current members.
  std::function<ChannelAccess(const std::string& channel, const std::string& userId)> channelAccess;
};

// The chat service: channels with history and subscriber limits, publishing, private messages.
// The sender of every message is the user id its connection signed in with. Single-threaded: call
// Service from one thread.
class ChatServer {
 public:
  explicit ChatServer(std::unique_ptr<engine::Transport> transport, ChatServerSettings settings = {});
  ~ChatServer();

  bool Start(const std::string& address, uint16_t port);
  void Stop();
  uint16_t port() const { return transport_ ? transport_->localPort() : 0; }
  // Why the last Start failed, or empty.
  const std::string& startError() const { return startError_; }
  void Service(int timeoutMs = 0);

  ChatServerSettings& settings() { return settings_; }
  size_t connectionCount() const { return clients_.size(); }
  size_t channelCount() const { return channels_.size(); }
  uint64_t droppedMessages() const { return dropped_; }
  void SetIdentityCheck(ChatIdentityCheck check) { identity_ = std::move(check); }
  // Seconds; a test may drive the rate limit with its own clock.
  void SetClock(std::function<double()> clock) { clock_ = std::move(clock); }

 private:
  std::string startError_;
  struct Client {
    engine::PeerId peer = engine::kNoPeer;
    bool signedIn = false;
    std::string userId, appVersion, region;
    std::set<std::string> channels;
    double windowStart = 0;
    int windowCount = 0;
  };
  struct Message {
    std::string sender, text;
  };
  struct Channel {
    std::string name;
    int maxSubscribers = 0;
    bool publishSubscribers = false;
    std::vector<engine::PeerId> subscribers;  // in order of subscription
    std::vector<Message> history;
  };

  void OnConnected(engine::PeerId peer);
  void OnDisconnected(engine::PeerId peer);
  void OnReceived(engine::PeerId peer, const std::vector<uint8_t>& data);
  void HandleHello(Client& c, engine::NetReader& r);
  void HandleSubscribe(Client& c, engine::NetReader& r);
  void HandleUnsubscribe(Client& c, engine::NetReader& r);
  void HandlePublish(Client& c, engine::NetReader& r);
  void HandlePrivate(Client& c, engine::NetReader& r);
  bool Unsubscribe(Client& c, const std::string& channel);
  bool MayHold(const Client& c, const std::string& channel) const;
  // Drops, with notice, the subscribers of a channel who may no longer hold it.
  void Prune(const std::string& channel);
  void Forget(engine::PeerId peer);
  bool WithinRate(Client& c);
  void Fail(Client& c, uint8_t op, const std::string& message);
  void Send(engine::PeerId peer, const std::vector<uint8_t>& bytes);
  double Now() const;

  std::unique_ptr<engine::Transport> transport_;
  ChatServerSettings settings_;
  std::unordered_map<engine::PeerId, Client> clients_;
  std::map<std::string, Channel> channels_;
  std::function<double()> clock_;
  ChatIdentityCheck identity_;
  std::map<std::string, int> signedInUsers_;  // verified user id -> its connections
  uint64_t dropped_ = 0;
  bool running_ = false;
};

}  // namespace server
