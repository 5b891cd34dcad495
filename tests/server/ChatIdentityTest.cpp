// Chat identities checked against the room server, as ServerHost wires them.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "server/host/ServerHost.h"
#include "tests/net/RoomFixture.h"
#include "tests/net/chat/ChatTestSupport.h"

using namespace engine;

namespace {

using Bytes = std::vector<std::vector<uint8_t>>;

// Passes everything through and keeps a copy of every message that arrives.
class SpyTransport : public Transport {
 public:
  SpyTransport(std::unique_ptr<Transport> inner, std::shared_ptr<Bytes> seen)
      : inner_(std::move(inner)), seen_(std::move(seen)) {}
  bool Listen(const std::string& a, uint16_t p, int m) override { return inner_->Listen(a, p, m); }
  PeerId Connect(const std::string& a, uint16_t p) override { return inner_->Connect(a, p); }
  uint16_t localPort() const override { return inner_->localPort(); }
  bool Send(PeerId peer, NetChannel c, const uint8_t* d, size_t n) override { return inner_->Send(peer, c, d, n); }
  void DisconnectPeer(PeerId peer) override { inner_->DisconnectPeer(peer); }
  void Service(int t) override { inner_->Service(t); }
  bool Poll(TransportEvent& e) override {
    if (!inner_->Poll(e)) return false;
    if (e.type == TransportEvent::Type::Received) seen_->push_back(e.data);
    return true;
  }
  void Close() override { inner_->Close(); }

 private:
  std::unique_ptr<Transport> inner_;
  std::shared_ptr<Bytes> seen_;
};

bool Contains(const Bytes& messages, const std::string& secret) {
  return std::any_of(messages.begin(), messages.end(), [&](const std::vector<uint8_t>& m) {
    return std::search(m.begin(), m.end(), secret.begin(), secret.end()) != m.end();
  });
}

struct Chatter {
  chattest::Recorder events;
  std::unique_ptr<ChatClient> client;
  std::shared_ptr<Bytes> seen = std::make_shared<Bytes>();
  bool Got(const std::string& channel, bool result) const {
    return std::find(events.subscribed.begin(), events.subscribed.end(), std::make_pair(channel, result)) !=
           events.subscribed.end();
  }
};

class ChatIdentity : public net_testing::RoomFixture {
 protected:
  void SetUp() override {
    RoomFixture::SetUp();
    StartServer();
    chat = std::make_unique<server::ChatServer>(net->NewTransport());
    chat->SetIdentityCheck(server::RoomIdentityCheck(*server));
    ASSERT_TRUE(chat->Start("127.0.0.1", 0));
  }
  void TearDown() override {
    chatters.clear();
    chat.reset();  // its checks ask the room server
    RoomFixture::TearDown();
  }

  // A room connection whose received messages are kept.
  NetworkClient& Player(const std::string& nick) {
    auto c = std::make_unique<NetworkClient>();
    c->SetClock([this] { return now; });
    c->SetNickName(nick);
    roomSeen.push_back(std::make_shared<Bytes>());
    c->Connect(std::make_unique<SpyTransport>(net->NewTransport(), roomSeen.back()), "", server->port());
    clients.push_back(std::move(c));
    Settle();
    EXPECT_TRUE(clients.back()->IsConnected());
    return *clients.back();
  }

  Chatter& Chat(const std::string& userId, const std::string& ticket) {
    chatters.push_back(std::make_unique<Chatter>());
    Chatter& c = *chatters.back();
    auto network = net;
    auto seen = c.seen;
    c.client = std::make_unique<ChatClient>(
        &c.events, [network, seen] { return std::make_unique<SpyTransport>(network->NewTransport(), seen); });
    c.client->SetServer("127.0.0.1", chat->port());
    c.client->Connect("tinker", "1.0", userId, ticket);
    Settle();
    return c;
  }
  Chatter& Chat(const NetworkClient& player) { return Chat(player.UserId(), player.ChatTicket()); }

  void Settle(int rounds = 12) {
    for (int i = 0; i < rounds; ++i) {
      Pump(1);
      chat->Service();
      for (auto& c : chatters) c->client->Service();
    }
  }

