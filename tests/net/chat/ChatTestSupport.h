/*
 * Puts a chat server and its clients on one in-memory network, stepped by hand, so a test can act
 * and then check what arrived. ChatRig services the server and then the clients, and the clients'
 * callbacks fill the Recorder of their Member. A test adds members, makes calls on their clients,
 * steps with Until or Settle, and then reads the recorded vectors.
 */
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/net/MemoryTransport.h"
#include "engine/net/chat/ChatClient.h"
#include "server/chat/ChatServer.h"

namespace chattest {

struct Received {
  std::string channel, sender, text;
};

// Records what a chat client reports.
struct Recorder : engine::ChatClientListener {
  int connected = 0, disconnected = 0;
  std::vector<Received> messages;
  std::vector<Received> privates;
  std::vector<std::pair<std::string, bool>> subscribed;
  std::vector<std::string> unsubscribed;
  std::vector<std::string> debug;

  void OnConnected() override { ++connected; }
  void OnDisconnected() override { ++disconnected; }
  void DebugReturn(const std::string& m) override { debug.push_back(m); }
  void OnGetMessages(const std::string& channel, const std::vector<std::string>& senders,
                     const std::vector<std::string>& texts) override {
    for (size_t i = 0; i < senders.size(); ++i) messages.push_back({channel, senders[i], texts[i]});
  }
  void OnPrivateMessage(const std::string& sender, const std::string& text, const std::string& channel) override {
    privates.push_back({channel, sender, text});
  }
  void OnSubscribed(const std::vector<std::string>& channels, const std::vector<bool>& results) override {
    for (size_t i = 0; i < channels.size(); ++i) subscribed.emplace_back(channels[i], results[i]);
  }
  void OnUnsubscribed(const std::vector<std::string>& channels) override {
    unsubscribed.insert(unsubscribed.end(), channels.begin(), channels.end());
  }
  std::vector<std::string> TextsOn(const std::string& channel) const {
    std::vector<std::string> out;
    for (const auto& m : messages)
      if (m.channel == channel) out.push_back(m.text);
    return out;
  }
};

// Members are destroyed in reverse order, so events stands before client: the client holds a
// pointer to events and must go first.
struct Member {
  Recorder events;
  std::unique_ptr<engine::ChatClient> client;
};

// A chat server and its clients on one in-memory network.
class ChatRig {
 public:
  explicit ChatRig(server::ChatServerSettings settings = {}) : net_(engine::MemoryNetwork::Create()) {
    server_ = std::make_unique<server::ChatServer>(net_->NewTransport(), std::move(settings));
    server_->Start("127.0.0.1", 0);
  }
  server::ChatServer& server() { return *server_; }
  engine::MemoryNetwork& net() { return *net_; }

  Member& Add(const std::string& user, bool connect = true) {
    // Members sit behind unique_ptr so that the returned reference, and the listener pointer given
    // to the client, stay valid when a later Add makes the vector grow.
    members_.push_back(std::make_unique<Member>());
    Member& m = *members_.back();
    // The factory gets its own copy of the shared_ptr, so the network lives for as long as the
    // client can ask it for a transport.
    auto net = net_;
    m.client = std::make_unique<engine::ChatClient>(&m.events, [net] { return net->NewTransport(); });
    m.client->SetServer("127.0.0.1", server_->port());
    if (connect) {
      m.client->Connect("tinker", "1.0", user);
      Until([&] { return m.client->CanChat(); });
    }
    return m;
  }

  void Step() {
    server_->Service(0);
    for (auto& m : members_) m->client->Service();
  }
  // Steps before it tests, so done sees fresh state. The limit is real time, and false means it
  // ran out.
  bool Until(const std::function<bool()>& done, double seconds = 5.0) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < until) {
      Step();
      if (done()) return true;
    }
    return false;
  }
  // Steps a little while so that anything in flight lands.
  void Settle(int rounds = 20) {
    for (int i = 0; i < rounds; ++i) Step();
  }

 private:
  // Order matters on teardown: the clients go first, then the server, then the rig's hold on the
  // network.
  std::shared_ptr<engine::MemoryNetwork> net_;
  std::unique_ptr<server::ChatServer> server_;
  std::vector<std::unique_ptr<Member>> members_;
};

}  // namespace chattest
