/*
 * Hosts a room scene in one process: Start creates the server and one client per nickname, Update
 * services them, and Play brings them into the room. The first client creates the room and the
 * others join one after another. Only then are the scene's network views registered with the first
 * client and the waiting room objects activated, because those objects look up their client as
 * soon as they start.
 */
#include "game/multiplayer/RoomScenePreview.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/net/MemoryTransport.h"
#include "engine/net/NetworkView.h"
#include "engine/scene/SceneViews.h"
#include "engine/scene/TemplateRegistry.h"
#include "game/multiplayer/MultiplayerControlsManager.h"
#include "game/multiplayer/MultiplayerGameManager.h"
#include "game/multiplayer/SnowBattleDependencyInjector.h"
#include "server/RoomServer.h"

namespace game {

using namespace engine;

RoomScenePreview::RoomScenePreview() = default;
// Copies the settings only, so two components never share a server or clients.
RoomScenePreview::RoomScenePreview(const RoomScenePreview& other)
    : Behaviour(other), nicknames(other.nicknames), roomObjects(other.roomObjects) {}
RoomScenePreview::~RoomScenePreview() = default;

void RoomScenePreview::Start() {
  if (!NetworkClient::instantiateTemplate)
    NetworkClient::instantiateTemplate = [](const std::string& path, const Vector3& p, const Quaternion& q) {
      return engine::Instantiate(path, p, q);
    };
  net_ = MemoryNetwork::Create();
  net_->SetClock([] { return Time::realtimeSinceStartup(); });
  server_ = std::make_unique<server::RoomServer>(net_->NewTransport());
  server::ServerOptions options;
  options.clock = [] { return Time::realtimeSinceStartup(); };
  if (!server_->Start(options)) {
    Debug::LogError("[RoomScenePreview]: the room server did not start");
    return;
  }
  // The order of the nicknames matters: the first entry becomes the host that Play binds the scene
  // to.
  for (const std::string& nick : nicknames) {
    auto c = std::make_unique<NetworkClient>();
    c->SetClock([] { return Time::realtimeSinceStartup(); });
    c->SetNickName(nick);
    c->Connect(net_->NewTransport(), "", server_->port());
    clients_.push_back(std::move(c));
  }
  StartRoutine(Play());
}

void RoomScenePreview::Update() {
  if (!server_) return;
  for (int i = 0; i < 3; ++i) {
    server_->Service();
    for (auto& c : clients_) c->Service();
  }
}

Routine RoomScenePreview::Play() {
  // With no nicknames there is no host, and the room objects stay inactive.
  if (clients_.empty()) co_return;
  NetworkClient* host = clients_.front().get();
  while (!host->IsConnected()) co_await NextFrame();
  host->CreateRoom("Preview room");
  while (!host->InRoom()) co_await NextFrame();
  for (size_t i = 1; i < clients_.size(); ++i) {
    while (!clients_[i]->IsConnected()) co_await NextFrame();
    clients_[i]->JoinRoom("Preview room");
    while (!clients_[i]->InRoom()) co_await NextFrame();
  }
  // SceneViews may hold other kinds of view; the cast picks out the network views, which keep
  // their scene ids.
  for (auto& [id, view] : SceneViews::All())
    if (auto* v = dynamic_cast<NetworkView*>(view)) host->RegisterSceneView(v, id);
  for (auto& ref : roomObjects) {
    GameObject* go = ref.get();
    if (!go) continue;
    // The overrides must be set before SetActive, since a component that starts without one falls
    // back to the game's own client.
    if (auto* m = go->GetComponent<MultiplayerControlsManager>()) m->clientOverride = host;
    if (auto* m = go->GetComponent<MultiplayerGameManager>()) m->clientOverride = host;
    if (auto* m = go->GetComponent<SnowBattleDependencyInjector>()) m->clientOverride = host;
    go->SetActive(true);
  }
}

void RoomScenePreview::OnDestroy() {
  // Clients are destroyed while the server still exists.
  clients_.clear();
  server_.reset();
}

}  // namespace game
