/*
 * Runs a room server and clients in one process on an in-memory network. Everything reads the
 * fixture's clock, which moves only when Pump is called, so tests need no real waiting.
 * StartServer comes first, then AddClient or CreateRoomWith.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/net/MemoryTransport.h"
#include "engine/net/NetworkClient.h"
#include "engine/net/NetworkView.h"
#include "server/RoomServer.h"
#include "tests/support/TestWorld.h"

namespace net_testing {

// A server and clients on one in-memory network, all on one fake clock.
class RoomFixture : public testing_support::TestWorld {
 protected:
  void SetUp() override {
    TestWorld::SetUp();
    net = engine::MemoryNetwork::Create();
    net->SetClock([this] { return now; });
    engine::NetworkClient::isReachedMax = false;
    savedBuilder = engine::NetworkClient::instantiateTemplate;
  }
  void TearDown() override {
    // Clients and server are destroyed while the network they use is still alive.
    clients.clear();
    server.reset();
    // Tests swap the builder; the next test gets the game's own (the template registry) back.
    engine::NetworkClient::instantiateTemplate = savedBuilder;
    TestWorld::TearDown();
  }

  std::function<engine::GameObject*(const std::string&, const engine::Vector3&, const engine::Quaternion&)>
      savedBuilder;

  void StartServer(server::ServerOptions options = {}) {
    // Replaces any clock the caller put in the options, so server and clients cannot drift apart.
    options.clock = [this] { return now; };
    server = std::make_unique<server::RoomServer>(net->NewTransport());
    ASSERT_TRUE(server->Start(options));
  }

  engine::NetworkClient& AddClient(const std::string& nick) {
    auto c = std::make_unique<engine::NetworkClient>();
    c->SetClock([this] { return now; });
    c->SetNickName(nick);
    auto t = net->NewTransport();
    transports.push_back(t.get());
    // Reads the port from the server, so StartServer must have run.
    c->Connect(std::move(t), "", server->port());
    clients.push_back(std::move(c));
    Pump();
    // Stays valid as more clients are added, since the vector moves the pointers and not the
    // clients.
    return *clients.back();
  }

  // Lets every message in flight arrive and be handled.
  void Pump(int rounds = 6, double dt = 0.001) {
    for (int i = 0; i < rounds; ++i) {
      now += dt;
      // The server goes before the clients, so a request made in one round is handled in a later
      // one.
      if (server) server->Service();
      for (auto& c : clients) c->Service();
    }
  }

  // Needs at least one nick. The first creates the room and the others join in order, so in a
  // fresh fixture clients[i] belongs to nicks[i].
  engine::NetworkClient& CreateRoomWith(std::vector<std::string> nicks, const std::string& room = "room") {
    auto& first = AddClient(nicks[0]);
    first.CreateRoom(room);
    Pump();
    for (size_t i = 1; i < nicks.size(); ++i) {
      AddClient(nicks[i]).JoinRoom(room);
      Pump();
    }
    return first;
  }

  std::shared_ptr<engine::MemoryNetwork> net;
  double now = 1000.0;
  std::unique_ptr<server::RoomServer> server;
  std::vector<std::unique_ptr<engine::NetworkClient>> clients;
  // Borrowed pointers: each client owns its transport, so an entry is usable only while that
  // client lives.
  std::vector<engine::MemoryTransport*> transports;
};

}  // namespace net_testing
