/*
 * Plays a two-client room inside one process: Start builds an in-memory network, a room server and
 * both clients, Update pumps them, and the Play routine steps through connecting, joining and
 * building. Play waits frame by frame for states that the pumping in Update brings about, so the
 * two must run side by side. Everything Ann's client owns is moved to a hidden layer, which leaves
 * Bob's copies for the camera.
 */
#include "game/multiplayer/RoomPreview.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/net/MemoryTransport.h"
#include "engine/net/NetworkView.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/scene/TemplateRegistry.h"
#include "game/construction/MultiBlock.h"
#include "game/construction/Root.h"
#include "game/multiplayer/MultiplayerControlsManager.h"
#include "game/multiplayer/MultiplayerPlayerController.h"
#include "game/player/PlayerLayers.h"
#include "server/RoomServer.h"

namespace game {

using namespace engine;

namespace {
void HideTree(Transform* t, int layer) {
  t->gameObject()->SetLayer(layer);
  for (int i = 0; i < t->childCount(); ++i) HideTree(t->GetChild(i), layer);
}
}  // namespace

RoomPreview::RoomPreview() = default;
// Takes over the settings alone; network, server, clients and machine stay empty until the copy's
// own Start.
RoomPreview::RoomPreview(const RoomPreview& other)
    : Behaviour(other), camera(other.camera), machineSpeed(other.machineSpeed) {}
// Defined here because the header only forward-declares RoomServer, and unique_ptr needs the full
// type to delete it.
RoomPreview::~RoomPreview() = default;

void RoomPreview::Start() {
  // The hook is shared by all clients in the process, so one that is already set is kept.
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
    Debug::LogError("[RoomPreview]: the room server did not start");
    return;
  }
  for (auto* c : {&ann_, &bob_}) {
    *c = std::make_unique<NetworkClient>();
    (*c)->SetClock([] { return Time::realtimeSinceStartup(); });
  }
  ann_->SetNickName("Ann");
  bob_->SetNickName("Bob");
  ann_->Connect(net_->NewTransport(), "", server_->port());
  bob_->Connect(net_->NewTransport(), "", server_->port());
  StartRoutine(Play());
}

void RoomPreview::Service() {
  if (!server_) return;
  // The server goes first in a round, so what a client sends in round one can be read in round two
  // and answered within that round, instead of costing a frame per step.
  for (int i = 0; i < 3; ++i) {
    server_->Service();
    ann_->Service();
    bob_->Service();
  }
}

void RoomPreview::HideAnnsOwn() {
  const int hidden = PlayerLayers::HiddenForMaster();
  // Runs every frame because views keep appearing while Play builds; testing the root's layer
  // avoids walking a hidden tree again.
  for (NetworkView* v : ann_->Views())
    if (v->gameObject()->layer() != hidden) HideTree(v->transform(), hidden);
}

void RoomPreview::Update() {
  Service();
  if (!ann_) return;
  HideAnnsOwn();
  // Ann drives her machine slowly sideways; Bob sees it through the stream.
  if (Root* root = machine_.get(); root && root->rigidbody())
    root->rigidbody()->MovePosition(root->transform()->position() + Vector3(machineSpeed, 0, 0) * Time::deltaTime());
}

Routine RoomPreview::Play() {
  while (!ann_->IsConnected() || !bob_->IsConnected()) co_await NextFrame();
  ann_->CreateRoom("preview");
  while (!ann_->InRoom()) co_await NextFrame();
  bob_->JoinRoom("preview");
  while (!bob_->InRoom()) co_await NextFrame();

  Root* root = Root::Create(Vector3(-3, 0.6f, 4), Quaternion::identity, ann_.get());
  if (!root) co_return;
  root->rigidbody()->SetIsKinematic(true);
  // Nine blocks around the root: x runs over -4, -3, -2 and z over 3, 4, 5.
  for (int x = -1; x <= 1; ++x)
    for (int z = -1; z <= 1; ++z) {
      GameObject* part = ann_->Instantiate("blocks/block", Vector3(-3.f + x, 0.6f, 4.f + z), Quaternion::identity);
      if (auto* m = part ? part->GetComponent<MultiBlock>() : nullptr) m->SetRoot(root, true);
    }
  // Setting this starts the driving in Update.
  machine_ = root;

  GameObject* avatar = ann_->Instantiate("multiplayer/player", Vector3(-3, 2.6f, 4), Quaternion::Euler(0, 200, 0));
  auto* player = avatar ? avatar->GetComponent<MultiplayerPlayerController>() : nullptr;
  if (!player) co_return;
  player->gravity = 0.f;  // she rides the machine
  player->SetParent(avatar->transform(), root->transform());
  co_await NextFrame();
  player->ChangeItem("tool.flowergun");
  if (MultiplayerControlsManager* controls = MultiplayerControlsManager::Instance.get(); controls && camera)
    controls->SetCurrentCamera(camera->transform());
}

// Clients go before the server they talk to; net_, which made their transports, is released last
// with the component.
void RoomPreview::OnDestroy() {
  ann_.reset();
  bob_.reset();
  server_.reset();
}

}  // namespace game