  void Subscribe(Chatter& c, const std::string& channel, int history = 0, int maxSubscribers = 0) {
    c.client->Subscribe({channel}, history, {maxSubscribers, true});
    Settle();
  }

  std::unique_ptr<server::ChatServer> chat;
  std::vector<std::unique_ptr<Chatter>> chatters;
  std::vector<std::shared_ptr<Bytes>> roomSeen;
};

TEST_F(ChatIdentity, AUserIdNeedsTheTicketItsRoomConnectionWasGiven) {
  NetworkClient& master = Player("Master");
  NetworkClient& eve = Player("Eve");
  ASSERT_EQ(master.ChatTicket().size(), 32u);
  ASSERT_NE(master.ChatTicket(), eve.ChatTicket());

  std::string nearMiss = master.ChatTicket();
  nearMiss.back() = nearMiss.back() == '0' ? '1' : '0';
  struct Try {
    std::string user, ticket, why;
  };
  const std::vector<Try> impostors = {
      {master.UserId(), "", "no ticket"},
      {master.UserId(), eve.ChatTicket(), "someone else's ticket"},
      {master.UserId(), nearMiss, "one character off"},
      {master.UserId(), master.ChatTicket() + "0", "a longer ticket"},
      {"Master", master.ChatTicket(), "the nickname, not the user id"},
      {"Master", eve.ChatTicket(), "a made-up id with one's own ticket"},
  };
  for (const Try& t : impostors) {
    Chatter& c = Chat(t.user, t.ticket);
    EXPECT_FALSE(c.client->CanChat()) << t.why;
    EXPECT_EQ(c.client->State(), ChatState::Disconnected) << t.why;
    EXPECT_EQ(c.client->DisconnectedCause(), ChatDisconnectCause::InvalidAuthentication) << t.why;
  }
  EXPECT_EQ(chat->connectionCount(), 0u);
  for (const auto& l : logs) EXPECT_EQ(l.text.find(master.ChatTicket()), std::string::npos) << l.text;

  // The genuine pair signs in, and the server stamps its messages with that id.
  Chatter& real = Chat(master);
  ASSERT_TRUE(real.client->CanChat());
  Subscribe(real, "Lounge");
  real.client->PublishMessage("Lounge", "hello");
  Settle();
  ASSERT_EQ(real.events.messages.size(), 1u);
  EXPECT_EQ(real.events.messages[0].sender, master.UserId());

  // A ticket lives as long as its room connection.
  const std::string id = master.UserId(), ticket = master.ChatTicket();
  master.Disconnect();
  Settle();
  EXPECT_TRUE(master.ChatTicket().empty());
  EXPECT_FALSE(Chat(id, ticket).client->CanChat());
}

TEST_F(ChatIdentity, OnlyItsUserMayHoldAPrivateChannel) {
  NetworkClient& anna = Player("Anna");
  NetworkClient& eve = Player("Eve");
  Chatter& e = Chat(eve);
  ASSERT_TRUE(e.client->CanChat());

  // Before Anna's chat connection exists, and after it holds the channel.
  Subscribe(e, anna.UserId(), 0, 0);
  EXPECT_TRUE(e.Got(anna.UserId(), false));
  Chatter& a = Chat(anna);
  ASSERT_TRUE(a.client->CanChat());
  Subscribe(a, anna.UserId(), 0, 1);
  EXPECT_TRUE(a.Got(anna.UserId(), true));
  e.events.subscribed.clear();
  Subscribe(e, anna.UserId(), 0, 0);
  EXPECT_TRUE(e.Got(anna.UserId(), false));

  // The name check echoes only to Anna; Eve's own channel is still hers to take.
  a.client->PublishMessage(anna.UserId(), "Anna");
  Settle();
  EXPECT_EQ(a.events.TextsOn(anna.UserId()), std::vector<std::string>{"Anna"});
  EXPECT_TRUE(e.events.messages.empty());
  Subscribe(e, eve.UserId(), 0, 1);
  EXPECT_TRUE(e.Got(eve.UserId(), true));

  // A private message goes to the verified user alone, however many connections claim the name.
  EXPECT_FALSE(Chat(anna.UserId(), eve.ChatTicket()).client->CanChat());
  e.client->SendPrivateMessage(anna.UserId(), "psst");
  Settle();
  ASSERT_EQ(a.events.privates.size(), 1u);
  EXPECT_EQ(a.events.privates[0].sender, eve.UserId());
}

TEST_F(ChatIdentity, ARoomsChannelIsForItsMembersAndOtherNamesStayOpen) {
  NetworkClient& host = Player("Host");
  NetworkClient& guest = Player("Guest");
  NetworkClient& outsider = Player("Outsider");
  RoomOptions locked;
  locked.customProperties["pass"] = NetValue(std::string("letmein"));
  ASSERT_TRUE(host.CreateRoom("Secret", locked));
  Settle();
  ASSERT_TRUE(guest.JoinRoom("Secret", "letmein"));
  Settle();
  ASSERT_TRUE(host.InRoom() && guest.InRoom());
  Chatter& h = Chat(host);
  Chatter& g = Chat(guest);
  Chatter& o = Chat(outsider);

  Subscribe(o, "Secret", 25, 8);
  EXPECT_TRUE(o.Got("Secret", false));
  Subscribe(h, "Secret", 25, 8);
  Subscribe(g, "Secret", 25, 8);
  EXPECT_TRUE(h.Got("Secret", true));
  EXPECT_TRUE(g.Got("Secret", true));
  Subscribe(o, "Lounge");
  EXPECT_TRUE(o.Got("Lounge", true));

  h.client->PublishMessage("Secret", "the plan");
  Settle();
  EXPECT_EQ(g.events.TextsOn("Secret"), std::vector<std::string>{"the plan"});
  EXPECT_TRUE(o.events.TextsOn("Secret").empty());

  // A player who left the room loses its channel at the next message.
  ASSERT_TRUE(guest.LeaveRoom());
  Settle();
  h.client->PublishMessage("Secret", "after you left");
  Settle();
  EXPECT_EQ(g.events.TextsOn("Secret"), std::vector<std::string>{"the plan"});
  EXPECT_NE(std::find(g.events.unsubscribed.begin(), g.events.unsubscribed.end(), "Secret"),
            g.events.unsubscribed.end());
  EXPECT_EQ(h.events.TextsOn("Secret").size(), 2u);

  // Holding a name before its room exists does not let one listen in once it does.
  Subscribe(o, "Later");
  EXPECT_TRUE(o.Got("Later", true));
  ASSERT_TRUE(guest.CreateRoom("Later"));
  Settle();
  ASSERT_TRUE(guest.InRoom());
  Subscribe(g, "Later", 25, 8);
  EXPECT_TRUE(g.Got("Later", true));
  g.client->PublishMessage("Later", "just us");
  Settle();
  EXPECT_TRUE(o.events.TextsOn("Later").empty());
  EXPECT_EQ(g.events.TextsOn("Later"), std::vector<std::string>{"just us"});
}

TEST_F(ChatIdentity, ATicketReachesOnlyItsOwnConnection) {
  NetworkClient& a = Player("A");
  NetworkClient& b = Player("B");
  ASSERT_TRUE(a.CreateRoom("Room"));
  Settle();
  ASSERT_TRUE(b.JoinRoom("Room"));
  Settle();
  a.SetNickName("A2");
  Chatter& ca = Chat(a);
  Chatter& cb = Chat(b);
  for (Chatter* c : {&ca, &cb}) Subscribe(*c, "Room", 25, 8);
  ca.client->PublishMessage("Room", "hi");
  cb.client->SendPrivateMessage(a.UserId(), "hi back");
  Settle();
  ASSERT_EQ(cb.events.TextsOn("Room"), std::vector<std::string>{"hi"});

  const std::vector<std::pair<const NetworkClient*, size_t>> players = {{&a, 0}, {&b, 1}};
  for (auto [player, index] : players) {
    const std::string& ticket = player->ChatTicket();
    ASSERT_FALSE(ticket.empty());
    for (size_t i = 0; i < roomSeen.size(); ++i)
      EXPECT_EQ(Contains(*roomSeen[i], ticket), i == index) << player->NickName() << " seen by room client " << i;
    for (Chatter* c : {&ca, &cb}) EXPECT_FALSE(Contains(*c->seen, ticket)) << player->NickName();
    for (const auto& l : logs) EXPECT_EQ(l.text.find(ticket), std::string::npos) << l.text;
  }
}

}  // namespace
