#include <gtest/gtest.h>

#include <chrono>
#include <functional>

#include "engine/core/Log.h"
#include "engine/net/NetworkClient.h"
#include "engine/net/chat/ChatClient.h"
#include "server/host/EmbeddedServer.h"

using namespace engine;

namespace {

server::HostOptions Ephemeral() {
  server::HostOptions o = server::EmbeddedServer::DefaultOptions();
  o.port = 0;
  o.chatPort = 0;
  return o;
}

bool PumpUntil(const std::function<void()>& step, const std::function<bool()>& done, double seconds = 10.0) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < end) {
    step();
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return false;
}

struct ChatEvents : ChatClientListener {
  std::vector<std::string> texts;
  void OnGetMessages(const std::string&, const std::vector<std::string>&, const std::vector<std::string>& m) override {
    texts.insert(texts.end(), m.begin(), m.end());
  }
};

}  // namespace

TEST(EmbeddedServer, StartsWithoutAnAddressServesAClientAndStops) {
  ServerAddress address;
  ASSERT_TRUE(server::EmbeddedServer::AddressFor("", address, Ephemeral()));
  ASSERT_TRUE(server::EmbeddedServer::running());
  EXPECT_TRUE(server::EmbeddedServer::owned());
  EXPECT_EQ(address.host, "127.0.0.1");
  ASSERT_NE(address.port, 0);
  ASSERT_NE(address.chatPort, 0);

  NetworkClient client;
  client.SetNickName("Solo");
  ASSERT_TRUE(client.Connect(address.host, address.port));
  ChatEvents events;
  ChatClient chat(&events);
  chat.SetServer(address.host, address.chatPort);
  auto step = [&] {
    client.Service();
    chat.Service();
  };
  ASSERT_TRUE(PumpUntil(step, [&] { return client.IsConnected(); }));
  chat.Connect("tinker", "1.0", client.UserId(), client.ChatTicket());
  ASSERT_TRUE(PumpUntil(step, [&] { return chat.CanChat(); }));
  ASSERT_TRUE(client.CreateRoom("Home", {}));
  ASSERT_TRUE(PumpUntil(step, [&] { return client.InRoom(); }));
  chat.Subscribe({"Home"}, 25, {8, true});
  ASSERT_TRUE(PumpUntil(step, [&] { return chat.PublicChannels().count("Home") == 1; }));
  chat.PublishMessage("Home", "you idiot");  // the built-in word list is in use
  ASSERT_TRUE(PumpUntil(step, [&] { return !events.texts.empty(); }));
  EXPECT_EQ(events.texts[0], "you *****");

  server::EmbeddedServer::Stop();
  EXPECT_FALSE(server::EmbeddedServer::running());
  ASSERT_TRUE(PumpUntil(step, [&] { return !client.IsConnected(); }));
  EXPECT_EQ(client.disconnectCause(), DisconnectCause::DisconnectByServerLogic);
}

TEST(EmbeddedServer, ASecondCopyUsesTheServerAlreadyOnItsPortsAndAnAddressSkipsIt) {
  server::ServerHost first;  // the first copy of the game
  ASSERT_TRUE(first.Start(Ephemeral()));
  server::HostOptions same = Ephemeral();
  same.port = first.port();
  same.chatPort = first.chatPort();
  // Sharing the running servers is the normal case: nothing about it is an error.
  std::vector<std::string> errors;
  const int logId =
      Debug::logMessageReceived().Subscribe([&](const std::string& text, const std::string&, LogType type) {
        if (type == LogType::Error) errors.push_back(text);
      });
  ServerAddress address;
  ASSERT_TRUE(server::EmbeddedServer::AddressFor("", address, same));
  Debug::FlushThreaded();
  Debug::logMessageReceived().Unsubscribe(logId);
  EXPECT_TRUE(errors.empty()) << errors.front();
  EXPECT_FALSE(server::EmbeddedServer::owned());
  EXPECT_EQ(address.port, first.port());

  NetworkClient a, b;
  a.SetNickName("First");
  b.SetNickName("Second");
  ASSERT_TRUE(a.Connect("127.0.0.1", first.port()));
  ASSERT_TRUE(b.Connect(address.host, address.port));
  auto step = [&] {
    a.Service();
    b.Service();
  };
  ASSERT_TRUE(PumpUntil(step, [&] { return a.IsConnected() && b.IsConnected(); }));
  a.CreateRoom("Shared", {});
  ASSERT_TRUE(PumpUntil(step, [&] { return a.InRoom(); }));
  b.JoinRoom("Shared");
  ASSERT_TRUE(PumpUntil(step, [&] { return b.InRoom(); }));
  EXPECT_EQ(b.room()->playerCount(), 2);
  server::EmbeddedServer::Stop();  // not ours: the first copy's server keeps running
  EXPECT_TRUE(first.running());
  first.Stop();

  ServerAddress configured;
  ASSERT_TRUE(server::EmbeddedServer::AddressFor("play.example.net:6000:6001", configured, Ephemeral()));
  EXPECT_EQ(configured.host, "play.example.net");
  EXPECT_EQ(configured.port, 6000);
  EXPECT_FALSE(server::EmbeddedServer::running());
}

TEST(EmbeddedServer, TakesOverThePortsOnceTheCopyItSharedWithHasQuit) {
  auto first = std::make_unique<server::ServerHost>();  // the other copy of the game
  ASSERT_TRUE(first->Start(Ephemeral()));
  server::HostOptions same = Ephemeral();
  same.port = first->port();
  same.chatPort = first->chatPort();
  ServerAddress address;
  ASSERT_TRUE(server::EmbeddedServer::AddressFor("", address, same));
  EXPECT_FALSE(server::EmbeddedServer::owned());

  first.reset();  // that copy quits; the next look-up starts our own server on the same ports
  ASSERT_TRUE(server::EmbeddedServer::AddressFor("", address, same));
  EXPECT_TRUE(server::EmbeddedServer::owned());
  EXPECT_EQ(address.port, same.port);
  NetworkClient client;
  client.SetNickName("Left");
  ASSERT_TRUE(client.Connect(address.host, address.port));
  ASSERT_TRUE(PumpUntil([&] { client.Service(); }, [&] { return client.IsConnected(); }));
  server::EmbeddedServer::Stop();
}
